#include "platform/controls/TextView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::controls {

TextView::TextView(QWidget *parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Its texts are prose, never code: Tab and Shift+Tab move the focus on through the window
    // rather than typing a tab the person then cannot leave.
    setTabChangesFocus(true);
}

bool TextView::event(QEvent *event)
{
    // A text edit claims Undo and Redo before any shortcut, also with nothing of its own to undo:
    // the keys would do nothing where the person typed.
    if (event->type() == QEvent::ShortcutOverride && !isUndoRedoEnabled()) {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (press->matches(QKeySequence::Undo) || press->matches(QKeySequence::Redo)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TextView::setString(const QString &text)
{
    setPlainText(text);
    applyTextColour();
}

void TextView::setRichText(const QString &html)
{
    setHtml(html);
    applyTextColour();
}

bool TextView::readRTFDFromFile(const QString &path)
{
    const QFileInfo info(path);
    const QString textPath = info.isDir() ? QDir(path).filePath(QStringLiteral("TXT.html")) : path;
    QFile file(textPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    const QString suffix = QFileInfo(textPath).suffix().toLower();
    // Images named in the text are found beside it.
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(textPath).absolutePath() + QLatin1Char('/')));
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        setHtml(text);
    else if (suffix == QLatin1String("md"))
        setMarkdown(text);
    else
        setPlainText(text);
    applyTextColour();
    return true;
}

void TextView::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    applyTextColour();
}

void TextView::applyTextColour()
{
    if (!m_textColour.isValid())
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, m_textColour);
    setPalette(colours);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(m_textColour);
    all.mergeCharFormat(format);
    setTextColor(m_textColour);
}

QColor TextView::backgroundColour() const
{
    return palette().color(QPalette::Base);
}

void TextView::setBackgroundColour(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    setPalette(colours);
}

}  // namespace platform::controls
