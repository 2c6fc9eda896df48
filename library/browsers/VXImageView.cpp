/*
 * Draws either a bitmap or an image recipe inside the view's bounds and routes mouse, resize and
 * stacking events around it. Setting one kind of image replaces the other; drawRect() then takes
 * imageSize(), turns it into a placement with placementRect(), and drawImage() paints a bitmap
 * there as up to nine pieces or a recipe as a whole. Geometry is computed with y up and passed
 * through flipped() just before painting. Clicks go to the delegate if it answers them, otherwise
 * to the base class or to window dragging. A repeating timer, tied to having a parent, keeps the
 * view in front.
 */
#include "library/browsers/VXImageView.h"

#include "library/browsers/VXViewDelegate.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/RectangleFunctions.h"
#include "library/resources/ResourceIdentifier.h"
#include "library/resources/VXColor.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "platform/animation/Layer.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

using platform::appkit::Event;
using platform::controls::LayoutConstraint;

VXImageView::VXImageView(QWidget *parent) : View(parent) {}

VXImageView::~VXImageView()
{
    if (m_keepFrontTimer)
        m_keepFrontTimer->invalidate();
}

void VXImageView::setImage(const QImage &image)
{
    // Copies of a QImage share their cache key, so setting the same image again is recognised
    // without looking at pixels.
    if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull())
        return;
    // Separately loaded images have different keys but may hold equal pixels; this slower
    // comparison keeps the stretch rectangle from being reset for them.
    if (!image.isNull() && image == m_image)
        return;
    m_image = image;
    m_ciImage = {};
    setNeedsDisplay();
    m_stretchRect = QRectF(QPointF(), QSizeF(image.size()));
    // intrinsicContentSize() depends on the image, so the layout has to ask for it again.
    updateGeometry();
}

void VXImageView::setCIImage(const platform::imaging::Image &image)
{
    // The bitmap is cleared first because setImage() also drops the recipe; done afterwards, it
    // could drop the new one.
    setImage(QImage());
    m_ciImage = image;
    setNeedsDisplay();
}

void VXImageView::setImageName(const QString &name)
{
    // This comes before the options are applied, since a new image resets the stretch rectangle.
    setImage(QVXExtension::applicationImageNamed(name));
    const auto options = QVXExtension::resourceInfo(name).options;
    if (!options)
        return;
    const QStringList numbers = options->split(QLatin1Char('-'));
    // Positions missing from the options keep their present value: "4-6" sets x to 4 and y to 6
    // and leaves width and height alone. Numbers after the fourth are ignored, and text that is
    // not a number counts as 0.
    double edges[4] = {m_stretchRect.x(), m_stretchRect.y(), m_stretchRect.width(), m_stretchRect.height()};
    for (int i = 0; i < std::min<qsizetype>(4, numbers.size()); ++i)
        edges[i] = numbers[i].toInt();
    m_stretchRect = QRectF(edges[0], edges[1], edges[2], edges[3]);
}

void VXImageView::setGravity(int gravity)
{
    m_gravity = gravity;
    setNeedsDisplay();
}

void VXImageView::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    setNeedsDisplay();
}

void VXImageView::setOpacityString(const QString &opacity) { m_opacity = opacity.toDouble(); }

void VXImageView::setBorderWidth(double width)
{
    m_borderWidth = width;
    setNeedsDisplay();
}

void VXImageView::setBorderColor(const platform::foundation::Color &color)
{
    m_borderColor = color;
    setNeedsDisplay();
}

void VXImageView::setBorderColorName(const QString &description)
{
    setBorderColor(VXColor::colorFromDescription(description));
}

void VXImageView::setBackgroundColorName(const QString &description)
{
    setBackgroundColor(VXColor::colorFromDescription(description));
}

void VXImageView::setBorderedImage(bool bordered)
{
    m_borderedImage = bordered;
    setNeedsDisplay();
}

void VXImageView::setAspectFit(bool fit)
{
    m_aspectFit = fit;
    setNeedsDisplay();
}

void VXImageView::setHideImage(bool hide)
{
    m_hideImage = hide;
    setNeedsDisplay();
}

void VXImageView::setKeepFront(bool keep)
{
    m_keepFront = keep;
    updateKeepFrontTimer();
}

