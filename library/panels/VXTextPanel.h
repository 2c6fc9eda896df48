#pragma once

#include "library/controls/VXButton.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/interface/VXViewController.h"

#include "platform/controls/TableView.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class VXTextPanelDelegate;
namespace platform::appkit {
class AttributedString;
class ValueBinding;
}
namespace platform::controls {
class CloseKeys;
class ColorWell;
class TextView;
}
namespace platform::foundation {
class UndoManager;
}

// The one floating editor of text placed on the canvas: it hangs below a point of the document
// window, pointing up at it, and offers the text in a multi-line field, its colour, its font (a
// list of the installed fonts, each in its own face) and its alignment. It owns no text: it is
// bound to its delegate (a QObject implementing VXTextPanelDelegate) and sends it every change.
// Its window is a child window of the document window, kept inside it; it closes by the cross in
// its corner, by Escape, and when a click lands elsewhere unless the delegate objects. Typing is undone with the document. Main thread.
class VXTextPanel : public VXViewController, private platform::controls::TableView::DataSource,
                    private platform::controls::TableView::Delegate {
    Q_OBJECT
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(platform::foundation::Color textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    // Size rules of the panel around its text.
    static constexpr double minimumTextWidth = 150;
    static constexpr double minimumTextHeight = 24;
    static constexpr double sampleSize = 18;

    static VXTextPanel &sharedTextPanel();
    explicit VXTextPanel(QObject *parent = nullptr);
    ~VXTextPanel() override;

    // Appends the panel's entries (alignment, fonts, colour, settings) to the menu.
    void integrateIntoMenu(QMenu *menu);
    // The text the person has selected in the window in front, if any: with the panel closed, the
    // entries stay enabled for it and open its panel again before they act.
    void setSelectedTextFinder(std::function<VXTextPanelDelegate *()> finder) { m_selectedTextFinder = std::move(finder); }
    // Enabled while the panel is visible or a text is selected; retitles the settings entry.
    bool validateMenuItem(QAction *item);

    // The point is in the window's own coordinates (top left origin).
    void showAtPoint(const QPointF &point, QWidget *window, QObject *delegate);
    // Closes and answers true when the object is the current delegate.
    bool closeForDelegate(QObject *object);
    bool isVisible() const;
    bool isHidden() const { return m_isHidden; }
    // Transparent while the delegate moves its text; shown again it takes the focus.
    void setIsHidden(bool hidden);

    bool showsFontList() const { return m_showsFontList; }
    void setShowsFontList(bool shows);
    bool showsAlignment() const { return m_showsAlignment; }
    void setShowsAlignment(bool shows);

    // Bound to the delegate; they change what the panel shows, nothing else.
    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    platform::foundation::Color textColor() const { return m_textColor; }
    void setTextColor(const platform::foundation::Color &color);
    QString text() const;
    void setText(const QString &text);

    QStringList availableFonts();
    QList<platform::appkit::AttributedString> samples();

    QWidget *focusWindow() const { return m_focusWindow; }
    QPointF focusPointBelow() const { return m_focusPointBelow; }
    QRectF lastWindowFrame() const { return m_lastWindowFrame; }
    QObject *delegate() const { return m_delegate; }
    VXChildSupportWindow *panelWindow() const { return m_window; }
    platform::foundation::UndoManager *windowWillReturnUndoManager() const;

    platform::controls::TextView *inputField() const;
    platform::controls::ColorWell *colorWell() const;
    platform::controls::TableView *fontTable() const;
    VXButton *openButton() const;
    // The visible way to put the panel away, beside the font list's button.
    VXButton *closeButton() const;
    VXButton *alignmentButton(int alignment) const;

    // Places the panel below the point, grown to its text.
    void updateWindowFrame();
    // The text's size as the field shows it; empty text measures nothing. With a width, the
    // text is measured in lines wrapped at it.
    QSizeF measuredText(double wrapWidth = 0) const;

public slots:
    void close(QObject *sender = nullptr);
    void openCloseFontList(QObject *sender = nullptr);
    // Menu items whose "tag" property gives the font's index or the alignment.
    void selectFont(QObject *sender);
    void selectAlignment(QObject *sender);
    // The alignment buttons' and the colour well's actions.
    void updateAlignment(QObject *sender);
    void updateColorFromWell(QObject *sender = nullptr);
    void showColorPicker(QObject *sender = nullptr);

protected:
    void loadView() override;

private:
    // A menu entry chosen while the panel is closed opens it again for the selected text.
    void reopenForSelectedText();
    int numberOfRows(const platform::controls::TableView &table) const override;
    QVariant objectValue(const platform::controls::TableView &table, int row) const override;
    void selectionDidChange(platform::controls::TableView &table) override;

    class VXTextPanelDelegate *textDelegate() const;
    void controlTextDidChange();
    void windowDidResignKey();
    void windowWillClose();
    void windowDidMove();
    void bindDelegate();
    void unbindDelegate();
    void layoutParts();
    void chooseFont(int index);
    QWidget *part(const char *name) const;

    QPointer<VXChildSupportWindow> m_window;
    std::array<QPointer<VXButton>, 3> m_allButton;
    bool m_showsAlignment = false;
    bool m_showsFontList = true;
    bool m_isHidden = true;
    int m_alignment = -1;
    QString m_fontName;
    platform::foundation::Color m_textColor;
    std::optional<QStringList> m_availableFonts;
    mutable std::optional<QList<platform::appkit::AttributedString>> m_samples;
    QPointer<QWidget> m_focusWindow;
    platform::controls::CloseKeys *m_closeKeys = nullptr;
    QPointF m_focusPointBelow;
    QRectF m_lastWindowFrame;
    QPointer<QObject> m_delegate;
    QList<QPointer<platform::appkit::ValueBinding>> m_bindings;
    QList<QPointer<QAction>> m_menuItems;
    std::function<VXTextPanelDelegate *()> m_selectedTextFinder;
    platform::foundation::ObserverToken m_resignObserver;
    QList<platform::foundation::ObserverToken> m_focusObservers;
    bool m_choosingFont = false;
    // The field shows a value of the delegate's; no change to send back.
    bool m_showingValue = false;
};
