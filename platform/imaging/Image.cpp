#include "platform/imaging/Image.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/ProcessorRead.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/RegionPainterNode.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/RowBands.h"
#include "platform/imaging/TextureSide.h"
#include "platform/imaging/WorkingColour.h"

#include <cmath>

namespace platform::imaging {

namespace {

// Bitmaps are kept in one of the three layouts the renderer uploads directly.
QImage uploadable(const QImage &bitmap)
{
    switch (bitmap.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return bitmap;
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBX32FPx4:
        return bitmap.convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied);
    default:
        return bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
    }
}

// The pixels a layer of the extent may draw: those it touches, by their centres.
QRectF drawnBounds(const QRectF &rect)
{
    return extent::outset(rect, 0.5, 0.5);
}

// Where a read between `low` and `high` (working space) falls once held within the texel centres
// nearest those edges, as the device holds a read of a clamped or repeated texture.
float heldWithin(float at, double low, double high)
{
    return std::clamp(at, float(low) + 0.5f, std::max(float(low) + 0.5f, float(high) - 0.5f));
}

// The region's pixels of a node the device reads through (see ProcessorRead), each read at its
// centre as the device's copy of it reads it.
bool readThrough(ProcessorEvaluation &evaluation, const ImageNode &node, const QRect &region, float *out)
{
    const std::optional<ProcessorEvaluation::Read> read = evaluation.read(ProcessorRead::ofStep(node, region));
    if (!read)
        return false;
    // A row at a time over every core, each read as a run of points along it.
    RowBands::run(region.height(), [&](int first, int end) {
        for (int row = first; row < end; ++row)
            read->sampler.sampleRun(float(region.left()) + 0.5f, float(region.top() + row) + 0.5f, 1.0f, 0.0f,
                                    region.width(), out + qsizetype(row) * region.width() * 4);
    });
    return true;
}

class BitmapNode final : public ImageNode {
public:
    explicit BitmapNode(const QImage &bitmap)
        : ImageNode(QRectF(0, 0, bitmap.width(), bitmap.height())), m_bitmap(bitmap) {}

    Source render(Renderer &renderer, const QRect &region) const override
    {
        return renderer.bitmapSource(m_bitmap, pictureRows(region, m_bitmap.size()));
    }

    bool readsThrough(const QRect &, ProcessorReadStep &step) const override
    {
        // Uploaded as stored: the device filters the encoded texels and decodes what it read.
        if (m_bitmap.format() != QImage::Format_ARGB32_Premultiplied)
            return false;
        step.picture = m_bitmap;
        step.toInput = QTransform(1, 0, 0, -1, 0, m_bitmap.height());
        return true;
    }

    bool addLayers(ProcessorScene &scene) const override
    {
        ProcessorScene::Layer layer;
        layer.picture = m_bitmap;
        layer.toPicture = QTransform(1, 0, 0, -1, 0, m_bitmap.height());
        layer.bounds = drawnBounds(extent());
        scene.add(std::move(layer));
        return true;
    }

private:
    QImage m_bitmap;
};

class ColourNode final : public ImageNode {
public:
    explicit ColourNode(const QColor &colour) : ImageNode(extent::infinite()), m_colour(colour::working(colour)) {}

    Source render(Renderer &renderer, const QRect &) const override { return renderer.constant(m_colour); }

    bool addLayers(ProcessorScene &scene) const override
    {
        ProcessorScene::Layer layer;
        layer.colour = m_colour;
        layer.bounds = extent::infinite();
        scene.add(std::move(layer));
        return true;
    }

private:
    QVector4D m_colour;
};

class TransformNode final : public ImageNode {
public:
    TransformNode(const Image &input, const QTransform &transform)
        : ImageNode(extent::transformed(input.extent(), transform)), m_input(input), m_transform(transform),
          m_inverse(transform.inverted()) {}