void VXImageView::captureView(platform::appkit::View &view)
{
    // The buffer is sized in device pixels and tagged with the ratio, so the view can paint in its
    // usual coordinates: 100 by 50 at ratio 2 gives 200 by 100 pixels that still measure 100 by
    // 50.
    const qreal scale = view.devicePixelRatioF();
    QImage image((QSizeF(view.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own scope so that it has finished with the image before
        // setImage() takes it.
        QPainter painter(&image);
        // Only the view's own drawing: drawRect() is protected, so reach it through the class.
        struct Reach : platform::appkit::View {
            // The member pointer has the base class's type and is called virtually, so the
            // override of the captured view's real class runs.
            static void draw(View &target, QPainter &painter, const QRectF &rect)
            {
                (target.*(&Reach::drawRect))(painter, rect);
            }
        };
        Reach::draw(view, painter, view.bounds());
    }
    setImage(image);
}

QSizeF VXImageView::imageSize() const
{
    if (!m_ciImage.isNull())
        return m_ciImage.extent().size();
    if (!m_image.isNull())
        return m_image.deviceIndependentSize();
    return QSizeF(0, 0);
}

QSizeF VXImageView::intrinsicContentSize() const
{
    const QSizeF size = imageSize();
    std::optional<double> width;
    std::optional<double> height;
    for (const LayoutConstraint *constraint : LayoutConstraint::constraints(this)) {
        // Only a fixed, positive size of this view itself counts; constraints that refer to a
        // second item or are inequalities say nothing exact about it.
        if (constraint->firstItem() != this || constraint->secondItem() || constraint->constant() <= 0
            || constraint->relation() != LayoutConstraint::Relation::Equal)
            continue;
        if (constraint->firstAttribute() == LayoutConstraint::Attribute::Width)
            width = constraint->constant();
        else if (constraint->firstAttribute() == LayoutConstraint::Attribute::Height)
            height = constraint->constant();
    }
    // The proportion needs both image sides above zero. A 200 by 100 image with its width fixed at
    // 50 answers 50 by 25; with both sides fixed, or neither, the image's own size is returned.
    if (size.width() > 0 && size.height() > 0) {
        if (width && !height)
            return QSizeF(*width, *width * size.height() / size.width());
        if (height && !width)
            return QSizeF(*height * size.width() / size.height(), *height);
    }
    return size;
}

QSize VXImageView::minimumSizeHint() const { return QSize(0, 0); }

void VXImageView::setFrame(const QRectF &frame)
{
    if (!m_protectTransform) {
        View::setFrame(frame);
        return;
    }
    QVXExtension::withoutAnimation([&] {
        // Read before the frame changes and put back afterwards, inside the block without
        // animation so that the restoring is not seen as movement.
        const auto transform = layer().transform();
        View::setFrame(frame);
        layer().setTransform(transform);
    });
}

QWidget *VXImageView::hitTest(const QPointF &point)
{
    return m_noHitTesting ? nullptr : View::hitTest(point);
}

QRectF VXImageView::placementRect(const QSizeF &boundsSize, const QSizeF &imageSize) const
{
    const double bw = boundsSize.width();
    const double bh = boundsSize.height();
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    QRectF rect(QPointF(), boundsSize);
    if (m_gravity == fill) {
        // With fill, keeping the proportions means covering the bounds, not fitting inside them. A
        // 100 by 100 image in 200 by 100 bounds becomes 200 by 200 with its top at -50, so the
        // excess is split evenly between both ends.
        if (m_aspectFit) {
            if (bw / bh > iw / ih) {
                rect.setHeight(ih * bw / iw);
                rect.moveTop((bh - rect.height()) / 2);
            } else {
                rect.setWidth(iw * bh / ih);
                rect.moveLeft((bw - rect.width()) / 2);
            }
        }
        return rect;
    }
    QSizeF size = imageSize;
    // Without fill the image is scaled to lie wholly inside: the same 100 by 100 image in 200 by
    // 100 bounds stays 100 by 100, and the gravity decides where it sits across.
    if (m_aspectFit)
        size = iw / ih > bw / bh ? QSizeF(bw, ih * bw / iw) : QSizeF(iw * bh / ih, bh);
    // With y up, the top edge is the large y. Top and left (2 + 8 = 10) put a 50 by 20 image in
    // 200 by 100 bounds at x 0, y 80.
    double y = (m_gravity & top) ? bh - size.height() : (bh - size.height()) / 2;
    // When both the right and the left bit are set, right wins.
    double x = (m_gravity & right) ? bw - size.width() : (m_gravity & left) ? 0 : (bw - size.width()) / 2;
    rect = QRectF(QPointF(x, y), size);
    // Each axis that falls short is stretched to the bounds on its own, without regard to
    // proportions: a 50 by 120 image in 200 by 100 bounds becomes 200 wide and stays 120 high.
    if (m_upscaleIfNeeded) {
        if (rect.width() < bw)
            rect = QRectF(0, rect.y(), bw, rect.height());
        if (rect.height() < bh)
            rect = QRectF(rect.x(), 0, rect.width(), bh);
    }
    return rect;
}

std::vector<std::pair<QRect, QRect>> VXImageView::nineParts(const QSizeF &imageSize, const QRectF &stretch,
                                                            const QSizeF &placedSize)
{
    // Fractions are cut off and negative lengths become 0, so a middle part with no room left
    // vanishes instead of turning inside out.
    const auto whole = [](double value) { return std::max(0, int(std::trunc(value))); };
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    const int sourceColumns[3] = {whole(stretch.x()), whole(stretch.width()),
                                  whole(iw - stretch.x() - stretch.width())};
    // The outer parts keep their source size and the middle absorbs the difference. An image 30
    // wide with a stretch from 10 to 20, placed 100 wide, maps columns of 10, 10, 10 to 10, 80,
    // 10.
    const int targetColumns[3] = {whole(stretch.x()), whole(placedSize.width() - (iw - stretch.width())),
                                  whole(iw - stretch.x() - stretch.width())};
    const int sourceRows[3] = {whole(stretch.y()), whole(stretch.height()),
                               whole(ih - stretch.y() - stretch.height())};
    const int targetRows[3] = {whole(stretch.y()), whole(placedSize.height() - (ih - stretch.height())),
                               whole(ih - stretch.y() - stretch.height())};
    std::vector<std::pair<QRect, QRect>> pieces;
    int sourceX = 0;
    int targetX = 0;
    for (int column = 0; column < 3; ++column) {
        int sourceY = 0;
        int targetY = 0;
        for (int row = 0; row < 3; ++row) {
            const QRect source(sourceX, sourceY, sourceColumns[column], sourceRows[row]);
            const QRect target(targetX, targetY, targetColumns[column], targetRows[row]);
            // An empty piece is only left out of the result; the offsets below still advance, so
            // the remaining pieces keep their places.
            if (!source.isEmpty() && !target.isEmpty())
                pieces.emplace_back(source, target);
            sourceY += sourceRows[row];
            targetY += targetRows[row];
        }
        sourceX += sourceColumns[column];
        targetX += targetColumns[column];
    }
    return pieces;
}

void VXImageView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    if (m_backgroundColor.isValid())
        painter.fillRect(dirtyRect, platform::imaging::toQBrush(m_backgroundColor));
    // A hidden image also hides the border; the background has been painted by now.
    if (m_hideImage)
        return;
    const QSizeF size = imageSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const QRectF placement = placementRect(bounds().size(), size);
    drawImage(painter, placement);
    if (m_borderColor.isValid() && m_borderWidth > 0) {
        // A recipe is framed at the bounds even with m_borderedImage set, because m_image is null
        // then.
        const QRectF framed = m_borderedImage && !m_image.isNull() ? placement : bounds();
        painter.setPen(QPen(platform::imaging::toQBrush(m_borderColor), m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(flipped(VXRectOutset(framed, -0.5)));
    }
}

void VXImageView::drawImage(QPainter &painter, const QRectF &placement) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_ciImage.isNull()) {
        // The recipe is rendered anew on each draw and painted whole into the placement, without
        // nine parts and before m_opacity is applied.
        const QImage rendered = platform::imaging::Context().render(m_ciImage, m_ciImage.extent());
        painter.drawImage(flipped(placement), rendered);
        painter.restore();
        return;
    }
    painter.setOpacity(m_opacity);
    const QSizeF size = m_image.deviceIndependentSize();
    // The pieces are measured in device-independent units, but QPainter takes the source rectangle
    // in pixels: at ratio 2, a piece starting at x 10 is read from pixel 20.
    const double pixelScale = m_image.devicePixelRatio();
    for (const auto &[source, target] : nineParts(size, m_stretchRect, placement.size())) {
        // Pieces are counted from the bottom of the image and of the placement.
        const QRectF sourceTopDown(source.x() * pixelScale, (size.height() - source.y() - source.height()) * pixelScale,
                                   source.width() * pixelScale, source.height() * pixelScale);
        const QRectF targetUp(placement.x() + target.x(), placement.y() + target.y(), target.width(), target.height());
        painter.drawImage(flipped(targetUp), m_image, sourceTopDown);
    }
    painter.restore();
}

// The cast gives null when no delegate is set, when it has been destroyed, or when it does not
// implement the interface, so callers test the result.
VXViewDelegate *VXImageView::answeringDelegate() const { return dynamic_cast<VXViewDelegate *>(m_viewDelegate.data()); }

bool VXImageView::delegateTakesClicks() const
{
    const VXViewDelegate *delegate = answeringDelegate();
    return delegate && delegate->answersViewWasClicked();
}

void VXImageView::mouseDown(const Event &event)
{
    // A delegate that takes clicks gets the press to itself: the base class does not see it and no
    // drag start is recorded, which is why mouseDragged() tests the same condition.
    if (delegateTakesClicks())
        return;
    m_windowDragStart = event.locationInWindow;
    View::mouseDown(event);
}

void VXImageView::mouseDragged(const Event &event)
{
    if (m_dragsWindow && !delegateTakesClicks() && window() != this) {
        // The start point stays fixed during the drag. Once the window has moved, the pointer is
        // over that point again, so the next event yields only the new distance.
        window()->move(window()->pos() + (event.locationInWindow - m_windowDragStart).toPoint());
        return;
    }
    View::mouseDragged(event);
}

void VXImageView::mouseUp(const Event &event)
{
    if (!delegateTakesClicks()) {
        View::mouseUp(event);
        return;
    }
    // The second release of a double click arrives with a count of 2 and is ignored, so the
    // delegate hears of it once. The delegate cannot be null here, as delegateTakesClicks() has
    // just checked it.
    if (event.clickCount == 1)
        answeringDelegate()->viewWasClicked(this);
}

void VXImageView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // Resized along with the superview when the superview's size changed since our last size.
    if (!parentWidget())
        return;
    const QSize superviewSize = parentWidget()->size();
    // The first resize under a parent with no recorded size only records it; a change can be told
    // from the second one on.
    const bool withSuperview = m_lastSuperviewSize && *m_lastSuperviewSize != superviewSize;
    m_lastSuperviewSize = superviewSize;
    if (withSuperview)
        if (VXViewDelegate *delegate = answeringDelegate())
            delegate->viewDidAutoresize(this);
}

