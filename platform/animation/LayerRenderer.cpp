/*
 * Draws a layer tree through a QPainter, taking the structure from the model layers and the values
 * from their presentation copies. drawLayerTree handles one layer: it paints the body directly, or
 * into an offscreen image when a mask, shadow, blur or group opacity needs the finished result.
 * drawLayerBody paints the layer's own parts and hands over to drawSublayers, which calls
 * drawLayerTree again for sublayers in z order or, in a 3D context, for planes sorted by depth. A
 * Clip travels down with the device transform and decides whether pictures may bypass the painter
 * for the image warp.
 */
#include "platform/animation/LayerRenderer.h"

#include "platform/animation/ImageWarp.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerGeometry.h"
#include "platform/animation/ShadowBlur.h"
#include "platform/animation/ShownPicture.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>
#include <cmath>
#include <vector>

namespace platform::animation {

namespace {

// The device area still open to drawing; exact when the painter's clip is that rectangle and
// nothing else (so drawing may bypass the painter).
struct Clip {
    // In pixels of the device being drawn to; inside a group that is the offscreen image, whose
    // origin is the group's region.
    QRect rect;
    bool exact = true;
};

// A layer as drawn now: the model for the tree, the presentation copy for the values.
struct Shown {
    Layer *model = nullptr;
    // Null when the layer has no animations; values() then reads the model. Holding it here keeps
    // the copy alive while references from values() are in use.
    std::shared_ptr<Layer> presentation;
    const Layer &values() const { return presentation ? *presentation : *model; }
};

// Called once per layer in a pass and handed on, so sorting, placing and painting a layer all read
// the same animated values.
Shown shownLayer(Layer &layer)
{
    Shown shown{&layer, nullptr};
    if (layer.hasAnimations())
        shown.presentation = layer.presentationLayer();
    return shown;
}

QPainterPath roundedBounds(const QRectF &bounds, double radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(bounds, radius, radius);
    else
        path.addRect(bounds);
    return path;
}

// The device rectangle around the projected rectangle, or everything when part of it lies
// behind the eye.
QRect projectedBoundingRect(const QRectF &rect, const QTransform &toDevice, const QRect &everything)
{
    QPolygonF corners;
    for (const QPointF &corner : {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()}) {
        const double w = toDevice.m13() * corner.x() + toDevice.m23() * corner.y() + toDevice.m33();
        // Dividing by a w that is zero or negative would send the corner to infinity or mirror it,
        // and the rectangle would be too small. Giving up the bound is the conservative answer.
        if (w <= 1e-9)
            return everything;
        corners << toDevice.map(corner);
    }
    // Rounded outwards, with one more pixel on each side as room for antialiased edges.
    return corners.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The size is in layer units, already divided by the contents scale, and y grows downwards. For
// bounds of 100 by 100 and a size of 200 by 100, ResizeAspect scales by min(0.5, 1) and gives 100
// by 50 starting at y 25; ResizeAspectFill scales by max(0.5, 1) and gives 200 by 100, reaching 50
// beyond the left and right sides.
QRectF gravityRect(const QRectF &bounds, const QSizeF &size, ContentsGravity gravity)
{
    const double w = size.width(), h = size.height();
    const double left = bounds.left(), right = bounds.right() - w;
    const double top = bounds.top(), bottom = bounds.bottom() - h;
    const double centreX = bounds.center().x() - w / 2, centreY = bounds.center().y() - h / 2;
    switch (gravity) {
    case ContentsGravity::Center: return {centreX, centreY, w, h};
    case ContentsGravity::Top: return {centreX, top, w, h};
    case ContentsGravity::Bottom: return {centreX, bottom, w, h};
    case ContentsGravity::Left: return {left, centreY, w, h};
    case ContentsGravity::Right: return {right, centreY, w, h};
    case ContentsGravity::TopLeft: return {left, top, w, h};
    case ContentsGravity::TopRight: return {right, top, w, h};
    case ContentsGravity::BottomLeft: return {left, bottom, w, h};
    case ContentsGravity::BottomRight: return {right, bottom, w, h};
    case ContentsGravity::Resize: return bounds;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
        // An empty size has no aspect ratio and would divide by zero below.
        if (w <= 0 || h <= 0)
            return bounds;
        const double sx = bounds.width() / w, sy = bounds.height() / h;
        const double s = gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const QSizeF fitted(w * s, h * s);
        return {bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2,
                fitted.width(), fitted.height()};
    }
    }
    return bounds;
}

// Nine parts: the corners keep their size (shrunk together when the target is too small), the
// edges stretch along one axis and the middle along both.
void drawNinePart(QPainter &painter, const QImage &image, const QRectF &source, const QRectF &centre,
                  const QRectF &target, double scale)
{
    // Source cuts are in image pixels and target cuts in layer units; dividing an edge by the
    // scale converts between them.
    const double sourceX[4] = {source.left(), centre.left(), centre.right(), source.right()};
    const double sourceY[4] = {source.top(), centre.top(), centre.bottom(), source.bottom()};
    double leftEdge = (centre.left() - source.left()) / scale, rightEdge = (source.right() - centre.right()) / scale;
    double topEdge = (centre.top() - source.top()) / scale, bottomEdge = (source.bottom() - centre.bottom()) / scale;
    // Both edges shrink by one factor, so they keep their proportion. Edges of 30 and 10 in a
    // target 20 wide are halved to 15 and 5, which leaves the middle column no width.
    if (leftEdge + rightEdge > target.width() && leftEdge + rightEdge > 0) {
        const double shrink = target.width() / (leftEdge + rightEdge);
        leftEdge *= shrink;
        rightEdge *= shrink;
    }
    if (topEdge + bottomEdge > target.height() && topEdge + bottomEdge > 0) {
        const double shrink = target.height() / (topEdge + bottomEdge);
        topEdge *= shrink;
        bottomEdge *= shrink;
    }
    const double targetX[4] = {target.left(), target.left() + leftEdge, target.right() - rightEdge, target.right()};
    const double targetY[4] = {target.top(), target.top() + topEdge, target.bottom() - bottomEdge, target.bottom()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRectF from(QPointF(sourceX[column], sourceY[row]), QPointF(sourceX[column + 1], sourceY[row + 1]));
            const QRectF to(QPointF(targetX[column], targetY[row]), QPointF(targetX[column + 1], targetY[row + 1]));
            // Parts without area are left out: a centre that touches the source's side has no edge
            // there, and shrunken edges leave no middle.
            if (from.width() > 0 && from.height() > 0 && to.width() > 0 && to.height() > 0)
                painter.drawImage(to, image, from);
        }
}

// Where a layer's contents go: the part of the image shown and the rectangle of the bounds it
// fills, and the stretchable centre when the image is stretched in nine parts.
struct ContentsPlacement {
    QImage image;
    // In image pixels, and never empty in a placement that contentsPlacement returns, so
    // sourceToLayer can divide by its size.
    QRectF source;
    // In the layer's bounds coordinates; it may reach outside the bounds, since gravity alone does
    // not clip.
    QRectF target;
    // In image pixels, cut to the source. Its presence sends the layer to drawNinePart and keeps
    // it out of picture batches.
    std::optional<QRectF> centre;
};

// Answers nothing when there is no image or when contentsRect selects no part of it. An image of
// 200 by 100 with contentsRect (0.5, 0, 0.5, 1) gives the source (100, 0, 100, 100); at a contents
// scale of 2 the gravity then works with a size of 50 by 50.
std::optional<ContentsPlacement> contentsPlacement(const Layer &layer, const Layer &model)
{
    // A recipe is rendered once, by the model layer, unless an animation shows another one.
    const bool sameRecipe = layer.contentsImage().node() == model.contentsImage().node();
    const QImage image = sameRecipe ? model.contents() : layer.contents();
    if (image.isNull())
        return std::nullopt;
    const QRectF unit = layer.contentsRect();
    const double width = image.width(), height = image.height();
    const QRectF source = QRectF(unit.x() * width, unit.y() * height, unit.width() * width, unit.height() * height)
                              .intersected(QRectF(0, 0, width, height));
    if (source.isEmpty())
        return std::nullopt;
    const double scale = layer.contentsScale();
    const ContentsGravity gravity = layer.contentsGravity();
    ContentsPlacement placement{image, source, gravityRect(layer.bounds(), source.size() / scale, gravity), {}};
    const QRectF centreUnit = layer.contentsCenter();
    const bool stretches = gravity == ContentsGravity::Resize || gravity == ContentsGravity::ResizeAspect
                           || gravity == ContentsGravity::ResizeAspectFill;
    // A centre matters just for the gravities that resize. The full unit square means plain
    // stretching, so it leaves the centre unset.
    if (stretches && centreUnit != QRectF(0, 0, 1, 1)) {
        // The centre is a fraction of the selected source, not of the whole image.
        const QRectF centre(source.x() + centreUnit.x() * source.width(), source.y() + centreUnit.y() * source.height(),
                            centreUnit.width() * source.width(), centreUnit.height() * source.height());
        placement.centre = centre.intersected(source);
    }
    return placement;
}

// Moves the source's corner to the origin, scales source size to target size, then moves to the
// target's corner. It must be computed again after useShownPicture, which changes the source.
QTransform sourceToLayer(const ContentsPlacement &placement)
{
    const QRectF &source = placement.source, &target = placement.target;
    return QTransform::fromTranslate(-source.x(), -source.y())
           * QTransform::fromScale(target.width() / source.width(), target.height() / source.height())
           * QTransform::fromTranslate(target.x(), target.y());
}

// The placement drawn from the layer's kept picture at the size it is shown, when the contents
// shown are the model's.
void useShownPicture(ContentsPlacement &placement, const Layer &model, const QTransform &layerToDevice)
{
    // The kept picture belongs to the model's contents. When an animation shows another image, the
    // placement stays as it is.
    if (placement.image.cacheKey() != model.contents().cacheKey())
        return;
    const double scale = ShownPicture::largestScale(sourceToLayer(placement) * layerToDevice, placement.source);
    const QImage &picture = model.shownPicture().picture(placement.image, scale);
    // The same key means the original image came back, so the source rectangle already fits it.
    if (picture.cacheKey() == placement.image.cacheKey())
        return;
    // The source must follow the picture's new pixel size while the target stays. If an image 400
    // wide comes back 100 wide, the factor is 0.25 and a source from 200 to 400 becomes 50 to 100.
    const double shrinkX = double(picture.width()) / placement.image.width();
    const double shrinkY = double(picture.height()) / placement.image.height();
    const QRectF &source = placement.source;
    placement.source = QRectF(source.x() * shrinkX, source.y() * shrinkY, source.width() * shrinkX, source.height() * shrinkY);
    placement.image = picture;
}

// Whether drawing may go straight into the painter's image, bypassing QPainter.
bool drawsStraightIntoImage(const QPainter &painter, const Clip &clip)
{
    // The warp knows a clip rectangle, a transform and an opacity and nothing else of the
    // painter's state. A clip of another shape, another composition mode or a window or viewport
    // mapping would be ignored, so any of these rules it out.
    return clip.exact && painter.device()->devType() == QInternal::Image
           && painter.compositionMode() == QPainter::CompositionMode_SourceOver
           && painter.deviceTransform() == painter.worldTransform();
}

void drawContents(QPainter &painter, const Clip &clip, const Layer &layer, const Layer &model)
{
    const std::optional<ContentsPlacement> placement = contentsPlacement(layer, model);
    if (!placement)
        return;
    if (placement->centre) {
        drawNinePart(painter, placement->image, placement->source, *placement->centre, placement->target,
                     layer.contentsScale());
        return;
    }
    // Image contents drawn straight into the painter's image are much faster than QPainter's
    // own projective drawing.
    if (drawsStraightIntoImage(painter, clip)) {
        // A copy, because the fallback below still draws from the placement with the original
        // image.
        ContentsPlacement shown = *placement;
        useShownPicture(shown, model, painter.worldTransform());
        // The painter is bypassed, so its opacity and transform have to be passed on explicitly.
        // An answer of false falls through to QPainter.
        if (imageWarp::drawImage(*static_cast<QImage *>(painter.device()), shown.image, shown.source,
                                 sourceToLayer(shown) * painter.worldTransform(), painter.opacity(), clip.rect))
            return;
    }
    painter.drawImage(placement->target, placement->image, placement->source);
}

// Declared ahead because drawing a layer and drawing its sublayers call each other.
void drawLayerTree(const Shown &shown, QPainter &painter, const QTransform &toDevice, const Clip &clip);

struct Plane {
    Shown shown;
    // From the layer's bounds coordinates into the plane the whole 3D context is shown in, with
    // any nested containers already multiplied in.
    QTransform toContainer;
    // Taken at the centre of the bounds; larger values are nearer and are drawn later.
    double depth;
};

// The flat layers of a 3D context with their homographies into the context's plane.
void collectPlanes(const Shown &container, const Transform3D &containerToPlane, std::vector<Plane> &planes)
{
    // Applied after a sublayer's own placement: first the container's sublayer transform, then
    // everything above the container.
    const Transform3D sublayers = layerGeometry::sublayerMatrix(container.values()).concatenated(containerToPlane);
    for (const auto &sublayer : container.model->sublayers()) {
        Shown shown = shownLayer(*sublayer);
        // Skipping a hidden container here also leaves out everything below it.
        if (shown.values().isHidden())
            continue;
        const Transform3D matrix = layerGeometry::placementMatrix(shown.values()).concatenated(sublayers);
        if (sublayer->preservesDepth()) {
            sublayer->displayIfNeeded();  // on screen from now on, though it draws nothing itself
            // Nested depth-preserving layers add to the same list with their full 3D matrix, so
            // their planes are sorted together with those of the outer container.
            collectPlanes(shown, matrix, planes);
            continue;
        }
        // Computed before the next line moves shown into the list, as it still reads the values
        // from it.
        const double depth = layerGeometry::depthAt(shown.values().bounds().center(), matrix);
        planes.push_back({std::move(shown), matrix.planeTransform(), depth});
    }
}

void drawPlanesByDepth(std::vector<Plane> planes, QPainter &painter, const QTransform &toDevice, const Clip &clip)
{
    // Back to front, so nearer planes paint over farther ones. The stable sort keeps sublayer
    // order for equal depths, as when untransformed layers all lie at depth 0.
    std::stable_sort(planes.begin(), planes.end(), [](const Plane &a, const Plane &b) { return a.depth < b.depth; });
    for (const Plane &plane : planes)
        drawLayerTree(plane.shown, painter, plane.toContainer * toDevice, clip);
}

// Sibling layers that only show an image, drawn together in one pass of the image warp, which
// leaves out what opaque pictures in front hide. Layers of any other kind end a batch.
class PictureBatch {
public:
    // Holds references, so the painter and the clip must outlive the batch. Members are not drawn
    // on destruction; the owner has to call flush at the end.
    PictureBatch(QPainter &painter, const Clip &clip) : m_painter(painter), m_clip(clip) {}

