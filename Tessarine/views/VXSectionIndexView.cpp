#include "Tessarine/views/VXSectionIndexView.h"

#include "Tessarine/foundation/SystemColor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Tessarine {

VXSectionIndexView::VXSectionIndexView(QWidget *parent) : View(parent), m_font(QApplication::font())
{
    m_font.setPointSizeF(12);
    m_color = systemColor(*this, QStringLiteral("controlAccentColor"));
}

platform::appkit::TextAttributes VXSectionIndexView::titleAttributes() const
{
    platform::appkit::TextAttributes attributes;
    attributes.font = m_font;
    attributes.foregroundColor = m_color;
    attributes.alignment = Qt::AlignHCenter;
    return attributes;
}

double VXSectionIndexView::lineHeight() const
{
    return QFontMetricsF(m_font).lineSpacing();
}

QSizeF VXSectionIndexView::intrinsicContentSize() const
{
    return {m_width, m_width - m_gutter + (m_gutter + lineHeight()) * double(m_titles.size())};
}

double VXSectionIndexView::step() const
{
    return (height() - width()) / double(std::max<qsizetype>(m_titles.size(), 1));
}

QRectF VXSectionIndexView::titleRect(int index) const
{
    // Title i (counted from 1) ends width/2 + step·i below the top edge.
    const double line = lineHeight();
    return {0, m_width * 0.5 + step() * (index + 1) - line, m_width, line};
}

int VXSectionIndexView::titleIndexAt(double y) const
{
    const int count = int(m_titles.size());
    if (count == 0 || y < 0 || y > titleRect(count - 1).bottom())
        return -1;
    // Titles are spaced as they are drawn, each owning the space half-way to its neighbours, so
    // that a click on a drawn title selects it whatever the strip's height; the first also owns
    // the space above it.
    const double s = step();
    const double firstCentre = titleRect(0).center().y();
    const int index = int(std::floor((y - firstCentre + s * 0.5) / s));
    return std::clamp(index, 0, count - 1);
}

void VXSectionIndexView::drawRect(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(bounds(), m_width * 0.5, m_width * 0.5);
    painter.fillPath(background, systemColor(*this, QStringLiteral("quaternaryLabelColor")));
    painter.setFont(m_font);
    painter.setPen(m_color);
    for (int index = 0; index < m_titles.size(); ++index)
        painter.drawText(titleRect(index), Qt::AlignHCenter | Qt::AlignTop, m_titles.at(index));
}

// The press is kept here, so that the view receives its release.
void VXSectionIndexView::mouseDown(const platform::appkit::Event &) {}
void VXSectionIndexView::mouseDragged(const platform::appkit::Event &) {}

void VXSectionIndexView::mouseUp(const platform::appkit::Event &event)
{
    if (event.clickCount != 1)
        return;
    const int index = titleIndexAt(event.locationInView.y());
    if (index >= 0 && m_delegate)
        m_delegate->sectionIndexViewDidSelect(this, m_titles.at(index));
}

}  // namespace Tessarine
