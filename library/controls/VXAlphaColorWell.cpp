/*
 * Ties a colour well to the shared colour panel through one flag: activate raises it, and the two
 * writers, setColor and changeColor, return early while it is up.
 */
#include "library/controls/VXAlphaColorWell.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/imaging/QColorBridge.h"

#include <QColorDialog>

VXAlphaColorWell::VXAlphaColorWell(QWidget *parent)
    : ColorWell(parent)
{
}

void VXAlphaColorWell::activate(bool)
{
    // The panel allows one active well at a time, so activation is always exclusive here.
    m_isOpening = true;
    ColorWell::activate();
    QColorDialog &panel = platform::appkit::ColourPanel::shared();
    panel.setOption(QColorDialog::ShowAlphaChannel, supportsAlpha());
    panel.setCurrentColor(platform::imaging::toQColor(color()));
    // Lowered last, because setting the panel's option or colour above can make it report a colour
    // back.
    m_isOpening = false;
}

platform::foundation::Color VXAlphaColorWell::color() const
{
    return platform::imaging::colorFromQColor(colour());
}

void VXAlphaColorWell::setColor(const platform::foundation::Color &color)
{
    if (m_isOpening)
        return;
    setColour(platform::imaging::toQColor(color));
}

void VXAlphaColorWell::changeColor(const QColor &colour)
{
    if (m_isOpening)
        return;
    ColorWell::changeColor(colour);
}