    Source render(Renderer &renderer, const QRect &region) const override
    {
        const QRect needed = extent::integral(extent::outset(m_inverse.mapRect(QRectF(region)), 1, 1));
        Source source = renderer.render(m_input.node(), needed);
        if (source.crop) {
            // A crop turned by the transform is no longer a rectangle: copy it out first.
            if (m_transform.type() <= QTransform::TxScale)
                source.crop = m_transform.mapRect(*source.crop);
            else
                source = renderer.materialise(source, needed);
        }
        source.toTexel = m_inverse * source.toTexel;
        return source;
    }

    bool evaluable(ProcessorEvaluation &evaluation) const override { return evaluation.evaluable(*m_input.node()); }
    bool writesEveryValue() const override { return true; }

    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        return readThrough(evaluation, *this, region, out);
    }

    bool readsThrough(const QRect &region, ProcessorReadStep &step) const override
    {
        // The pixels around every point the region reads, read between them as the device's
        // linear reads do.
        step.input = m_input.node();
        step.inputRegion = extent::integral(extent::outset(m_inverse.mapRect(QRectF(region)), 1, 1));
        step.toInput = m_inverse;
        return true;
    }

    const Image &input() const { return m_input; }
    const QTransform &transform() const { return m_transform; }

    bool addLayers(ProcessorScene &scene) const override
    {
        // Only a single picture is read through the map: the device would map a composite's
        // drawn pixels, not each layer on its own.
        std::optional<ProcessorScene> input = ProcessorScene::of(*m_input.node());
        return input && input->layers().size() == 1 && input->transform(m_transform) && scene.add(*input);
    }

private:
    Image m_input;
    QTransform m_transform;
    QTransform m_inverse;
};

// Folds a clamp, a repetition or a crop into the source's clip when its texels line up with
// working space, and otherwise copies the region first.
Source limitedTo(Renderer &renderer, Source source, const QRect &region, const QRectF &rect, Source::Wrap wrap)
{
    if (source.wrap != Source::Wrap::Transparent || !source.isAxisAligned() || source.crop)
        source = renderer.materialise(source, region);
    source.clip = source.clip.intersected(source.toTexel.mapRect(rect));
    source.wrap = wrap;
    if (source.clip.isEmpty())
        return renderer.transparent();
    return source;
}

class CropNode final : public ImageNode {
public:
    CropNode(const Image &input, const QRectF &rect)
        : ImageNode(extent::intersected(input.extent(), rect)), m_input(input), m_rect(rect) {}

    Source render(Renderer &renderer, const QRect &region) const override
    {
        Source source = renderer.render(m_input.node(), region);
        // The clip cuts along texels and fades over half a texel there: the pixel's edge only for
        // texels no larger than pixels. A magnified source is cut in working space instead.
        const bool aligned = source.wrap == Source::Wrap::Transparent && source.isAxisAligned() && !source.crop
                             && std::abs(source.toTexel.m11()) >= 1 && std::abs(source.toTexel.m22()) >= 1;
        // Constant colours have no texels to cut along: they are copied over the region first.
        if (aligned || !source.toTexel.isInvertible())
            return limitedTo(renderer, source, region, m_rect, Source::Wrap::Transparent);
        // Turned, clamped or repeated sources keep their reads and drop what lies outside.
        source.crop = source.crop ? source.crop->intersected(m_rect) : m_rect;
        return source;
    }

    bool evaluable(ProcessorEvaluation &evaluation) const override { return evaluation.evaluable(*m_input.node()); }
    bool writesEveryValue() const override { return true; }

