#pragma once

#include "platform/appkit/Control.h"
#include "platform/foundation/NotificationCenter.h"

#include <QColor>

#include <memory>

namespace Tessarine {

class VXWarning;

// The level colour of a warning as an upright bar with round ends: narrow while inactive, wide
// with a close image at its top while active. A press on that image and a release anywhere send
// the action once.
class VXWarningIndicator : public platform::appkit::Control {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive)
public:
    static constexpr double activeWidth = 15.0;
    static constexpr double deactiveWidth = 5.0;

    explicit VXWarningIndicator(QWidget *parent = nullptr);
    ~VXWarningIndicator() override;

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    const std::shared_ptr<VXWarning> &warning() const { return m_warning; }
    // Moves the observation to the new warning; does not redraw by itself.
    void setWarning(std::shared_ptr<VXWarning> warning);
    // The warning's level colour; blue without a warning.
    QColor color() const;
    // Where the close image is drawn, in view coordinates.
    QRectF closeImageRect() const;
    bool isPressingClose() const { return m_mouseDown; }

    QSizeF intrinsicContentSize() const override { return {activeWidth, activeWidth}; }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    bool m_active = false;
    std::shared_ptr<VXWarning> m_warning;
    platform::foundation::ObserverToken m_observer;
    bool m_mouseDown = false;
};

}  // namespace Tessarine
