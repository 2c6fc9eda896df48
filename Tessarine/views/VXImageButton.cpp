#include "VXImageButton.h"

#include "BundleImageLookup.h"
#include "Tessarine/foundation/ClassBundle.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Bundle.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>

namespace Tessarine {

namespace {
const QString imageButtonHoverArea = QStringLiteral("VXImageButton.hover");

// Where the pointer is now, in the view, read outside the event stream.
bool pointerInside(const QWidget *view, const QRectF &bounds)
{
    return view->window() && bounds.contains(QPointF(view->mapFromGlobal(QCursor::pos())));
}
}  // namespace

VXImageButton::VXImageButton(QWidget *parent) : Button(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void VXImageButton::registerClass()
{
    platform::appkit::InterfaceLoader::registerClass<VXImageButton>(QStringLiteral("VXImageButton"));
}

void VXImageButton::setLookupBundles(const platform::foundation::Bundle *main,
                                     const platform::foundation::Bundle *framework)
{
    m_mainBundle = main;
    m_frameworkBundle = framework;
}

void VXImageButton::setImageName(const std::optional<QString> &name)
{
    m_imageName = name;
    if (name)
        loadImages(*name);
}

void VXImageButton::loadImages(const QString &name)
{
    const platform::foundation::Bundle &main = m_mainBundle ? *m_mainBundle : platform::foundation::Bundle::main();
    const platform::foundation::Bundle &framework = m_frameworkBundle ? *m_frameworkBundle : kQVXBundle();
    QImage normal = imageForResource(main, name);
    const platform::foundation::Bundle &lookup = normal.isNull() ? framework : main;
    if (normal.isNull())
        normal = imageForResource(lookup, name);
    setImage(normal);
    m_hoverImage = imageForResource(lookup, name + QStringLiteral("Hover"));
    if (m_hoverImage.isNull())
        m_hoverImage = normal;
    m_downImage = imageForResource(lookup, name + QStringLiteral("Down"));
    if (m_downImage.isNull())
        m_downImage = normal;
    updateGeometry();
    setNeedsDisplay();
}

void VXImageButton::setMouseHovered(bool hovered)
{
    m_isMouseHovered = hovered;
    setNeedsDisplay();
    if (mouseHovered)
        mouseHovered(this, hovered);
}

QSizeF VXImageButton::intrinsicContentSize() const
{
    return image().isNull() ? QSizeF(0, 0) : image().deviceIndependentSize();
}

QImage VXImageButton::currentImage() const
{
    const QImage &chosen = m_isMouseDown ? m_downImage : m_isMouseHovered ? m_hoverImage : image();
    return chosen.isNull() ? image() : chosen;
}

QRectF VXImageButton::imageRect(const QRectF &b, const QSizeF &s, ImageScaling scaling)
{
    const auto centred = [&] {
        return QRectF(b.x() + (b.width() - s.width()) * 0.5, b.y() + (b.height() - s.height()) * 0.5, s.width(),
                      s.height());
    };
    const auto proportionalFit = [&] {
        const double a = s.width() / s.height();
        const double w = std::min(b.height() * a, b.width());
        const double h = std::min(b.width() / a, b.height());
        return QRectF(b.x() + (b.width() - w) * 0.5, b.y() + (b.height() - h) * 0.5, w, h);
    };
    switch (scaling) {
    case ImageScaling::ProportionallyDown:
        return b.width() < s.width() || b.height() < s.height() ? proportionalFit() : centred();
    case ImageScaling::AxesIndependently:
        return b;
    case ImageScaling::None:
        return centred();
    default:
        return proportionalFit();
    }
}

void VXImageButton::drawRect(QPainter &painter, const QRectF &)
{
    const QImage chosen = currentImage();
    if (chosen.isNull())
        return;
    // The image's own size is kept in the view's (y-down) space; centring is symmetric, so the
    // rectangle is the same from either edge.
    painter.drawImage(imageRect(bounds(), chosen.deviceIndependentSize(), imageScaling()), chosen);
}

void VXImageButton::updateTrackingAreas()
{
    removeTrackingArea(imageButtonHoverArea);
    platform::appkit::TrackingArea area;
    area.rect = bounds();
    area.name = imageButtonHoverArea;
    area.options = platform::appkit::TrackingArea::Options(platform::appkit::TrackingArea::MouseEnteredAndExited) |
                   platform::appkit::TrackingArea::ActiveInKeyWindow;
    if (pointerInside(this, bounds()))
        area.options |= platform::appkit::TrackingArea::AssumeInside;
    addTrackingArea(area);
}

bool VXImageButton::event(QEvent *event)
{
    const bool handled = Button::event(event);
    if (event->type() == QEvent::ParentChange)
        updateTrackingAreas();
    return handled;
}

void VXImageButton::mouseEntered(const platform::appkit::Event &)
{
    setMouseHovered(true);
}

void VXImageButton::mouseExited(const platform::appkit::Event &)
{
    setMouseHovered(false);
}

void VXImageButton::mouseDown(const platform::appkit::Event &event)
{
    m_isMouseDown = bounds().contains(event.locationInView);
    setNeedsDisplay();
}

// The drag and release read the pointer where the event put it: for a tracked press that is the
// pointer's current place, and it also holds for events a test posts without moving the cursor.
void VXImageButton::mouseDragged(const platform::appkit::Event &event)
{
    m_isMouseDown = window() && bounds().contains(event.locationInView);
    setNeedsDisplay();
}

void VXImageButton::mouseUp(const platform::appkit::Event &event)
{
    m_isMouseDown = false;
    setNeedsDisplay();
    if (window() && bounds().contains(event.locationInView) && !action().isEmpty())
        sendAction();
}

}  // namespace Tessarine