    bool readsThrough(const QRect &region, ProcessorReadStep &step) const override
    {
        // As the device: what it cuts along texels it copies first.
        if (ProcessorRead::of(m_input.node(), region).cutsAlongTexels())
            return false;
        step.input = m_input.node();
        step.inputRegion = region;
        step.crop = m_rect;
        return true;
    }

    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        ProcessorReadStep step;
        if (readsThrough(region, step))
            return readThrough(evaluation, *this, region, out);
        // With the pixels around the region, which a read held within the rectangle blends in.
        const std::optional<ProcessorEvaluation::Pixels> input = evaluation.pixels(m_input.node(), region.adjusted(-1, -1, 1, 1));
        if (!input)
            return false;
        if (extent::isInfinite(m_rect)) {
            input->copyInto(region, out);
            return true;
        }
        // As the device cuts along texels: a pixel whose centre lies within half a pixel of an
        // edge is the part of it inside, read as far in as the edge's texel centres.
        const auto inside = [](float centre, double low, double high) {
            return std::clamp(std::min(centre - float(low), float(high) - centre) + 0.5f, 0.0f, 1.0f);
        };
        const ProcessorSampler read = input->sampler();
        const auto cut = [&](float x, float y) {
            const float coverage = inside(x, m_rect.left(), m_rect.right()) * inside(y, m_rect.top(), m_rect.bottom());
            if (coverage <= 0.0f)
                return QVector4D();
            return coverage * read.sample(heldWithin(x, m_rect.left(), m_rect.right()), heldWithin(y, m_rect.top(), m_rect.bottom()));
        };
        // Pixels wholly inside are the input's own: copied straight, a run of a row at a time.
        const auto whole = [&](int pixel, double low, double high) {
            const float centre = float(pixel) + 0.5f;
            return inside(centre, low, high) >= 1.0f && heldWithin(centre, low, high) == centre;
        };
        QRect straight = region.intersected(input->rect);
        while (!straight.isEmpty() && !whole(straight.left(), m_rect.left(), m_rect.right()))
            straight.setLeft(straight.left() + 1);
        while (!straight.isEmpty() && !whole(straight.right(), m_rect.left(), m_rect.right()))
            straight.setRight(straight.right() - 1);
        RowBands::run(region.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                const int y = region.top() + row;
                float *line = out + qsizetype(row) * region.width() * 4;
                const bool copied = input->values && y >= straight.top() && y <= straight.bottom() && !straight.isEmpty()
                                    && whole(y, m_rect.top(), m_rect.bottom());
                for (int column = 0; column < region.width(); ++column) {
                    const int x = region.left() + column;
                    if (copied && x == straight.left()) {
                        const float *from = input->at(x, y);
                        std::copy(from, from + std::ptrdiff_t(straight.width()) * 4, line + column * 4);
                        column += straight.width() - 1;
                        continue;
                    }
                    const QVector4D c = cut(float(x) + 0.5f, float(y) + 0.5f);
                    float *pixel = line + column * 4;
                    pixel[0] = c.x();
                    pixel[1] = c.y();
                    pixel[2] = c.z();
                    pixel[3] = c.w();
                }
            }
        });
        return true;
    }

    bool addLayers(ProcessorScene &scene) const override
    {
        // Endless: nothing is cut.
        if (extent::isInfinite(m_rect))
            return m_input.node()->addLayers(scene);
        // The device cuts a colour or a texture's pixels partly at a fractional edge; an edge a
        // hair from whole pixels (a turned offset's rounding) cuts less than a level.
        const auto whole = [](double edge) { return std::abs(edge - std::round(edge)) <= 1.0 / 1024; };
        if (!whole(m_rect.left()) || !whole(m_rect.right()) || !whole(m_rect.top()) || !whole(m_rect.bottom()))
            return false;
        std::optional<ProcessorScene> input = ProcessorScene::of(*m_input.node());
        return input && input->crop(m_rect) && scene.add(*input);
    }

private:
    Image m_input;
    QRectF m_rect;
};

// The region of a finite extent that holds the points of the region pulled into it.
QRect pulledInto(const QRect &region, const QRectF &extent)
{
    // Each side pulled onto the extent on its own: a region beyond one pair of edges still
    // spans the other axis, and reads the texel row or column along that edge.
    const double left = std::clamp<double>(region.left(), extent.left(), extent.right());
    const double right = std::clamp<double>(region.left() + region.width(), extent.left(), extent.right());
    const double bottom = std::clamp<double>(region.top(), extent.top(), extent.bottom());
    const double top = std::clamp<double>(region.top() + region.height(), extent.top(), extent.bottom());
    return extent::integral(extent::intersected(QRectF(left - 1, bottom - 1, right - left + 2, top - bottom + 2), extent));
}

