#include "Tessarine/colour/VXLinearGradientView.h"

#include "Tessarine/colour/GradientDrawing.h"

using platform::foundation::Color;

namespace Tessarine {

VXLinearGradientView::VXLinearGradientView(QWidget *parent)
    : View(parent)
    , m_gradient(GradientDrawing::evenlySpaced(
          {Color::calibratedRGB(1, 247 / 255.0, 0, 1), Color::calibratedRGB(124 / 255.0, 8 / 255.0, 108 / 255.0, 1)}))
{
}

void VXLinearGradientView::drawRect(QPainter &painter, const QRectF &)
{
    if (m_gradient)
        GradientDrawing::fill(painter, bounds(), *m_gradient, m_angle);
}

}  // namespace Tessarine
