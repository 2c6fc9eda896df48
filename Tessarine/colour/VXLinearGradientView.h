#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/GradientStop.h"

#include <optional>

namespace Tessarine {

// A decorative band: the bounds filled with a linear gradient at an angle (degrees, y up).
// Changing the gradient or the angle shows at the next drawing.
class VXLinearGradientView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXLinearGradientView(QWidget *parent = nullptr);

    const std::optional<platform::foundation::GradientStops> &gradient() const { return m_gradient; }
    void setGradient(std::optional<platform::foundation::GradientStops> gradient) { m_gradient = std::move(gradient); }
    double angle() const { return m_angle; }
    void setAngle(double angle) { m_angle = angle; }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    std::optional<platform::foundation::GradientStops> m_gradient;
    double m_angle = -15;
};

}  // namespace Tessarine
