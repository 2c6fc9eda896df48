/*
 * Composes a colour well from a grid, a colour layer and an overlay, with one state number picking
 * the overlay. The pointer handlers end in setMouseDown(), which stores the flags, works out the
 * state and asks for a redraw. Images are looked up once at construction, so drawRect() only
 * combines them.
 */
#include "library/controls/VXSimpleColorWell.h"

#include "library/resources/BundleImageLookup.h"

#include "platform/foundation/Bundle.h"
#include "platform/imaging/QColorBridge.h"

#include <QCursor>
#include <QPainter>

using platform::appkit::Event;
using platform::appkit::TrackingArea;

VXSimpleColorWell::VXSimpleColorWell(QWidget *parent)
    : VXAlphaColorWell(parent)
{
    setup();
}

QString VXSimpleColorWell::overlayNameForState(unsigned state)
{
    // Indexed by the pointer state plus 3 when active: an active hovered well, 1 + 3 = 4, shares
    // the hover overlay.
    static const char *const names[6] = {"SimpleColorWellOverlay", "SimpleColorWellOverlayHover",
                                         "SimpleColorWellOverlayDown", "SimpleColorWellOverlayDown",
                                         "SimpleColorWellOverlayHover", "SimpleColorWellOverlay"};
    return QString::fromLatin1(names[state % 6]);
}

void VXSimpleColorWell::setup()
{
    const auto &bundle = platform::foundation::Bundle::main();
    m_gridImage = QVXExtension::imageNamed(bundle, QStringLiteral("SimpleColorWellGrid"));
    for (unsigned state = 0; state < 6; ++state)
        m_stateImage[state] = QVXExtension::imageNamed(bundle, overlayNameForState(state));
}

void VXSimpleColorWell::setMouseDown(bool down, bool hovered)
{
    m_mouseDown = down;
    m_mouseHovered = hovered && !down;
    // Pressed wins over hovered, so entering or leaving during a press keeps the pressed look.
    m_state = down ? Pressed : hovered ? Hovered : Normal;
    updateState();
    setNeedsDisplay();
}

void VXSimpleColorWell::updateState()
{
    // Taking the offset off first makes repeated calls agree: 4 becomes 1, then 4 again if still
    // active.
    if (m_state >= ActiveOffset)
        m_state -= ActiveOffset;
    if (isActive())
        m_state += ActiveOffset;
}

void VXSimpleColorWell::updateTrackingAreas()
{
    const QString name = QStringLiteral("SimpleColorWell");
    // Removed by name first, so that a new layout replaces the area instead of adding a second.
    removeTrackingArea(name);
    if (!parentWidget())
        return;
    TrackingArea area;
    area.rect = bounds();
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::ActiveAlways;
    area.name = name;
    area.inside = bounds().contains(mapFromGlobal(QCursor::pos()));
    // The pointer may already be inside without crossing the new edge, so the matching handler is
    // run by hand.
    if (area.inside)
        mouseEntered(Event());
    else
        mouseExited(Event());
    addTrackingArea(area);
}

void VXSimpleColorWell::mouseEntered(const Event &)
{
    setMouseDown(m_mouseDown, true);
}

void VXSimpleColorWell::mouseExited(const Event &)
{
    setMouseDown(m_mouseDown, false);
}

void VXSimpleColorWell::mouseDown(const Event &)
{
    setMouseDown(true, m_mouseHovered);
}

void VXSimpleColorWell::mouseUp(const Event &)
{
    // Activation changes before setMouseDown(), whose updateState() reads it to choose the
    // overlay.
    if (isActive())
        deactivate();
    else
        activate(true);
    setMouseDown(false, m_mouseHovered);
}

void VXSimpleColorWell::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF area = bounds();
    painter.drawImage(area, m_gridImage);
    if (!m_gridImage.isNull()) {
        // The colour takes the grid's shape: fill a layer, then keep it where the grid is.
        QImage shaped(size(), QImage::Format_ARGB32_Premultiplied);
        shaped.fill(Qt::transparent);
        QPainter layer(&shaped);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setPen(Qt::NoPen);
        layer.setBrush(platform::imaging::toQColor(color()));
        layer.drawRoundedRect(area, 3, 3);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.drawImage(area, m_gridImage);
        layer.end();
        painter.drawImage(area, shaped);
    }
    // Activation can change without a pointer event, so the offset is refreshed before indexing.
    updateState();
    painter.drawImage(area, m_stateImage[m_state]);
}