class ClampNode final : public ImageNode {
public:
    explicit ClampNode(const Image &input) : ImageNode(extent::infinite()), m_input(input) {}

    Source render(Renderer &renderer, const QRect &region) const override
    {
        const QRectF inputExtent = m_input.extent();
        const QRect needed = pulledInto(region, inputExtent);
        return limitedTo(renderer, renderer.render(m_input.node(), needed), needed, inputExtent, Source::Wrap::Clamp);
    }

    bool evaluable(ProcessorEvaluation &evaluation) const override { return evaluation.evaluable(*m_input.node()); }
    bool writesEveryValue() const override { return true; }

    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        return readThrough(evaluation, *this, region, out);
    }

    bool readsThrough(const QRect &region, ProcessorReadStep &step) const override
    {
        step.input = m_input.node();
        step.inputRegion = pulledInto(region, m_input.extent());
        step.edges = ProcessorSampler::Edges::Clamped;
        return true;
    }

    bool addLayers(ProcessorScene &scene) const override
    {
        // The device repeats the edge texels of a picture read straight, moved or scaled; what
        // else it copies first, and repeats the copy's pixels.
        const std::optional<ProcessorScene> input = ProcessorScene::of(*m_input.node());
        if (!input || input->layers().size() != 1)
            return false;
        ProcessorScene::Layer layer = input->layers().front();
        if (layer.picture.isNull() || layer.crop || layer.silhouette || layer.toPicture.type() > QTransform::TxScale)
            return false;
        layer.edgesRepeated = true;
        layer.bounds = extent::infinite();
        ProcessorScene clamped(input->blending());
        clamped.add(std::move(layer));
        return scene.add(clamped);
    }

private:
    Image m_input;
};

class TileNode final : public ImageNode {
public:
    explicit TileNode(const Image &input) : ImageNode(extent::infinite()), m_input(input) {}

    Source render(Renderer &renderer, const QRect &) const override
    {
        const QRectF inputExtent = m_input.extent();
        const QRect whole = extent::integral(inputExtent);
        return limitedTo(renderer, renderer.render(m_input.node(), whole), whole, inputExtent, Source::Wrap::Repeat);
    }

    bool evaluable(ProcessorEvaluation &evaluation) const override { return evaluation.evaluable(*m_input.node()); }
    bool writesEveryValue() const override { return true; }

    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        return readThrough(evaluation, *this, region, out);
    }

    bool readsThrough(const QRect &, ProcessorReadStep &step) const override
    {
        // The whole extent, which the device repeats as a texture: each point moved into the
        // extent, then held within its texel centres.
        step.input = m_input.node();
        step.inputRegion = extent::integral(m_input.extent());
        step.edges = ProcessorSampler::Edges::Repeated;
        return true;
    }

private:
    Image m_input;
};

// Source over, drawn in place: the background's pixels over the region, then the top blended
// onto them only where the top has pixels, so a small layer over a large canvas costs little.
// A run of composites one upon another that nothing else holds is drawn as one: its layers
// go onto the bottom background in as few passes as pay.
class CompositeNode final : public ImageNode {
public:
    CompositeNode(const Image &top, const Image &background)
        : ImageNode(extent::united(top.extent(), background.extent())), m_top(top), m_background(background) {}

