// The text panel hanging below a text on a document-like window, with its font list closed and
// open, and with the keyboard on the button that unfolds the list.
#include "EventLoopWait.h"
#include "SamplePhoto.h"

#include "library/controls/VXButton.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXTextPanelDelegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// The text being edited, as the panel sees a text holder.
class SampleText : public QObject, public VXTextPanelDelegate {
    Q_OBJECT
    Q_PROPERTY(QString textPanelString READ textPanelString CONSTANT)
    Q_PROPERTY(platform::foundation::Color textPanelColor READ textPanelColor CONSTANT)
    Q_PROPERTY(QString textPanelFontName READ textPanelFontName CONSTANT)
    Q_PROPERTY(int textPanelAlignment READ textPanelAlignment CONSTANT)
public:
    using QObject::QObject;
    QString textPanelString() const { return QStringLiteral("Summer by the sea\nJuly 2026"); }
    platform::foundation::Color textPanelColor() const { return platform::foundation::Color::sRGB(0.95, 0.6, 0.2, 1); }
    QString textPanelFontName() const
    {
        const QStringList fonts = QFontDatabase::families();
        return fonts.isEmpty() ? QString() : fonts.first();
    }
    int textPanelAlignment() const { return 1; }
    void setTextPanelString(const QString &) override {}
    void setTextPanelColor(const platform::foundation::Color &) override {}
    void setTextPanelFontName(const QString &) override {}
    void setTextPanelAlignment(int) override {}
    std::optional<bool> textPanelShouldAutohide(VXTextPanel *) override { return false; }
};

class PhotoCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), samplePhoto(width(), height(), QColor(70, 120, 170), QColor(230, 190, 140)));
        painter.setPen(QColor(255, 255, 255, 220));
        painter.drawRect(QRect(250, 60, 260, 60));
        QFont font = painter.font();
        font.setPixelSize(22);
        painter.setFont(font);
        painter.drawText(QRect(250, 60, 260, 60), Qt::AlignCenter, QStringLiteral("Summer by the sea"));
    }
};

QWidget *textPanelPage(bool fontList, bool keyboardOnFontButton = false)
{
    auto *window = new PhotoCanvas;
    window->resize(760, fontList ? 460 : 300);
    window->show();
    QApplication::processEvents();
    // The panel and the text belong to the window, which the program deletes.
    auto *text = new SampleText(window);
    auto *panel = new VXTextPanel(window);
    panel->showAtPoint(QPointF(380, 124), window, text);
    QApplication::processEvents();
    panel->setShowsFontList(fontList);
    // The panel slides to its new size.
    runEventLoopFor(0.3);
    // As Tab from the text brings the keyboard there.
    if (keyboardOnFontButton) {
        panel->openButton()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    return window;
}

}  // namespace

QWidget *textPanelClosed()
{
    return textPanelPage(false);
}

QWidget *textPanelFonts()
{
    return textPanelPage(true);
}

QWidget *textPanelKeyboard()
{
    return textPanelPage(false, true);
}

#include "TextPanel.moc"
