#include "VXConnectingTabs.h"

#include "VXConnectingTabsGeometry.h"

#include "platform/appkit/Event.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

VXConnectingTabs::VXConnectingTabs(QWidget *parent) : View(parent), m_frame(*this) {}

void VXConnectingTabs::setPalette(QVXPalette *palette)
{
    m_frame.setPalette(palette);
    setNeedsDisplay();
}

void VXConnectingTabs::setTabNames(const QStringList &names)
{
    m_tabNames = names;
    setNeedsDisplay();
}

void VXConnectingTabs::setSelectedIndex(qint64 index)
{
    m_selectedIndex = index;
    setNeedsDisplay();
    emit selectedIndexChanged(index);
}

void VXConnectingTabs::setDisabledTabs(const QList<qint64> &tabs)
{
    m_disabledTabs = tabs;
    setNeedsDisplay();
}

void VXConnectingTabs::setRoundedTabs(bool rounded)
{
    m_roundedTabs = rounded;
    setNeedsDisplay();
}

void VXConnectingTabs::setShowTopLine(bool show)
{
    m_showTopLine = show;
    setNeedsDisplay();
}

void VXConnectingTabs::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    setNeedsDisplay();
}

void VXConnectingTabs::awakeFromNib()
{
    m_frame.observe();
}

void VXConnectingTabs::drawRect(QPainter &painter, const QRectF &)
{
    const int n = int(m_tabNames.size());
    const double W = bounds().width();
    const double H = bounds().height();
    const double r = m_cornerRadius;
    const VXConnectingTabsGeometry geometry(W, H, n, r, int(m_selectedIndex));
    const QColor shaded = m_frame.color(QStringLiteral("shadedBackground"));
    const QColor stroke = m_frame.color(QStringLiteral("controlUIStroke"));
    const QColor accent = m_frame.color(QStringLiteral("controlAccent"));
    QColor faded = accent;
    faded.setAlphaF(faded.alphaF() * 0.3);
    const QColor selectedText = m_frame.color(QStringLiteral("label"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);

    // The geometry has y growing upwards from the bottom edge.
    painter.save();
    painter.translate(0, H);
    painter.scale(1, -1);
    const auto outline = [&](const QPainterPath &path, const QColor *fill) {
        if (fill)
            painter.fillPath(path, *fill);
        painter.strokePath(path, QPen(stroke, 1));
    };
    if (!m_roundedTabs) {
        QPainterPath sides;
        for (const QRectF &shape : geometry.sideShapes())
            sides.addRoundedRect(shape, r, r);
        outline(sides, &shaded);
    }
    QList<int> namedTabs;
    for (int k = 0; k < n; ++k) {
        if (k == m_selectedIndex)
            continue;
        const QRectF shape = geometry.shapeRect(k);
        QPainterPath path;
        if (m_roundedTabs) {
            path.addRoundedRect(shape, r, r);
            painter.fillPath(path, shaded);
        } else if (geometry.hasSeparator(k)) {
            path.moveTo(geometry.left(k), 0.5);
            path.lineTo(geometry.left(k), geometry.shapeHeight());
        }
        if (m_showTopLine) {
            path.moveTo(shape.left(), H - 0.5);
            path.lineTo(shape.right(), H - 0.5);
        }
        painter.strokePath(path, QPen(stroke, 1));
    }
    painter.restore();

    const QFontMetricsF metrics(font);
    for (int k = 0; k < n; ++k) {
        if (geometry.tabWidth(k) <= 0)
            continue;
        const QString &name = m_tabNames[k];
        const double textHeight =
            metrics.boundingRect(QRectF(0, 0, geometry.tabWidth(k), geometry.shapeHeight()),
                                 Qt::AlignHCenter | Qt::TextWordWrap, name)
                .height();
        const QRectF box = geometry.nameRect(k, textHeight);
        painter.setPen(k == m_selectedIndex ? selectedText : m_disabledTabs.contains(k) ? faded : accent);
        painter.drawText(QRectF(box.x(), H - box.bottom(), box.width(), box.height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, name);
    }
}

void VXConnectingTabs::mouseDown(const platform::appkit::Event &)
{
    // The press is taken; the release decides.
}

void VXConnectingTabs::mouseUp(const platform::appkit::Event &event)
{
    if (event.clickCount < 1)
        return;
    const auto tab = VXConnectingTabsGeometry::tabAt(event.locationInView.x(), bounds().width(),
                                                     int(m_tabNames.size()));
    if (!tab || m_disabledTabs.contains(*tab))
        return;
    setSelectedIndex(*tab);
}

}  // namespace Tessarine