    Source render(Renderer &renderer, const QRect &region) const override
    {
        const std::vector<const CompositeNode *> run = composites();
        Source target = renderer.render(run.back()->m_background.node(), region);
        if (!target.texture)
            return {};
        std::vector<Renderer::Layer> layers;
        bool started = false;
        auto drawLayers = [&](bool last) {
            // 8-bit: pixels of an 8-bit bitmap with 8-bit layers drawn over them in one pass,
            // blended in linear light into an sRGB texture, are rounded once, as the finished
            // image is; each further pass would round them again, so anything else is float.
            bool eightBit = !started && last && Renderer::isEightBitBitmap(target)
                            && renderer.passesOver(region, layers) == 1;
            for (const Renderer::Layer &layer : layers)
                eightBit = eightBit && Renderer::isEightBit(layer.source);
            target = renderer.drawnOver(std::move(target), region, layers, eightBit ? GLenum(GL_SRGB8_ALPHA8) : GLenum(GL_RGBA16F));
            started = true;
            layers.clear();
        };
        for (auto node = run.rbegin(); node != run.rend(); ++node) {
            const Image &top = (*node)->m_top;
            const QRect area = extent::integral(extent::intersected(QRectF(region), top.extent()));
            if (area.isEmpty())
                continue;
            Source source = renderer.render(top.node(), area.adjusted(-1, -1, 1, 1));
            // A top that failed to render fails the whole composite, not just its own area.
            if (!source.texture)
                return {};
            layers.push_back({std::move(source), area});
            if (int(layers.size()) == renderer.layersPerPass())
                drawLayers(false);
        }
        // Without a layer over the region the background serves as it is.
        if (!layers.empty())
            drawLayers(true);
        return target;
    }

    bool addLayers(ProcessorScene &scene) const override
    {
        return m_background.node()->addLayers(scene) && m_top.node()->addLayers(scene);
    }

    bool evaluable(ProcessorEvaluation &evaluation) const override
    {
        return evaluation.evaluable(*m_top.node()) && evaluation.evaluable(*m_background.node());
    }

    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        const std::vector<const CompositeNode *> run = composites();
        const std::optional<ProcessorEvaluation::Pixels> bottom = evaluation.pixels(run.back()->m_background.node(), region);
        if (!bottom)
            return false;
        bottom->copyInto(region, out);
        for (auto node = run.rbegin(); node != run.rend(); ++node) {
            const Image &top = (*node)->m_top;
            const QRect area = extent::integral(extent::intersected(QRectF(region), top.extent())).intersected(region);
            if (area.isEmpty())
                continue;
            const std::optional<ProcessorEvaluation::Pixels> layer = evaluation.pixels(top.node(), area);
            if (!layer)
                return false;
            const QRect drawn = layer->rect.intersected(area);
            if (drawn.isEmpty())
                continue;
            RowBands::run(drawn.height(), [&](int first, int end) {
                for (int y = drawn.top() + first; y < drawn.top() + end; ++y) {
                    const float *c = layer->at(drawn.left(), y);
                    float *below = out + (qsizetype(y - region.top()) * region.width() + (drawn.left() - region.left())) * 4;
                    for (int column = 0; column < drawn.width(); ++column, c += 4, below += 4) {
                        const float rest = 1.0f - c[3];
                        for (int channel = 0; channel < 4; ++channel)
                            below[channel] = c[channel] + below[channel] * rest;
                    }
                }
            });
        }
        return true;
    }

private:
    // This composite and those it lies upon that nothing else holds, from the top down.
    std::vector<const CompositeNode *> composites() const
    {
        std::vector<const CompositeNode *> run{this};
        for (;;) {
            const std::shared_ptr<const ImageNode> &below = run.back()->m_background.node();
            const auto *next = dynamic_cast<const CompositeNode *>(below.get());
            if (!next || below.use_count() > 1)
                break;
            run.push_back(next);
        }
        return run;
    }

    Image m_top;
    Image m_background;
};

// An image that may also be drawn on the processor, as a scene of its own.
class SceneNode final : public ImageNode {
public:
    SceneNode(const Image &image, std::shared_ptr<const ProcessorScene> scene)
        : ImageNode(image.extent()), m_image(image), m_scene(std::move(scene)) {}

    Source render(Renderer &renderer, const QRect &region) const override
    {
        return renderer.render(m_image.node(), region);
    }

    bool addLayers(ProcessorScene &scene) const override { return scene.add(*m_scene); }

    bool evaluable(ProcessorEvaluation &evaluation) const override { return evaluation.evaluable(*m_image.node()); }

    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        const std::optional<ProcessorEvaluation::Pixels> image = evaluation.pixels(m_image.node(), region);
        if (image)
            image->copyInto(region, out);
        return bool(image);
    }

private:
    Image m_image;
    std::shared_ptr<const ProcessorScene> m_scene;
};

}  // namespace

