#pragma once

#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/View.h"

#include <QColor>

#include <memory>
#include <optional>

namespace platform::animation {
class Layer;
}

namespace Tessarine {

// An on/off switch drawn as a pill with a label in each half and a knob sliding over the label
// of the state not shown; horizontal or vertical. A single click toggles it. With a shortcut
// modifier ("⌘", "⌥" or "ctrl") drawn on the knob, holding that key shows and reports the other
// state until it is released. Owners follow isOn; the switch sends no action.
class VXSwitchButton : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool horizontal READ horizontal WRITE setHorizontal)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor)
    Q_PROPERTY(QColor deactiveColor READ deactiveColor WRITE setDeactiveColor)
    Q_PROPERTY(bool enabled READ isSwitchEnabled WRITE setSwitchEnabled)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive)
    Q_PROPERTY(QString offText READ offText WRITE setOffText)
    Q_PROPERTY(QString onText READ onText WRITE setOnText)
    Q_PROPERTY(QString shortCut READ shortCut WRITE setShortCut)
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
public:
    explicit VXSwitchButton(QWidget *parent = nullptr);
    VXSwitchButton(const QString &onText, const QString &offText, QWidget *parent = nullptr);
    ~VXSwitchButton() override;

    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal) { m_horizontal = horizontal; }
    QColor primaryColor() const { return m_primaryColor; }
    void setPrimaryColor(const QColor &color) { m_primaryColor = color; }
    QColor secondaryColor() const { return m_secondaryColor; }
    void setSecondaryColor(const QColor &color) { m_secondaryColor = color; }
    QColor deactiveColor() const { return m_deactiveColor; }
    void setDeactiveColor(const QColor &color) { m_deactiveColor = color; }
    // Clicks and the shortcut work only while enabled; the pill's colour follows at the next
    // drawing.
    bool isSwitchEnabled() const { return m_enabled; }
    void setSwitchEnabled(bool enabled) { m_enabled = enabled; }
    // The shortcut works only while active.
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    QString offText() const { return m_offText; }
    void setOffText(const QString &text);
    QString onText() const { return m_onText; }
    void setOnText(const QString &text);
    // Empty for none.
    QString shortCut() const { return m_shortCut; }
    void setShortCut(const QString &shortCut);

    // The state shown: the stored state, turned over while the shortcut modifier is held.
    bool isOn() const { return m_isOn != m_keyDown; }
    bool storedState() const { return m_isOn; }
    bool isShortcutHeld() const { return m_keyDown; }
    void toggleSwitch();
    bool hasKeyMonitor() const { return m_keyMonitor != nullptr; }

    void updateKeyMonitor();
    void updateSwitchLayer();
    platform::animation::Layer &switchLayer() const { return *m_switchLayer; }
    // The knob's place for the state shown.
    QRectF knobFrame() const;
    // The off and on halves inside the pill, in view coordinates.
    QRectF offHalf() const;
    QRectF onHalf() const;

    QSizeF intrinsicContentSize() const override;

signals:
    void isOnChanged(bool isOn);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSizeF halfSize() const;
    void setStoredState(bool on);
    void setKeyDown(bool down);
    void placeKnob();
    std::optional<Qt::KeyboardModifier> shortcutModifier() const;

    bool m_horizontal = true;
    QColor m_primaryColor;
    QColor m_secondaryColor;
    QColor m_deactiveColor;
    bool m_enabled = true;
    bool m_isActive = true;
    QString m_offText = QStringLiteral("Off");
    QString m_onText = QStringLiteral("On");
    QString m_shortCut;
    std::unique_ptr<platform::appkit::EventMonitor> m_keyMonitor;
    bool m_isOn = false;
    bool m_keyDown = false;
    std::shared_ptr<platform::animation::Layer> m_switchLayer;
    bool m_firstUpdate = false;
};

}  // namespace Tessarine
