#include "platform/controls/TextField.h"

#include "platform/controls/Formatter.h"
#include "platform/controls/FormatterValidator.h"
#include "platform/controls/TextFieldCell.h"
#include "platform/foundation/Log.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::controls {

TextField::TextField(QWidget *parent)
    : CellControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Its bezel shows the keyboard as the desktop's fields do.
    setShowsFocusRing(false);
    setObjectValue(QString());
    setCell(new TextFieldCell);
    connect(this, &Control::objectValueChanged, this, [this] {
        if (!m_editing)
            showValue();
    });
}

// The line editor is made when the field first shows editable or is asked for it: a label drawn by its cell (most fields of a long list) never carries one.
QLineEdit &TextField::editor()
{
    if (m_editor)
        return *m_editor;
    m_editor = new QLineEdit(this);
    m_editor->setFrame(false);
    m_editor->setText(stringValue());
    if (m_formatter)
        m_editor->setValidator(new FormatterValidator(m_formatter, m_formatter));
    connect(m_editor, &QLineEdit::textEdited, this, &TextField::edited);
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { endEditing(); });
    m_editor->installEventFilter(this);
    setFocusProxy(m_editor);
    syncEditor();
    return *m_editor;
}

void TextField::showEvent(QShowEvent *event)
{
    CellControl::showEvent(event);
    if (m_editable)
        editor();
}

// Return first commits what is being typed; only a further Return reaches the default button.
bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor && event->type() == QEvent::ShortcutOverride && m_editing) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            event->accept();
    }
    return CellControl::eventFilter(watched, event);
}

TextField *TextField::labelWithString(const QString &text, QWidget *parent)
{
    auto *label = new TextField(parent);
    label->setEditable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setStringValue(text);
    return label;
}

TextFieldCell *TextField::textFieldCell() const
{
    return qobject_cast<TextFieldCell *>(cell());
}

bool TextField::valueForText(const QString &text, QVariant &value, QString *error) const
{
    if (!m_formatter) {
        value = text;
        return true;
    }
    return m_formatter->getObjectValue(value, text, error);
}

QString TextField::stringValue() const
{
    if (m_editing)
        return m_editor->text();
    return m_formatter ? m_formatter->stringForObjectValue(objectValue()) : objectValue().toString();
}

void TextField::setStringValue(const QString &text)
{
    QVariant value;
    if (!valueForText(text, value, nullptr))
        value = text;
    m_editing = false;
    setObjectValue(value);
    showValue();
}

void TextField::showValue()
{
    const QString text = stringValue();
    if (m_editor && m_editor->text() != text)
        m_editor->setText(text);
    updateGeometry();
    setNeedsDisplay();
}

void TextField::setPlaceholderString(const QString &placeholder)
{
    m_placeholder = placeholder;
    syncEditor();
}

void TextField::setEditable(bool editable)
{
    m_editable = editable;
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    if (editable && isVisible())
        editor();
    syncEditor();
}

void TextField::setBezeled(bool bezeled)
{
    m_bezeled = bezeled;
    syncEditor();
}

void TextField::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    syncEditor();
}

QColor TextField::textColour() const
{
    return textFieldCell() ? textFieldCell()->textColour() : QColor();
}

void TextField::setTextColour(const QColor &colour)
{
    if (textFieldCell())
        textFieldCell()->setTextColour(colour);
    syncEditor();
}

QColor TextField::backgroundColour() const
{
    return textFieldCell() ? textFieldCell()->backgroundColour() : QColor();
}

void TextField::setBackgroundColour(const QColor &colour)
{
    if (textFieldCell())
        textFieldCell()->setBackgroundColour(colour);
    setNeedsDisplay();
}

bool TextField::drawsBackground() const
{
    return textFieldCell() && textFieldCell()->drawsBackground();
}

void TextField::setDrawsBackground(bool draws)
{
    if (textFieldCell())
        textFieldCell()->setDrawsBackground(draws);
    setNeedsDisplay();
}

bool TextField::wraps() const
{
    return textFieldCell() && textFieldCell()->wraps();
}

void TextField::setWraps(bool wraps)
{
    if (textFieldCell())
        textFieldCell()->setWraps(wraps);
    updateGeometry();
    setNeedsDisplay();
}

void TextField::setFormatter(Formatter *formatter)
{
    if (formatter == m_formatter)
        return;
    delete m_formatter;
    m_formatter = formatter;
    if (formatter)
        formatter->setParent(this);
    // The validator goes with its formatter.
    if (m_editor)
        m_editor->setValidator(formatter ? new FormatterValidator(formatter, formatter) : nullptr);
    QVariant value;
    if (objectValue().typeId() == QMetaType::QString && valueForText(objectValue().toString(), value, nullptr))
        setObjectValue(value);
    showValue();
}

void TextField::setFormatterClass(const QString &className)
{
    Formatter *formatter = Formatter::create(className);
    if (!formatter) {
        foundation::Log::warning(QStringLiteral("unknown formatter class %1 for %2").arg(className, objectName()));
        return;
    }
    setFormatter(formatter);
    m_formatterClass = className;
}

void TextField::edited(const QString &text)
{
    if (!m_editing) {
        m_editing = true;
        emit textDidBeginEditing();
    }
    emit textDidChange();
    QVariant value;
    if (isContinuous() && valueForText(text, value, nullptr))
        userChangedValue(value, false);
}

bool TextField::endEditing()
{
    if (!m_editing)
        return true;
    const QString text = m_editor->text();
    QVariant value;
    QString error;
    if (!valueForText(text, value, &error)) {
        m_lastError = error;
        emit didFailToFormat(text, error);
        return false;
    }
    m_lastError.clear();
    m_editing = false;
    userChangedValue(value, true);
    showValue();
    emit textDidEndEditing();
    return true;
}

void TextField::abortEditing()
{
    m_editing = false;
    m_lastError.clear();
    showValue();
}

void TextField::syncEditor()
{
    if (!m_editor) {
        updateGeometry();
        setNeedsDisplay();
        return;
    }
    m_editor->setVisible(m_editable);
    m_editor->setPlaceholderText(m_placeholder);
    m_editor->setAlignment(m_alignment | Qt::AlignVCenter);
    m_editor->setFont(controlFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    if (textFieldCell())
        palette.setColor(QPalette::Text, textFieldCell()->effectiveTextColour());
    m_editor->setPalette(palette);
    if (textFieldCell())
        m_editor->setGeometry(textFieldCell()->textRectForBounds(bounds()).toAlignedRect());
    updateGeometry();
    setNeedsDisplay();
}

void TextField::resizeEvent(QResizeEvent *event)
{
    CellControl::resizeEvent(event);
    syncEditor();
}

void TextField::changeEvent(QEvent *event)
{
    CellControl::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        syncEditor();
}

}  // namespace platform::controls