Image Image::fromBitmap(const QImage &bitmap)
{
    if (bitmap.isNull())
        return {};
    const int side = fitsOneTexture(bitmap.size()) ? 0 : largestTextureSide();
    if (side <= 0)
        return Image(std::make_shared<BitmapNode>(uploadable(bitmap)));
    // The device reads a bitmap as one texture: one beyond its largest is kept at the largest
    // size the device takes, scaled up to stand where the whole would, and shown as any other.
    const QSize reducedSize = bitmap.size().scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QImage reduced = uploadable(uploadable(bitmap).scaled(reducedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Image(std::make_shared<BitmapNode>(reduced))
        .transformed(QTransform::fromScale(double(bitmap.width()) / reduced.width(),
                                           double(bitmap.height()) / reduced.height()));
}

Image Image::fromColour(const QColor &colour)
{
    return Image(std::make_shared<ColourNode>(colour));
}

Image Image::fromRegionPainter(const QRectF &extent, std::shared_ptr<RegionPainter> painter)
{
    if (!painter || extent::isInfinite(extent) || extent::isEmpty(extent))
        return {};
    return Image(std::make_shared<RegionPainterNode>(extent, std::move(painter)));
}

QRectF Image::extent() const
{
    return m_node ? m_node->extent() : QRectF();
}

Image Image::transformed(const QTransform &transform) const
{
    if (!m_node || transform.isIdentity())
        return *this;
    if (!transform.isInvertible() || transform.type() == QTransform::TxProject)
        return Image(std::make_shared<CropNode>(*this, QRectF())).withProperties(m_properties);
    if (extent::isInfinite(extent()) && dynamic_cast<const ColourNode *>(m_node.get()))
        return *this;
    // One map instead of two: what the input must deliver is asked once, by the whole map, so
    // that a picture kept smaller and scaled up is read only as far as the result needs it.
    if (const auto *earlier = dynamic_cast<const TransformNode *>(m_node.get()))
        return earlier->input().transformed(earlier->transform() * transform).withProperties(m_properties);
    return Image(std::make_shared<TransformNode>(*this, transform)).withProperties(m_properties);
}

Image Image::cropped(const QRectF &rect) const
{
    if (!m_node)
        return *this;
    return Image(std::make_shared<CropNode>(*this, rect)).withProperties(m_properties);
}

Image Image::clampedToExtent() const
{
    if (!m_node || extent::isInfinite(extent()))
        return *this;
    if (extent::isEmpty(extent()))
        return Image(std::make_shared<CropNode>(*this, QRectF()));
    return Image(std::make_shared<ClampNode>(*this)).withProperties(m_properties);
}

Image Image::tiled() const
{
    if (!m_node || extent::isInfinite(extent()))
        return *this;
    if (extent::isEmpty(extent()))
        return Image(std::make_shared<CropNode>(*this, QRectF()));
    return Image(std::make_shared<TileNode>(*this)).withProperties(m_properties);
}

Image Image::composited(const Image &background) const
{
    if (isNull() || background.isNull())
        return {};
    return Image(std::make_shared<CompositeNode>(*this, background)).withProperties(m_properties);
}

Image Image::withProcessorScene(std::shared_ptr<const ProcessorScene> scene) const
{
    if (!m_node || !scene)
        return *this;
    return Image(std::make_shared<SceneNode>(*this, std::move(scene))).withProperties(m_properties);
}

Image Image::withProcessorSceneOf(const Image &drawn, const std::function<bool(ProcessorScene &)> &change) const
{
    if (!ProcessorPath::inUse() || drawn.isNull())
        return *this;
    std::optional<ProcessorScene> scene = ProcessorScene::of(*drawn.node());
    if (!scene || !change(*scene))
        return *this;
    return withProcessorScene(std::make_shared<const ProcessorScene>(std::move(*scene)));
}

Image Image::withProperties(const QVariantMap &properties) const
{
    Image image = *this;
    image.m_properties = properties;
    return image;
}

}  // namespace platform::imaging
