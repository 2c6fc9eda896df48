#pragma once

#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderModel.h"

#include "library/panels/VXTextPanelDelegate.h"

#include "platform/foundation/Color.h"

#include <QFont>
#include <QString>

// A placed holder that shows text instead of a photo: the text is drawn into a bitmap of the size
// the crop step asks for and passed through the effect chain like a photo. The font size follows
// the box when the box or the font changes; the box follows the text when the text changes and
// automatic adjustment is on, so typing keeps the letters the same size, and a box grown past
// an edge of the canvas moves back onto it. A font that is not
// installed is drawn with the system font but keeps its stored name, so a document opened on a
// machine without the font keeps naming it; the person is told once per font and load.
// Main thread only.
class LMTextholderView : public LMPlaceholderView, public VXTextPanelDelegate {
    Q_OBJECT
    // What the text panel shows while it edits this holder.
    Q_PROPERTY(QString textPanelString READ textPanelString NOTIFY textPanelValuesChanged)
    Q_PROPERTY(platform::foundation::Color textPanelColor READ textPanelColor NOTIFY textPanelValuesChanged)
    Q_PROPERTY(QString textPanelFontName READ textPanelFontName NOTIFY textPanelValuesChanged)
    Q_PROPERTY(int textPanelAlignment READ textPanelAlignment NOTIFY textPanelValuesChanged)

public:
    // Width of the reference canvas the font size is measured in.
    static constexpr double referenceWidth = 5000.0;

    // The view shows `model`, or a new text holder's model of its own when none is given.
    explicit LMTextholderView(LMHolderOwner *theme = nullptr, std::shared_ptr<LMTextholderModel> model = nullptr);

    // Makes this class the theme's text holder.
    static void registerWithFactory();
    // The localised word for an alignment code (left ... natural).
    static QString alignmentWord(int alignment);

    QString textPanelString() const { return textState().text(); }
    void setTextPanelString(const QString &text) override;
    QString textPanelFontName() const { return textState().fontName(); }
    void setTextPanelFontName(const QString &name) override;
    platform::foundation::Color textPanelColor() const { return textState().color(); }
    void setTextPanelColor(const platform::foundation::Color &color) override;
    int textPanelAlignment() const { return textState().alignment(); }
    void setTextPanelAlignment(int alignment) override;
    bool autoAdjust() const { return textState().autoAdjust(); }
    void setAutoAdjust(bool on) { textState().setAutoAdjust(on); }

    double lastFontSize() const { return m_lastFontSize; }
    // Whether the font is installed, by family or through the font database's substitutes.
    static bool fontExists(const QString &name);
    // The font the text is drawn with at the point size: the stored one or the system font.
    QFont drawingFont(double pointSize) const;

    void calcFontSize();
    void adaptToFontSize();

    void setSize(QSizeF size) override;
    void setCanvasSize(QSizeF size) override;
    // The text bitmap of the size, or a null image when there is nothing to draw.
    QImage textBitmap(QSizeF size) const;
    double maxCanvasWidth() const override { return textState().maxCanvasWidth(0); }
    QString settingsTitle() const override { return textState().text(); }
    QString settingsSubtitle() const override;
    QImage settingsIcon() const override;

    bool isTextHolder() const override { return true; }
    // The hover hints name text holders.
    QString hintForName(const QString &name) const override;

    // --- Text panel ---
    // Activation shows the shared text panel below the holder, deactivation closes it.
    void setIsActive(bool active) override;
    void updateLayout() override;
    // The one place the shared text panel is shown at textPanelAnchor(), moved along or hidden;
    // the panel (made by the foundation library) reads the anchor and the state from here.
    void updateTextPanel(bool hide);
    bool textPanelShown() const { return m_textPanelOpen && !m_textPanelHidden; }
    // Gives the panel's text the keyboard with its word selected, now when the panel shows for
    // this holder, else as soon as it does: what the person types next replaces a new holder's
    // word.
    void typeIntoText();
    // Below the middle of the holder's lower edge, in window coordinates.
    QPointF textPanelAnchor() const { return m_textPanelAnchor; }
    // The text panel's window became or stopped being the active one.
    void textWindowDidBecomeKey();
    void textWindowDidResignKey();
    void textPanelDidEndEditing(VXTextPanel *panel) override;
    void reopenTextPanel() override;
    std::optional<bool> textPanelShouldAutohide(VXTextPanel *panel) override;
    // Turning and resizing hide the panel until the drag ends.
    void rotationViewDidRotateTo(VXRotationView *ring, double degrees, bool inProgress) override;
    void rotationViewDidResizeTo(VXRotationView *ring, double factor, bool inProgress) override;
    void resizeViewDidResize(VXResizeView *view, unsigned sides, const QSizeF &change, Phase phase) override;
    void setupWithDictionary(const QVariantMap &description) override;
    void setValue(const QString &key, const QVariant &value) override;

signals:
    void textPanelValuesChanged();
protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void closeTextPanel();
    // The centre nearest to `centre` at which the whole box lies on the canvas.
    QPointF positionOnCanvas(QPointF centre) const;
    void changed(const QString &key, const QVariant &old);
    // True the first time the theme being loaded names this missing font.
    bool firstNoticeOfMissingFont() const;

    // The text holder's state; the view's model, of the kind this view makes.
    LMTextholderModel &textState() const { return static_cast<LMTextholderModel &>(*model()); }
    double m_lastFontSize = 0;
    bool m_adaptingSize = false;
    bool m_textPanelOpen = false;
    bool m_textPanelHidden = true;
    bool m_typesWhenShown = false;
    QPointF m_textPanelAnchor;
    QMetaObject::Connection m_textWindowWatch;
};
