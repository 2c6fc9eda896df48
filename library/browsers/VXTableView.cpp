/*
 * Keeps the selection colour as it was set and hands the table a version suited to the current
 * look. Both a new colour and a palette change go through applySelectColor, which asks selectColor
 * for the version to draw.
 */
#include "library/browsers/VXTableView.h"

#include "library/resources/VXColor.h"

#include "platform/appkit/ViewAppearance.h"
#include "platform/imaging/QColorBridge.h"

#include <QEvent>
#include <QPalette>

using platform::foundation::Color;

VXTableView::VXTableView(QWidget *parent)
    : TableView(parent)
{
    const QColor highlight = palette().color(QPalette::Highlight);
    setSelectColor(Color::deviceRGB(highlight.redF(), highlight.greenF(), highlight.blueF(), highlight.alphaF()));
}

Color VXTableView::selectColor() const
{
    if (platform::appkit::ViewAppearance::effective(*this) != platform::appkit::Appearance::Kind::dark)
        return m_selectColor;
    // A quarter of the way to black, alpha kept.
    const QColor stored = platform::imaging::toQColor(m_selectColor);
    // A component of 0.8 is drawn as 0.6. The result is never stored, so repeated changes of look
    // do not darken it further.
    return Color::deviceRGB(stored.redF() * 0.75, stored.greenF() * 0.75, stored.blueF() * 0.75, stored.alphaF());
}

void VXTableView::setSelectColor(const Color &color)
{
    m_selectColor = color;
    applySelectColor();
}

QString VXTableView::selectColorName() const
{
    // Describes the stored colour, not the drawn one, so a name set in a dark look does not come
    // back darkened.
    return VXColor::descriptionForNSColor(m_selectColor);
}

void VXTableView::setSelectColorName(const QString &description)
{
    setSelectColor(VXColor::colorFromDescription(description));
}

void VXTableView::applySelectColor()
{
    setSelectionColor(platform::imaging::toQColor(selectColor()));
}

void VXTableView::changeEvent(QEvent *event)
{
    // A change of look arrives as a new palette.
    if (event->type() == QEvent::PaletteChange)
        applySelectColor();
    TableView::changeEvent(event);
}
