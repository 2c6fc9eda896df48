#include "platform/controls/ColorWell.h"

#include "platform/appkit/ColourPanel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform::controls {

namespace {

QPointer<ColorWell> &active()
{
    static QPointer<ColorWell> well;
    return well;
}

// One connection from the shared panel to whichever well is active, made on first use.
void connectPanel()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QColorDialog &panel = appkit::ColourPanel::shared();
    appkit::ColourPanelChoices &choices = appkit::ColourPanel::choices();
    QObject::connect(&choices, &appkit::ColourPanelChoices::chosen, &panel, [](const QColor &colour) {
        if (ColorWell *well = active())
            QMetaObject::invokeMethod(well, "panelChanged", Qt::DirectConnection, Q_ARG(QColor, colour));
    });
    QObject::connect(&panel, &QColorDialog::finished, &panel, [] {
        if (ColorWell *well = active())
            well->deactivate();
    });
}

}  // namespace

ColorWell::ColorWell(QWidget *parent)
    : Control(parent)
{
    setObjectValue(QColor(Qt::white));
    setContinuous(true);
}

ColorWell::~ColorWell()
{
    if (active() == this)
        active() = nullptr;
}

QColor ColorWell::colour() const
{
    return objectValue().value<QColor>();
}

QColor ColorWell::shownColour(const QColor &colour) const
{
    QColor shown = colour;
    if (!m_supportsAlpha)
        shown.setAlphaF(1);
    return shown;
}

void ColorWell::setColour(const QColor &colour)
{
    const QColor shown = shownColour(colour);
    setObjectValue(shown);
    if (isActive()) {
        QColorDialog &panel = appkit::ColourPanel::shared();
        const QSignalBlocker quiet(&panel);
        panel.setCurrentColor(shown);
    }
}

void ColorWell::setSupportsAlpha(bool supports)
{
    m_supportsAlpha = supports;
    if (isActive())
        appkit::ColourPanel::shared().setOption(QColorDialog::ShowAlphaChannel, supports);
    setColour(colour());
}

bool ColorWell::isActive() const
{
    return active() == this;
}

ColorWell *ColorWell::activeWell()
{
    return active();
}

void ColorWell::activate()
{
    if (isActive() || !isEnabled())
        return;
    if (ColorWell *previous = active())
        previous->deactivate();
    connectPanel();
    active() = this;
    m_changedWhileActive = false;
    QColorDialog &panel = appkit::ColourPanel::shared();
    panel.setOption(QColorDialog::ShowAlphaChannel, m_supportsAlpha);
    appkit::ColourPanel::choices().setContinuous(isContinuous());
    {
        const QSignalBlocker quiet(&panel);
        appkit::ColourPanel::orderFront(colour());
    }
    setNeedsDisplay();
    emit activeChanged(true);
}

void ColorWell::deactivate()
{
    if (!isActive())
        return;
    active() = nullptr;
    if (m_changedWhileActive && !isContinuous())
        sendAction();
    m_changedWhileActive = false;
    setNeedsDisplay();
    emit activeChanged(false);
}

void ColorWell::panelChanged(const QColor &colour)
{
    changeColor(colour);
}

void ColorWell::changeColor(const QColor &colour)
{
    const QColor chosen = shownColour(colour);
    if (chosen == this->colour())
        return;
    m_changedWhileActive = true;
    userChangedValue(chosen, false);
}

void ColorWell::mouseDown(const appkit::Event &)
{
    if (isEnabled())
        setHighlighted(true);
}

void ColorWell::mouseUp(const appkit::Event &event)
{
    const bool inside = isHighlighted() && bounds().contains(event.locationInView);
    setHighlighted(false);
    if (inside)
        toggleActive();
}

void ColorWell::keyDown(const appkit::Event &event, QKeyEvent *qtEvent)
{
    if (qtEvent->key() == Qt::Key_Space && qtEvent->modifiers() == Qt::NoModifier) {
        toggleActive();
        return;
    }
    Control::keyDown(event, qtEvent);
}

void ColorWell::toggleActive()
{
    if (isActive())
        deactivate();
    else
        activate();
}

void ColorWell::drawRect(QPainter &painter, const QRectF &)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    option.state |= (isActive() || isHighlighted()) ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    const QRectF swatch = QRectF(rect()).adjusted(5, 4, -5, -4);
    // A checkerboard under colours that are not opaque.
    if (colour().alpha() < 255) {
        painter.save();
        painter.setClipRect(swatch);
        const double square = 5;
        for (double y = swatch.top(); y < swatch.bottom(); y += square) {
            for (double x = swatch.left(); x < swatch.right(); x += square) {
                const bool dark = int((x - swatch.left()) / square + (y - swatch.top()) / square) % 2;
                painter.fillRect(QRectF(x, y, square, square), dark ? QColor(0xcc, 0xcc, 0xcc) : Qt::white);
            }
        }
        painter.restore();
    }
    painter.fillRect(swatch, colour());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace platform::controls
