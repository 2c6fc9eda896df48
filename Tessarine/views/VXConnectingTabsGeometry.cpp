#include "VXConnectingTabsGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tessarine {

VXConnectingTabsGeometry::VXConnectingTabsGeometry(double width, double height, int count, double cornerRadius,
                                                   int selectedIndex)
    : m_width(width), m_height(height), m_count(count), m_radius(cornerRadius), m_selected(selectedIndex)
{
}

double VXConnectingTabsGeometry::left(int k) const
{
    return k == 0 ? -0.5 : std::round(columnWidth() * k) + 0.5;
}

double VXConnectingTabsGeometry::right(int k) const
{
    return std::round(columnWidth() * (k + 1)) + 0.5;
}

QRectF VXConnectingTabsGeometry::shapeRect(int k) const
{
    double x = left(k);
    double w = tabWidth(k);
    if (k == 0) {
        x -= m_radius;
        w += m_radius;
    } else if (k == m_count - 1) {
        w += m_radius;
    }
    return QRectF(x, 0.5, w, shapeHeight());
}

QList<QRectF> VXConnectingTabsGeometry::sideShapes() const
{
    QList<QRectF> shapes;
    const double c = columnWidth();
    const double h = shapeHeight();
    if (m_selected > 0)
        shapes.append(QRectF(-m_radius, 0.5, m_radius + std::round(c * m_selected) - 0.5, h));
    if (m_selected < m_count - 1) {
        const double x0 = std::round(c * (m_selected + 1)) - 0.5;
        shapes.append(QRectF(x0, 0.5, m_width - x0 + m_radius, h));
    }
    return shapes;
}

bool VXConnectingTabsGeometry::hasSeparator(int k) const
{
    return k != m_selected && k - 1 != m_selected;
}

QRectF VXConnectingTabsGeometry::nameRect(int k, double textHeight) const
{
    return QRectF(left(k), (shapeHeight() - textHeight) * 0.5 + 0.5, tabWidth(k), textHeight);
}

std::optional<int> VXConnectingTabsGeometry::tabAt(double x, double width, int count)
{
    // A strip without width has no tab under any point (the division would give no number).
    if (!(width > 0))
        return std::nullopt;
    const double column = std::trunc(x / width * count);
    return int(std::max(std::min(column, double(count - 1)), 0.0));
}

}  // namespace Tessarine
