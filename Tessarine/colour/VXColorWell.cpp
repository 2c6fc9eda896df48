#include "Tessarine/colour/VXColorWell.h"

#include "Tessarine/colour/VXColorPickerController.h"
#include "platform/appkit/ColourPanel.h"
#include "platform/controls/Popover.h"
#include "platform/imaging/QColorBridge.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

using platform::foundation::Color;
using platform::imaging::colorFromQColor;
using platform::imaging::toQColor;

namespace Tessarine {

namespace {

QPointer<VXColorWell> &owner()
{
    static QPointer<VXColorWell> well;
    return well;
}

}  // namespace

VXColorWell::VXColorWell(QWidget *parent)
    : ColorWell(parent)
    , m_color(colorFromQColor(colour()))
{
    setSupportsAlpha(true);
    // The panel may close on its own; the well then lets go of it as when told to.
    connect(this, &ColorWell::activeChanged, this, [this](bool active) {
        if (!active && owner() == this)
            owner() = nullptr;
    });
    // A value shown from outside, through a binding, becomes the colour the well keeps, so that
    // opening the panel shows it rather than putting the last colour set back.
    connect(this, &Control::objectValueChanged, this, [this](const QVariant &value) {
        const QColor shown = value.value<QColor>();
        if (shown != shownColour(toQColor(m_color)))
            m_color = colorFromQColor(shown);
    });
}

VXColorWell::~VXColorWell() = default;

VXColorWell *VXColorWell::panelOwner()
{
    return owner();
}

void VXColorWell::setIccProfileNameText(const QString &name)
{
    m_iccProfileName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

void VXColorWell::setSupportsAlpha(bool supports)
{
    ColorWell::setSupportsAlpha(supports);
    if (isActive())
        platform::appkit::ColourPanel::shared().setOption(QColorDialog::ShowAlphaChannel, supports);
}

void VXColorWell::setColor(const Color &color)
{
    if (m_isOpening)
        return;
    m_color = color;
    setColour(toQColor(color));
    setNeedsDisplay();
}

void VXColorWell::setColorController(VXColorPickerController *controller)
{
    if (VXColorPickerController *previous = m_colorController; previous && previous->colorWell() == this)
        previous->setColorWell(nullptr);
    m_colorController = controller;
    if (controller)
        controller->setColorWell(this);
}

void VXColorWell::activate(bool)
{
    if (const auto pair = VXColorPickerController::popover(m_iccProfileName)) {
        setColorController(pair->controller);
        m_colorPopOver = pair->popover;
        pair->controller->viewWillAppear();
        pair->popover->show(bounds(), this, platform::controls::Popover::Edge::Top);
        return;
    }
    const Color remembered = m_color;
    // Only another well lets go; this one keeps what it is showing (a selected stop, say).
    if (VXColorWell *previous = owner(); previous && previous != this)
        previous->deactivate();
    m_isOpening = true;
    ColorWell::activate();
    QColorDialog &panel = platform::appkit::ColourPanel::shared();
    panel.setOption(QColorDialog::ShowAlphaChannel, supportsAlpha());
    {
        const QSignalBlocker quiet(&panel);
        panel.setCurrentColor(toQColor(remembered));
    }
    m_isOpening = false;
    setColor(remembered);
    owner() = this;
}

void VXColorWell::deactivate()
{
    ColorWell::deactivate();
    setColorController(nullptr);
    m_colorPopOver = nullptr;
    if (owner() == this)
        owner() = nullptr;
}

void VXColorWell::selectSpecialColor(const std::optional<SpecialColor> &choice)
{
    if (!choice && !m_specialColor)
        return;
    if (choice && m_specialColor && choice->name == m_specialColor->name)
        return;
    m_specialColor = choice;
    setNeedsDisplay();
    sendAction();
}

void VXColorWell::mouseUp(const platform::appkit::Event &event)
{
    const bool inside = isHighlighted() && bounds().contains(event.locationInView);
    setHighlighted(false);
    if (!inside)
        return;
    if (isActive() || m_colorPopOver)
        deactivate();
    else
        activate(true);
}

void VXColorWell::changeColor(const QColor &colour)
{
    setColor(colorFromQColor(colour));
    sendAction();
}

void VXColorWell::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    ColorWell::drawRect(painter, dirtyRect);
    if (!m_specialColor || m_specialColors.isEmpty())
        return;
    const QRectF swatch = bounds().adjusted(6, 6, -6, -6);
    painter.save();
    painter.fillRect(swatch, toQColor(m_specialColor->color));
    painter.setClipRect(swatch);
    // A frame around the swatch whose offset copies fall inside it as an inset bevel: light
    // along the lower and left edges' opposite sides, dark along the others.
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(swatch.adjusted(-1, -1, 1, 1));
    frame.addRect(bounds());
    painter.translate(2, 2);
    painter.fillPath(frame, QColor::fromRgbF(1, 1, 1, 0.8f));
    painter.translate(-4, -4);
    painter.fillPath(frame, QColor::fromRgbF(0, 0, 0, 0.8f));
    painter.restore();
}

}  // namespace Tessarine
