#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace Tessarine {

// Where the connected tab strip puts its tabs, in the strip's own coordinates with y growing
// upwards. W × H is the strip's size, n the number of tabs, r the corner radius, s the selected
// index (outside 0 … n − 1: none selected). Shapes start at y = 0.5 and reach past the top edge,
// so only their lower corners show; the strip's outer corners lie outside it.
class VXConnectingTabsGeometry {
public:
    VXConnectingTabsGeometry(double width, double height, int count, double cornerRadius, int selectedIndex);

    double columnWidth() const { return m_width / m_count; }
    double shapeHeight() const { return m_height + 1 + m_radius; }
    // Left and right edge of tab k.
    double left(int k) const;
    double right(int k) const;
    double tabWidth(int k) const { return right(k) - left(k); }
    // Tab k's shape: the first reaches r further left, the last (when not also the first) r wider.
    QRectF shapeRect(int k) const;
    // Without rounded tabs: the shapes left and right of the selected tab (none for a side
    // without tabs).
    QList<QRectF> sideShapes() const;
    // Without rounded tabs: the separator at tab k's left edge, except on the selected tab and
    // right of it.
    bool hasSeparator(int k) const;
    // Where tab k's name goes, given the height its text takes.
    QRectF nameRect(int k, double textHeight) const;

    // The tab a release at x selects; none on a strip without width.
    static std::optional<int> tabAt(double x, double width, int count);

private:
    double m_width, m_height;
    int m_count;
    double m_radius;
    int m_selected;
};

}  // namespace Tessarine