    // False when the layer needs the full drawing; then the caller flushes first.
    bool add(const Shown &shown, const QTransform &toDevice)
    {
        if (!drawsStraightIntoImage(m_painter, m_clip) || shown.model->preservesDepth() || !shown.model->sublayers().empty())
            return false;
        // Has to come before the contents are read below, since displaying may set them.
        shown.model->displayIfNeeded();
        const Layer &layer = shown.values();
        // True here means that the layer is dealt with: it draws nothing, so the batch need not
        // end.
        if (layer.isHidden() || layer.opacity() <= 0)
            return true;
        const bool hasShadow = layer.shadowOpacity() > 0 && layer.shadowColor().isValid() && layer.shadowColor().alpha() > 0;
        const bool hasBackground = layer.backgroundColor().isValid() && layer.backgroundColor().alpha() > 0;
        const bool hasBorder = layer.borderWidth() > 0 && layer.borderColor().isValid();
        // These are the things drawLayerTree and drawLayerBody would do beyond drawing an image. A
        // new visual property of layers needs a test here too, or batched layers would lose it.
        if (layer.mask() || hasShadow || hasBackground || hasBorder || layer.blurRadius() > 0 || layer.masksToBounds()
            || layer.drawsDirectly())
            return false;
        std::optional<ContentsPlacement> placement = contentsPlacement(layer, *shown.model);
        if (!placement)
            return true;  // nothing to draw
        if (placement->centre)
            return false;
        // Comes before the transform is built, because it may replace the image and rescale the
        // source.
        useShownPicture(*placement, *shown.model, toDevice);
        const QTransform transform = sourceToLayer(*placement) * toDevice;
        // The opacities are multiplied because the warp never sees the painter's: 0.5 on the
        // painter and 0.5 on the layer give 0.25.
        m_members.push_back({shown, toDevice, std::move(*placement), transform, m_painter.opacity() * layer.opacity()});
        return true;
    }

