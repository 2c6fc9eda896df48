#pragma once

#include "Tessarine/controls/VXLayerButton.h"

#include "platform/foundation/Timer.h"

#include <memory>

namespace Tessarine {

// Where the mouse interaction of a simple resizable button stands.
enum class DownState { none = 0, down = 1, repeating = 2, hovering = 3 };

// The layer-drawn push button in the desktop's system colours, following no palette. With
// `repeating` > 0 a press clicks at once and again every `repeating` seconds while a mouse
// button stays down; the release then sends nothing.
class VXSimpleResizableButton : public VXLayerButton {
    Q_OBJECT
    Q_PROPERTY(double repeating READ repeating WRITE setRepeating)
public:
    explicit VXSimpleResizableButton(QWidget *parent = nullptr);
    ~VXSimpleResizableButton() override;

    double repeating() const { return m_repeating; }
    void setRepeating(double seconds) { m_repeating = seconds; }
    DownState mouseState() const { return m_mouseState; }

    QColor contentColor() const override;
    QColor fillColor() const override;
    double scaleFactor() const override;

protected:
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

private:
    void repeatWhileDown();
    void stopRepeating();
    void setMouseState(DownState state);
    QColor systemColor(const QString &name) const;

    double m_repeating = 0;
    DownState m_mouseState = DownState::none;
    std::shared_ptr<platform::foundation::Timer> m_repeatingTimer;
};

}  // namespace Tessarine