bool VXImageView::event(QEvent *event)
{
    const bool handled = View::event(event);
    if (event->type() == QEvent::ParentChange) {
        // Recording the new parent's size here keeps a move between parents of different sizes
        // from being reported as an autoresize.
        m_lastSuperviewSize = parentWidget() ? std::optional(parentWidget()->size()) : std::nullopt;
        updateKeepFrontTimer();
    }
    return handled;
}

void VXImageView::updateKeepFrontTimer()
{
    // The old timer is stopped before another is made, so repeated calls leave at most one
    // running.
    if (m_keepFrontTimer)
        m_keepFrontTimer->invalidate();
    m_keepFrontTimer.reset();
    if (m_keepFront && parentWidget())
        m_keepFrontTimer = platform::foundation::Timer::schedule(
            1.0, true, [this](platform::foundation::Timer &) { keepFrontTimed(); }, this);
}

void VXImageView::verifyKeepFrontHint()
{
    // The view is the context object, so Qt drops the call if the view is destroyed before the
    // event loop gets to it.
    if (m_keepFront && parentWidget())
        QTimer::singleShot(0, this, [this] { keepFrontTimed(); });
}

void VXImageView::keepFrontTimed()
{
    QWidget *superview = parentWidget();
    if (!superview)
        return;
    // Qt keeps child widgets in stacking order, so the last one is in front. Children that are
    // windows of their own do not stack among the siblings and are skipped.
    QWidget *last = nullptr;
    for (QObject *child : superview->children())
        if (auto *sibling = qobject_cast<QWidget *>(child); sibling && !sibling->isWindow())
            last = sibling;
    // Already in front: the repeating check then costs no re-stacking.
    if (last == this)
        return;
    // Raising re-stacks the widget (and with it the layer tree it paints) above its siblings.
    raise();
}