    // Must run before anything else is painted, or the gathered pictures would land on top of
    // later siblings.
    void flush()
    {
        if (m_members.empty())
            return;
        std::vector<imageWarp::Picture> pictures;
        // The pictures point into m_members, which therefore must not change until drawImages has
        // returned.
        for (const Member &member : m_members)
            pictures.push_back({&member.placement.image, member.placement.source, member.sourceToDevice, member.opacity});
        // When the warp answers false, the members go through the full drawing one by one, in the
        // same order.
        if (!imageWarp::drawImages(*static_cast<QImage *>(m_painter.device()), pictures, m_clip.rect)) {
            for (const Member &member : m_members)
                drawLayerTree(member.shown, m_painter, member.toDevice, m_clip);
        }
        m_members.clear();
    }

private:
    struct Member {
        Shown shown;
        // Kept for the fallback in flush, which starts from bounds coordinates; sourceToDevice
        // starts from image pixels.
        QTransform toDevice;
        ContentsPlacement placement;
        QTransform sourceToDevice;
        double opacity;
    };
    QPainter &m_painter;
    const Clip &m_clip;
    std::vector<Member> m_members;
};

void drawSublayers(const Shown &shown, QPainter &painter, const QTransform &toDevice, const Clip &clip)
{
    if (shown.model->sublayers().empty())
        return;
    if (shown.model->preservesDepth()) {
        std::vector<Plane> planes;
        // The identity is passed because toDevice already contains this layer's own placement.
        collectPlanes(shown, {}, planes);
        drawPlanesByDepth(std::move(planes), painter, toDevice, clip);
        return;
    }
    // The shown values are fetched before sorting, so an animated z position decides the order.
    // Equal z positions keep the sublayers' order.
    std::vector<Shown> order;
    for (const auto &sublayer : shown.model->sublayers())
        order.push_back(shownLayer(*sublayer));
    std::stable_sort(order.begin(), order.end(), [](const Shown &a, const Shown &b) {
        return a.values().zPosition() < b.values().zPosition();
    });
    const Transform3D sublayers = layerGeometry::sublayerMatrix(shown.values());
    PictureBatch batch(painter, clip);
    for (const Shown &sublayer : order) {
        const Transform3D matrix = layerGeometry::placementMatrix(sublayer.values()).concatenated(sublayers);
        if (batch.add(sublayer, matrix.planeTransform() * toDevice))
            continue;
        // The layer just refused lies in front of the gathered ones, so those have to reach the
        // device first.
        batch.flush();
        if (sublayer.model->preservesDepth()) {
            sublayer.model->displayIfNeeded();
            if (sublayer.values().isHidden())
                continue;
            std::vector<Plane> planes;
            // The container takes its turn among its siblings by z position, and its planes are
            // then sorted among themselves. They do not mix with the siblings' depths.
            collectPlanes(sublayer, matrix, planes);
            drawPlanesByDepth(std::move(planes), painter, toDevice, clip);
        } else {
            drawLayerTree(sublayer, painter, matrix.planeTransform() * toDevice, clip);
        }
    }
    // Draws the run of pictures left over when the last sublayers were all batched.
    batch.flush();
}

// Background, contents, own drawing, sublayers and border, clipped to the bounds if asked.
void drawLayerBody(const Shown &shown, QPainter &painter, const QTransform &toDevice, Clip clip)
{
    // The clip is a copy: narrowing it below affects this layer and its sublayers, not its
    // siblings.
    const Layer &layer = shown.values();
    const QPainterPath boundsPath = roundedBounds(layer.bounds(), layer.cornerRadius());
    painter.save();
    painter.setTransform(toDevice);
    if (layer.masksToBounds()) {
        const QRectF onDevice = toDevice.mapRect(layer.bounds());
        // A clip on whole pixels can stay exact, which keeps the fast image path open for the
        // sublayers. Bounds of 10 by 10 moved by 5.5 have edges between pixels, so toRect differs
        // and the clip becomes a path.
        const bool pixelAligned = toDevice.type() <= QTransform::TxScale && layer.cornerRadius() <= 0
                                  && onDevice.toRect() == onDevice;
        if (pixelAligned) {
            painter.setClipRect(layer.bounds(), Qt::IntersectClip);
            clip.rect &= onDevice.toRect();
        } else {
            painter.setClipPath(boundsPath, Qt::IntersectClip);
            // The rectangle is now just an outer bound of the clip path, so it may skip work but
            // no longer stands for the clip itself.
            clip.rect &= projectedBoundingRect(layer.bounds(), toDevice, clip.rect);
            clip.exact = false;
        }
    }
    // A depth-preserving layer shows its sublayers but no background, contents, own drawing or
    // border.
    const bool flat = !shown.model->preservesDepth();
    if (flat) {
        if (layer.backgroundColor().isValid() && layer.backgroundColor().alpha() > 0)
            painter.fillPath(boundsPath, layer.backgroundColor());
        drawContents(painter, clip, layer, *shown.model);
        // Drawn over the contents, with the painter in bounds coordinates and using the animated
        // values. The cast is needed because drawInContext is not const.
        if (layer.drawsDirectly())
            const_cast<Layer &>(layer).drawInContext(painter);
    }
    // With nothing left to draw on, the whole subtree is skipped, including its displayIfNeeded
    // calls.
    if (!clip.rect.isEmpty())
        drawSublayers(shown, painter, toDevice, clip);
    if (flat && layer.borderWidth() > 0 && layer.borderColor().isValid()) {
        // Set again because drawInContext was given the painter and may have left another
        // transform.
        painter.setTransform(toDevice);
        // A stroke is centred on its path, so the path is inset by half the width to keep the
        // border inside the bounds. A width of 4 puts the path 2 inside and covers 0 to 4; a
        // corner radius of 10 becomes 8, so the outer edge still has 10.
        const double half = layer.borderWidth() / 2;
        const QPainterPath border = roundedBounds(layer.bounds().adjusted(half, half, -half, -half),
                                                  std::max(0.0, layer.cornerRadius() - half));
        painter.strokePath(border, QPen(layer.borderColor(), layer.borderWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    painter.restore();
}

// Expects a painter without a transform, as region and layerImage are in device pixels. The
// silhouette is the shadow path or else the layer image's alpha; it is tinted, blurred and drawn
// at the offset.
void drawShadow(QPainter &painter, const Layer &layer, const QImage &layerImage, const QRect &region,
                const QTransform &toDevice)
{
    const QPointF anchor(layer.bounds().x() + layer.anchorPoint().x() * layer.bounds().width(),
                         layer.bounds().y() + layer.anchorPoint().y() * layer.bounds().height());
    // The difference of two mapped points cancels the translation and leaves the offset as it
    // appears on the device at the anchor point.
    const QPointF offset = toDevice.map(anchor + QPointF(layer.shadowOffset().width(), layer.shadowOffset().height()))
                           - toDevice.map(anchor);
    // The blur grows with the layer's scale on screen near its anchor point.
    const QPointF unitX = toDevice.map(anchor + QPointF(1, 0)) - toDevice.map(anchor);
    const QPointF unitY = toDevice.map(anchor + QPointF(0, 1)) - toDevice.map(anchor);
    // The root of the area that a unit square covers on the device. At twofold scale the vectors
    // are (2, 0) and (0, 2), the area is 4 and the scale 2; a shadow radius of 5 then gives a
    // sigma of 10 and a margin of 31.
    const double scale = std::sqrt(std::abs(unitX.x() * unitY.y() - unitX.y() * unitY.x()));
    const double sigma = layer.shadowRadius() * scale;
    const int margin = int(std::ceil(3 * sigma)) + 1;

    QImage shadow(region.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter shadowPainter(&shadow);
    if (const auto path = layer.shadowPath()) {
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        // The path is in bounds coordinates. The added shift puts the region's corner at (margin,
        // margin), where the layer image would go as well.
        shadowPainter.setTransform(toDevice * QTransform::fromTranslate(margin - region.x(), margin - region.y()));
        shadowPainter.fillPath(*path, Qt::black);
        shadowPainter.resetTransform();
    } else {
        shadowPainter.drawImage(margin, margin, layerImage);
    }
    // SourceIn keeps the silhouette's alpha and replaces its colour, so the fill tints the shape
    // and leaves the rest transparent.
    shadowPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QColor colour = layer.shadowColor();
    shadowPainter.fillRect(shadow.rect(), colour);
    // The painter has to let go of the image before blurShadow changes its pixels.
    shadowPainter.end();
    blurShadow(shadow, sigma);
    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(layer.shadowOpacity(), 0.0, 1.0));
    // Moving back by the margin puts the silhouette over the region again before the offset is
    // added.
    painter.drawImage(QPointF(region.x() - margin, region.y() - margin) + offset, shadow);
    painter.restore();
}

// Expects toDevice to include the layer's placement already. The painter's opacity is the one
// inherited from above, and it is back at that value on return.
void drawLayerTree(const Shown &shown, QPainter &painter, const QTransform &toDevice, const Clip &clip)
{
    Layer &model = *shown.model;
    model.displayIfNeeded();
    const Layer &layer = shown.values();
    if (layer.isHidden() || layer.opacity() <= 0)
        return;
    const bool hasShadow = layer.shadowOpacity() > 0 && layer.shadowColor().isValid() && layer.shadowColor().alpha() > 0;
    const bool blurred = layer.blurRadius() > 0;
    // Sublayers that overlap must be merged before fading: two opaque ones drawn separately at 0.5
    // would cover 0.75 where they overlap. Without sublayers the opacity goes straight to the
    // painter.
    const bool group = layer.mask() || hasShadow || blurred || (layer.opacity() < 1 && !model.sublayers().empty());
    if (!group) {
        const double saved = painter.opacity();
        painter.setOpacity(saved * layer.opacity());
        drawLayerBody(shown, painter, toDevice, clip);
        painter.setOpacity(saved);
        return;
    }
    // Sublayers may reach outside the bounds, so the group needs the whole clip unless the layer
    // masks them.
    QRect region = clip.rect;
    if (layer.masksToBounds())
        region &= projectedBoundingRect(layer.bounds(), toDevice, clip.rect);
    if (region.isEmpty())
        return;
    // Added last, it turns device pixels into pixels of the group image: with a region at (300,
    // 200), the device point (310, 205) becomes (10, 5).
    const QTransform shift = QTransform::fromTranslate(-region.x(), -region.y());
    // The new image has no clip of its own, so drawing inside a group may use the image warp even
    // where the outer clip was not exact.
    const Clip localClip{QRect(QPoint(0, 0), region.size()), true};
    QImage image(region.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // Lives in its own block so that it has finished with the image before the blur and the
        // final drawing use it.
        QPainter groupPainter(&image);
        groupPainter.setRenderHints(painter.renderHints());
        // The body is painted without the layer's own opacity, which is applied once to the
        // finished image below.
        drawLayerBody(shown, groupPainter, toDevice * shift, localClip);
        if (const auto mask = layer.mask()) {
            QImage maskImage(region.size(), QImage::Format_ARGB32_Premultiplied);
            maskImage.fill(Qt::transparent);
            QPainter maskPainter(&maskImage);
            maskPainter.setRenderHints(painter.renderHints());
            const Shown shownMask = shownLayer(*mask);
            // The mask is placed in the layer's bounds coordinates like a sublayer, but without
            // the sublayer transform. It goes through the full drawing and may have sublayers or a
            // mask itself.
            drawLayerTree(shownMask, maskPainter,
                          layerGeometry::placementMatrix(shownMask.values()).planeTransform() * toDevice * shift, localClip);
            maskPainter.end();
            groupPainter.resetTransform();
            // DestinationIn multiplies the group by the mask's alpha; the mask's colours do not
            // matter. The mask image covers the whole region, so what lies outside the mask is
            // erased.
            groupPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            groupPainter.drawImage(0, 0, maskImage);
        }
    }
    if (blurred) {
        // The radius is in the layer's units; the group image is in device pixels.
        const double deviceScale = std::sqrt(std::abs(toDevice.determinant()));
        // Done after masking, so the mask's edge is softened too, and before the shadow, which
        // takes its shape from the blurred image.
        blurShadow(image, layer.blurRadius() * deviceScale);
    }
    painter.save();
    // The group image already holds device pixels; the caller's transform would apply twice.
    painter.resetTransform();
    if (hasShadow)
        drawShadow(painter, layer, image, region, toDevice);
    painter.setOpacity(painter.opacity() * layer.opacity());
    painter.drawImage(region.topLeft(), image);
    painter.restore();
}

}  // namespace

// The painter's transform at the call maps the layer's bounds coordinates to the device. The
// position and transform of the layer passed in are not applied, while those of its sublayers are.
// Layout runs first, so that the presentation copies are taken from settled geometry.
void LayerRenderer::render(Layer &layer, QPainter &painter)
{
    layer.layoutIfNeeded();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Clip clip{QRect(0, 0, painter.device()->width(), painter.device()->height()), true};
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        // With several rectangles or any transform the clip counts as inexact, and pictures go
        // through QPainter, which applies the real clip.
        clip.exact = painter.worldTransform().isIdentity() && region.rectCount() == 1;
        // The painter reports its clip in logical coordinates, so it is mapped to the device and
        // rounded outwards.
        clip.rect &= painter.worldTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    Shown shown = shownLayer(layer);
    drawLayerTree(shown, painter, painter.worldTransform(), clip);
    painter.restore();
}

// The size is rounded up so that no part of the bounds is cut off: a width of 10.5 at scale 1
// gives 11 pixels. Empty bounds or a scale of 0 give a null image.
QImage LayerRenderer::renderToImage(Layer &layer, double scale)
{
    const QRectF bounds = layer.bounds();
    const QSize size(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Comes after the scale, so it counts in layer units and puts the bounds' top left corner on
    // pixel (0, 0) even when the bounds do not start at the origin.
    painter.translate(-bounds.topLeft());
    render(layer, painter);
    return image;
}

}  // namespace platform::animation
