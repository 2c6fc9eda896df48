#include "platform/animation/Layer.h"

#include "platform/animation/AnimatedValues.h"
#include "platform/animation/AnimationScheduler.h"
#include "platform/animation/BasicAnimation.h"
#include "platform/animation/LayerDelegate.h"
#include "platform/animation/LayerGeometry.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Clock.h"
#include "platform/imaging/Context.h"

#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::animation {

const QString Layer::orderInActionKey = QStringLiteral("onOrderIn");
const QString Layer::orderOutActionKey = QStringLiteral("onOrderOut");
const QString Layer::layoutActionKey = QStringLiteral("onLayout");

namespace {

const QStringList &animatableKeys()
{
    static const QStringList keys = {
        "bounds", "position", "zPosition", "anchorPoint", "anchorPointZ", "transform",
        "sublayerTransform", "opacity", "backgroundColor", "borderColor", "borderWidth",
        "cornerRadius", "shadowColor", "shadowOpacity", "shadowOffset", "shadowRadius",
        "shadowPath", "contents", "contentsRect", "contentsCenter"};
    return keys;
}

// Contents are kept in the formats the renderer draws straight into its target (other formats
// would be converted on every frame).
QImage drawableImage(const QImage &image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QVariant optionalPath(const std::optional<QPainterPath> &path)
{
    return path ? QVariant::fromValue(*path) : QVariant();
}

// Shares out a change of length among the flexible parts in proportion to their lengths
// (equally when they are all zero).
void distribute(double delta, std::initializer_list<std::pair<bool, double *>> parts)
{
    double total = 0;
    int count = 0;
    for (const auto &[flexible, length] : parts)
        if (flexible) {
            total += *length;
            ++count;
        }
    if (count == 0)
        return;
    for (const auto &[flexible, length] : parts)
        if (flexible)
            *length += total > 0 ? delta * *length / total : delta / count;
}

}  // namespace

Layer::Layer() = default;

Layer::Layer(const Layer &other)
    : m_bounds(other.m_bounds), m_position(other.m_position), m_zPosition(other.m_zPosition),
      m_anchorPoint(other.m_anchorPoint), m_anchorPointZ(other.m_anchorPointZ),
      m_transform(other.m_transform), m_sublayerTransform(other.m_sublayerTransform),
      m_autoresizingMask(other.m_autoresizingMask), m_hidden(other.m_hidden),
      m_opacity(other.m_opacity), m_backgroundColor(other.m_backgroundColor),
      m_borderColor(other.m_borderColor), m_borderWidth(other.m_borderWidth),
      m_cornerRadius(other.m_cornerRadius), m_masksToBounds(other.m_masksToBounds),
      m_mask(other.m_mask), m_shadowColor(other.m_shadowColor),
      m_shadowOpacity(other.m_shadowOpacity), m_shadowOffset(other.m_shadowOffset),
      m_shadowRadius(other.m_shadowRadius), m_blurRadius(other.m_blurRadius), m_shadowPath(other.m_shadowPath),
      m_contents(other.m_contents), m_contentsImage(other.m_contentsImage), m_contentsGravity(other.m_contentsGravity),
      m_contentsRect(other.m_contentsRect), m_contentsCenter(other.m_contentsCenter),
      m_contentsScale(other.m_contentsScale), m_name(other.m_name),
      m_needsDisplayOnBoundsChange(other.m_needsDisplayOnBoundsChange)
{
}

Layer::~Layer()
{
    AnimationScheduler::shared().layerWillGoAway(this);
    for (auto &sublayer : m_sublayers)
        sublayer->m_superlayer = nullptr;
    // Dropping the tickets lets waiting transactions complete.
    auto animations = std::move(m_animations);
    animations.clear();
}

// Properties -----------------------------------------------------------------------------------

void Layer::setBounds(const QRectF &bounds) { changeValue("bounds", bounds); }
void Layer::setPosition(const QPointF &position) { changeValue("position", position); }
void Layer::setZPosition(double z) { changeValue("zPosition", z); }
void Layer::setAnchorPoint(const QPointF &anchor) { changeValue("anchorPoint", anchor); }
void Layer::setAnchorPointZ(double z) { changeValue("anchorPointZ", z); }
void Layer::setTransform(const Transform3D &transform) { changeValue("transform", QVariant::fromValue(transform)); }
void Layer::setSublayerTransform(const Transform3D &transform) { changeValue("sublayerTransform", QVariant::fromValue(transform)); }
void Layer::setHidden(bool hidden) { changeValue("hidden", hidden); }
void Layer::setOpacity(double opacity) { changeValue("opacity", opacity); }
void Layer::setBackgroundColor(const QColor &colour) { changeValue("backgroundColor", colour); }
void Layer::setBorderColor(const QColor &colour) { changeValue("borderColor", colour); }
void Layer::setBorderWidth(double width) { changeValue("borderWidth", width); }
void Layer::setCornerRadius(double radius) { changeValue("cornerRadius", radius); }
void Layer::setMasksToBounds(bool masks) { changeValue("masksToBounds", masks); }
void Layer::setBlurRadius(double radius) { changeValue("blurRadius", std::max(radius, 0.0)); }
void Layer::setShadowColor(const QColor &colour) { changeValue("shadowColor", colour); }
void Layer::setShadowOpacity(double opacity) { changeValue("shadowOpacity", opacity); }
void Layer::setShadowOffset(const QSizeF &offset) { changeValue("shadowOffset", offset); }
void Layer::setShadowRadius(double radius) { changeValue("shadowRadius", radius); }
void Layer::setShadowPath(const std::optional<QPainterPath> &path) { changeValue("shadowPath", optionalPath(path)); }
void Layer::setContents(const QImage &image) { changeValue("contents", image); }
void Layer::setContentsImage(const imaging::Image &image) { changeValue("contents", QVariant::fromValue(image)); }

QImage Layer::contents() const
{
    if (m_contents.isNull() && !m_contentsImage.isNull())
        m_contents = imaging::Context().render(m_contentsImage, m_contentsImage.extent());
    return m_contents;
}
void Layer::setContentsGravity(ContentsGravity gravity) { changeValue("contentsGravity", int(gravity)); }
void Layer::setContentsRect(const QRectF &rect) { changeValue("contentsRect", rect); }
void Layer::setContentsCenter(const QRectF &rect) { changeValue("contentsCenter", rect); }
void Layer::setContentsScale(double scale) { changeValue("contentsScale", scale); }

void Layer::setMask(std::shared_ptr<Layer> mask)
{
    if (mask.get() == this) {
        qWarning("Warning: a layer cannot be its own mask");
        return;
    }
    m_mask = std::move(mask);
    AnimationScheduler::shared().setNeedsFrame();
}

QRectF Layer::frame() const
{
    return convertRectTo(m_bounds, m_superlayer);
}

void Layer::setFrame(const QRectF &frame)
{
    const QRectF normal = frame.normalized();
    setPosition({normal.x() + m_anchorPoint.x() * normal.width(),
                 normal.y() + m_anchorPoint.y() * normal.height()});
    setBounds(QRectF(m_bounds.topLeft(), normal.size()));
}

QVariant Layer::value(const QString &key) const
{
    if (key == u"bounds") return m_bounds;
    if (key == u"position") return m_position;
    if (key == u"zPosition") return m_zPosition;
    if (key == u"anchorPoint") return m_anchorPoint;
    if (key == u"anchorPointZ") return m_anchorPointZ;
    if (key == u"transform") return QVariant::fromValue(m_transform);
    if (key == u"sublayerTransform") return QVariant::fromValue(m_sublayerTransform);
    if (key == u"hidden") return m_hidden;
    if (key == u"opacity") return m_opacity;
    if (key == u"backgroundColor") return m_backgroundColor;
    if (key == u"borderColor") return m_borderColor;
    if (key == u"borderWidth") return m_borderWidth;
    if (key == u"cornerRadius") return m_cornerRadius;
    if (key == u"masksToBounds") return m_masksToBounds;
    if (key == u"shadowColor") return m_shadowColor;
    if (key == u"shadowOpacity") return m_shadowOpacity;
    if (key == u"shadowOffset") return m_shadowOffset;
    if (key == u"shadowRadius") return m_shadowRadius;
    if (key == u"blurRadius") return m_blurRadius;
    if (key == u"shadowPath") return optionalPath(m_shadowPath);
    if (key == u"contents")
        return m_contentsImage.isNull() ? QVariant(m_contents) : QVariant::fromValue(m_contentsImage);
    if (key == u"contentsGravity") return int(m_contentsGravity);
    if (key == u"contentsRect") return m_contentsRect;
    if (key == u"contentsCenter") return m_contentsCenter;
    if (key == u"contentsScale") return m_contentsScale;
    if (key == u"name") return m_name;
    qWarning("Warning: layer has no value for key %s", qPrintable(key));
    return {};
}

bool Layer::assignValue(const QString &key, const QVariant &value)
{
    if (key == u"bounds") m_bounds = value.toRectF();
    else if (key == u"position") m_position = value.toPointF();
    else if (key == u"zPosition") m_zPosition = value.toDouble();
    else if (key == u"anchorPoint") m_anchorPoint = value.toPointF();
    else if (key == u"anchorPointZ") m_anchorPointZ = value.toDouble();
    else if (key == u"transform") m_transform = value.value<Transform3D>();
    else if (key == u"sublayerTransform") m_sublayerTransform = value.value<Transform3D>();
    else if (key == u"hidden") m_hidden = value.toBool();
    else if (key == u"opacity") m_opacity = value.toDouble();
    else if (key == u"backgroundColor") m_backgroundColor = value.value<QColor>();
    else if (key == u"borderColor") m_borderColor = value.value<QColor>();
    else if (key == u"borderWidth") m_borderWidth = value.toDouble();
    else if (key == u"cornerRadius") m_cornerRadius = value.toDouble();
    else if (key == u"masksToBounds") m_masksToBounds = value.toBool();
    else if (key == u"shadowColor") m_shadowColor = value.value<QColor>();
    else if (key == u"shadowOpacity") m_shadowOpacity = value.toDouble();
    else if (key == u"shadowOffset") m_shadowOffset = value.toSizeF();
    else if (key == u"shadowRadius") m_shadowRadius = value.toDouble();
    else if (key == u"blurRadius") m_blurRadius = value.toDouble();
    else if (key == u"shadowPath")
        m_shadowPath = value.isValid() ? std::optional(value.value<QPainterPath>()) : std::nullopt;
    else if (key == u"contents") {
        m_contentsDrawn = false;
        m_shownPicture.clear();
        if (value.metaType() == QMetaType::fromType<imaging::Image>()) {
            m_contentsImage = value.value<imaging::Image>();
            m_contents = QImage();
        } else {
            m_contentsImage = {};
            m_contents = drawableImage(value.value<QImage>());
        }
    }
    else if (key == u"contentsGravity") m_contentsGravity = ContentsGravity(value.toInt());
    else if (key == u"contentsRect") m_contentsRect = value.toRectF();
    else if (key == u"contentsCenter") m_contentsCenter = value.toRectF();
    else if (key == u"contentsScale") m_contentsScale = value.toDouble() > 0 ? value.toDouble() : 1.0;
    else if (key == u"name") m_name = value.toString();
    else return false;
    return true;
}

void Layer::setValue(const QString &key, const QVariant &value)
{
    changeValue(key, value);
}

void Layer::changeValue(const QString &key, const QVariant &newValue)
{
    // An unknown key is logged by value() and then refused by assignValue().
    const QVariant oldValue = value(key);
    if (oldValue == newValue)
        return;
    const QVariant shownBefore = hasAnimations() ? presentationValue(key) : oldValue;
    std::shared_ptr<Animation> action = actionForKey(key);
    if (!assignValue(key, newValue))
        return;
    didChangeValue(key, oldValue);
    if (auto basic = std::dynamic_pointer_cast<BasicAnimation>(action)) {
        if (!basic->fromValue().isValid() && !basic->toValue().isValid() && !basic->byValue().isValid())
            basic->setFromValue(shownBefore);
    }
    runAction(key, std::move(action));
}

void Layer::didChangeValue(const QString &key, const QVariant &oldValue)
{
    if (key == u"bounds") {
        const QSizeF oldSize = oldValue.toRectF().size();
        if (oldSize != m_bounds.size()) {
            if (m_needsDisplayOnBoundsChange)
                setNeedsDisplay();
            resizeSublayers(oldSize);
            setNeedsLayout();
        }
    }
    AnimationScheduler::shared().setNeedsFrame();
}

// Drawing ---------------------------------------------------------------------------------------

void Layer::setNeedsDisplay()
{
    m_needsDisplay = true;
    AnimationScheduler::shared().setNeedsFrame();
}

void Layer::displayIfNeeded()
{
    m_hasBeenDisplayed = true;
    if (!m_needsDisplay)
        return;
    m_needsDisplay = false;
    display();
}

void Layer::display()
{
    if (m_delegate && m_delegate->displayLayer(*this))
        return;
    const QSize pixels(int(std::ceil(m_bounds.width() * m_contentsScale)),
                       int(std::ceil(m_bounds.height() * m_contentsScale)));
    QImage image;
    if (!pixels.isEmpty()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(m_contentsScale, m_contentsScale);
        painter.translate(-m_bounds.topLeft());
        drawInContext(painter);
    }
    setDrawnContents(image);
}

void Layer::setDrawnContents(const QImage &image)
{
    // The layer's own drawing replaces its contents without an animation.
    m_contentsImage = {};
    m_contents = image;
    m_shownPicture.clear();
    m_contentsDrawn = true;
    AnimationScheduler::shared().setNeedsFrame();
}

void Layer::releaseDrawnContents()
{
    if (!m_contentsDrawn)
        return;
    m_contents = QImage();
    m_shownPicture.clear();
    m_contentsDrawn = false;
    m_needsDisplay = true;
}

void Layer::drawInContext(QPainter &painter)
{
    if (m_delegate)
        m_delegate->drawLayer(*this, painter);
}

void Layer::renderInContext(QPainter &painter)
{
    LayerRenderer::render(*this, painter);
}

// Tree ------------------------------------------------------------------------------------------

void Layer::attachSublayer(const std::shared_ptr<Layer> &layer, const std::function<std::size_t()> &index)
{
    if (!layer)
        return;
    if (layer.get() == this || isDescendantOf(layer.get())) {
        qWarning("Warning: a layer cannot become a sublayer of itself or of its own sublayers");
        return;
    }
    const std::shared_ptr<Layer> keep = layer;
    const bool moving = layer->m_superlayer != this;
    // Out of its old place first, so that the index counts the remaining sublayers.
    if (layer->m_superlayer == this)
        m_sublayers.erase(m_sublayers.begin() + std::ptrdiff_t(*indexOfSublayer(layer.get())));
    else if (layer->m_superlayer)
        layer->detachFromSuperlayer();
    const std::size_t at = std::min(index(), m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + std::ptrdiff_t(at), keep);
    keep->m_superlayer = this;
    if (moving)
        keep->runAction(orderInActionKey, keep->actionForKey(orderInActionKey));
    setNeedsLayout();
}

void Layer::detachFromSuperlayer()
{
    Layer *superlayer = m_superlayer;
    if (!superlayer)
        return;
    auto &siblings = superlayer->m_sublayers;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto &sibling) { return sibling.get() == this; });
    std::shared_ptr<Layer> keep;
    if (it != siblings.end()) {
        keep = *it;
        siblings.erase(it);
    }
    m_superlayer = nullptr;
    superlayer->setNeedsLayout();
}

void Layer::setSublayers(const std::vector<std::shared_ptr<Layer>> &sublayers)
{
    const auto keep = sublayers;
    while (!m_sublayers.empty())
        m_sublayers.back()->Layer::removeFromSuperlayer();
    for (const auto &layer : keep)
        attachSublayer(layer, [this] { return m_sublayers.size(); });
}

void Layer::addSublayer(const std::shared_ptr<Layer> &layer)
{
    attachSublayer(layer, [this] { return m_sublayers.size(); });
}

void Layer::insertSublayer(const std::shared_ptr<Layer> &layer, std::size_t index)
{
    attachSublayer(layer, [index] { return index; });
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer> &layer, const Layer *sibling)
{
    attachSublayer(layer, [this, sibling, &layer] {
        const auto index = sibling && sibling != layer.get() ? indexOfSublayer(sibling) : std::nullopt;
        return index ? *index + 1 : m_sublayers.size();
    });
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer> &layer, const Layer *sibling)
{
    attachSublayer(layer, [this, sibling, &layer] {
        const auto index = sibling && sibling != layer.get() ? indexOfSublayer(sibling) : std::nullopt;
        return index ? *index : std::size_t(0);
    });
}

void Layer::replaceSublayer(const Layer *oldLayer, const std::shared_ptr<Layer> &newLayer)
{
    const auto index = indexOfSublayer(oldLayer);
    if (!index) {
        qWarning("Warning: the layer to replace is not a sublayer");
        return;
    }
    if (newLayer.get() == oldLayer)
        return;
    const std::size_t at = *index;
    m_sublayers[at]->removeFromSuperlayer();
    attachSublayer(newLayer, [at] { return at; });
}

void Layer::removeFromSuperlayer()
{
    if (!m_superlayer)
        return;
    // The superlayer may hold the last reference.
    const auto keep = m_superlayer->m_sublayers[*m_superlayer->indexOfSublayer(this)];
    detachFromSuperlayer();
    runAction(orderOutActionKey, actionForKey(orderOutActionKey));
}

std::optional<std::size_t> Layer::indexOfSublayer(const Layer *layer) const
{
    for (std::size_t i = 0; i < m_sublayers.size(); ++i)
        if (m_sublayers[i].get() == layer)
            return i;
    return std::nullopt;
}

bool Layer::isDescendantOf(const Layer *layer) const
{
    for (const Layer *current = this; current; current = current->m_superlayer)
        if (current == layer)
            return true;
    return false;
}

// Layout ----------------------------------------------------------------------------------------

void Layer::setNeedsLayout()
{
    m_needsLayout = true;
    AnimationScheduler::shared().setNeedsFrame();
}

void Layer::layoutIfNeeded()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        runAction(layoutActionKey, actionForKey(layoutActionKey));
        layoutSublayers();
    }
    const auto sublayers = m_sublayers;
    for (const auto &sublayer : sublayers)
        sublayer->layoutIfNeeded();
}

void Layer::layoutSublayers()
{
    if (m_delegate)
        m_delegate->layoutSublayers(*this);
}

void Layer::resizeSublayers(const QSizeF &oldSize)
{
    const auto sublayers = m_sublayers;
    for (const auto &sublayer : sublayers)
        sublayer->resizeWithOldSuperlayerSize(oldSize);
}

void Layer::resizeWithOldSuperlayerSize(const QSizeF &oldSize)
{
    if (m_autoresizingMask == NotSizable || !m_superlayer)
        return;
    setFrame(autoresizedFrame(m_autoresizingMask, frame(), oldSize, m_superlayer->bounds().size()));
}

QRectF Layer::autoresizedFrame(int mask, const QRectF &frame, const QSizeF &oldSize, const QSizeF &newSize)
{
    double left = frame.left(), width = frame.width();
    double right = oldSize.width() - frame.right();
    double top = frame.top(), height = frame.height();
    double bottom = oldSize.height() - frame.bottom();
    distribute(newSize.width() - oldSize.width(), {{bool(mask & MinXMargin), &left},
                                                   {bool(mask & WidthSizable), &width},
                                                   {bool(mask & MaxXMargin), &right}});
    distribute(newSize.height() - oldSize.height(), {{bool(mask & MinYMargin), &top},
                                                     {bool(mask & HeightSizable), &height},
                                                     {bool(mask & MaxYMargin), &bottom}});
    return QRectF(left, top, std::max(width, 0.0), std::max(height, 0.0));
}

// Actions and animations ------------------------------------------------------------------------

bool Layer::isAnimatableKey(const QString &key) const
{
    return animatableKeys().contains(key);
}

std::shared_ptr<Animation> Layer::defaultActionForKey(const QString &key) const
{
    if (!isAnimatableKey(key) || !m_hasBeenDisplayed)
        return nullptr;
    const double duration = Transaction::animationDuration();
    if (duration <= 0)
        return nullptr;
    auto animation = std::make_shared<BasicAnimation>(key);
    animation->setDuration(duration);
    animation->setTimingFunction(Transaction::animationTimingFunction());
    return animation;
}

std::shared_ptr<Animation> Layer::actionForKey(const QString &key)
{
    if (Transaction::disableActions())
        return nullptr;
    if (m_delegate) {
        if (auto answer = m_delegate->actionForLayer(*this, key))
            return *answer;
    }
    return defaultActionForKey(key);
}

void Layer::runAction(const QString &key, std::shared_ptr<Animation> action)
{
    if (action)
        addAnimation(action, key);
}

void Layer::addAnimation(const std::shared_ptr<Animation> &animation, const QString &key)
{
    if (!animation)
        return;
    RunningAnimation running;
    running.key = key;
    running.animation = animation->clone();
    running.beginTime = animation->beginTime() > 0 ? animation->beginTime()
                                                   : foundation::Clock::current().now();
    running.completionTicket = Transaction::completionTicket();
    if (!key.isEmpty())
        removeAnimation(key);
    m_animations.push_back(std::move(running));
    AnimationScheduler::shared().layerDidAddAnimation(this);
    AnimationScheduler::shared().setNeedsFrame();
}

void Layer::removeAnimation(const QString &key)
{
    const auto it = std::find_if(m_animations.begin(), m_animations.end(),
                                 [&key](const RunningAnimation &running) { return running.key == key; });
    if (it == m_animations.end())
        return;
    RunningAnimation removed = std::move(*it);
    m_animations.erase(it);
    if (!removed.finished)
        stopAnimation(removed, false);
    AnimationScheduler::shared().setNeedsFrame();
}

void Layer::removeAllAnimations()
{
    auto removed = std::move(m_animations);
    m_animations.clear();
    for (auto &running : removed)
        if (!running.finished)
            stopAnimation(running, false);
    AnimationScheduler::shared().setNeedsFrame();
}

std::shared_ptr<const Animation> Layer::animation(const QString &key) const
{
    for (const auto &running : m_animations)
        if (running.key == key)
            return running.animation;
    return nullptr;
}

QStringList Layer::animationKeys() const
{
    QStringList keys;
    for (const auto &running : m_animations)
        if (!running.key.isEmpty())
            keys.append(running.key);
    return keys;
}

void Layer::stopAnimation(RunningAnimation &running, bool finished)
{
    running.finished = true;
    auto ticket = std::move(running.completionTicket);
    if (const auto &handler = running.animation->stopHandler())
        handler(finished);
    ticket.reset();
}

bool Layer::advanceAnimations(double now)
{
    std::vector<RunningAnimation> ended;
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        if (!it->finished && it->beginTime + it->animation->activeDuration() <= now) {
            if (it->animation->isRemovedOnCompletion()) {
                ended.push_back(std::move(*it));
                it = m_animations.erase(it);
                continue;
            }
            ended.push_back(*it);
            it->finished = true;
            it->completionTicket.reset();
        }
        ++it;
    }
    for (auto &running : ended)
        stopAnimation(running, true);
    return std::any_of(m_animations.begin(), m_animations.end(),
                       [](const RunningAnimation &running) { return !running.finished; });
}

std::shared_ptr<Layer> Layer::makePresentationCopy() const
{
    return std::make_shared<Layer>(*this);
}

std::shared_ptr<Layer> Layer::presentationLayer() const
{
    auto copy = makePresentationCopy();
    if (m_animations.empty())
        return copy;
    AnimatedValues values([this](const QString &key) { return value(key); });
    const double now = foundation::Clock::current().now();
    for (const auto &running : m_animations)
        running.animation->apply(now - running.beginTime, values);
    for (auto it = values.changes().begin(); it != values.changes().end(); ++it)
        copy->assignValue(it.key(), it.value());
    return copy;
}

QVariant Layer::presentationValue(const QString &key) const
{
    if (m_animations.empty())
        return value(key);
    AnimatedValues values([this](const QString &key) { return value(key); });
    const double now = foundation::Clock::current().now();
    for (const auto &running : m_animations)
        running.animation->apply(now - running.beginTime, values);
    return values.value(key);
}

// Geometry --------------------------------------------------------------------------------------

Transform3D Layer::transformToSuperlayer() const
{
    Transform3D matrix = layerGeometry::placementMatrix(*this);
    if (m_superlayer)
        matrix = matrix.concatenated(layerGeometry::sublayerMatrix(*m_superlayer));
    return matrix;
}

QPointF Layer::convertPointTo(const QPointF &point, const Layer *layer) const
{
    if (layer == this)
        return point;
    if (!layer)
        return layerGeometry::homographyToSpace(*this, nullptr).map(point);
    return layer->convertPointFrom(point, this);
}

QPointF Layer::convertPointFrom(const QPointF &point, const Layer *layer) const
{
    if (layer == this)
        return point;
    const Layer *space = layer ? layerGeometry::commonSpace(*this, *layer) : nullptr;
    const QPointF inSpace = layer ? layerGeometry::homographyToSpace(*layer, space).map(point) : point;
    const QTransform down = layerGeometry::homographyToSpace(*this, space);
    // A point of the space lands on this layer's plane where its line of sight meets the plane.
    const Transform3D asMatrix{down.m11(), down.m12(), 0, down.m13(), down.m21(), down.m22(), 0,
                               down.m23(), 0, 0, 1, 0, down.m31(), down.m32(), 0, down.m33()};
    if (auto result = layerGeometry::unprojectPoint(inSpace, asMatrix))
        return *result;
    return down.inverted().map(inSpace);
}

namespace {
// The smallest rectangle around the four converted corners.
template <typename Convert>
QRectF enclosingConvertedRect(const QRectF &rect, Convert convert)
{
    QPolygonF corners;
    for (const QPointF &corner : {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()})
        corners << convert(corner);
    return corners.boundingRect();
}
}  // namespace

QRectF Layer::convertRectTo(const QRectF &rect, const Layer *layer) const
{
    if (layer == this)
        return rect;
    return enclosingConvertedRect(rect, [&](QPointF corner) { return convertPointTo(corner, layer); });
}

QRectF Layer::convertRectFrom(const QRectF &rect, const Layer *layer) const
{
    if (layer == this)
        return rect;
    return enclosingConvertedRect(rect, [&](QPointF corner) { return convertPointFrom(corner, layer); });
}

bool Layer::containsPoint(const QPointF &point) const
{
    const QRectF bounds = m_bounds.normalized();
    return point.x() >= bounds.left() && point.x() < bounds.right() && point.y() >= bounds.top()
           && point.y() < bounds.bottom();
}

namespace {

struct Hit {
    Layer *layer;
    double depth;
};

// The sublayers from back to front: by z position, in tree order where equal.
std::vector<Layer *> frontToBack(const Layer &layer)
{
    std::vector<Layer *> order;
    for (const auto &sublayer : layer.sublayers())
        order.push_back(sublayer.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const Layer *a, const Layer *b) { return a->zPosition() < b->zPosition(); });
    std::reverse(order.begin(), order.end());
    return order;
}

bool insideMask(const Layer &layer, const QPointF &point)
{
    const auto mask = layer.mask();
    if (!mask)
        return true;
    const auto inMask = layerGeometry::unprojectPoint(point, layerGeometry::placementMatrix(*mask));
    return inMask && mask->containsPoint(*inMask);
}

// Hit test inside a 3D context: planePoint lies in the plane of the flattening layer, and
// layerToPlane carries the layer's bounds coordinates there.
std::optional<Hit> hitTestInContext(Layer &layer, const QPointF &planePoint, const Transform3D &layerToPlane)
{
    if (layer.isHidden())
        return std::nullopt;
    const auto local = layerGeometry::unprojectPoint(planePoint, layerToPlane);
    if (!local || (layer.masksToBounds() && !layer.containsPoint(*local)) || !insideMask(layer, *local))
        return std::nullopt;
    if (layer.preservesDepth()) {
        std::optional<Hit> nearest;
        const Transform3D sublayers = layerGeometry::sublayerMatrix(layer).concatenated(layerToPlane);
        for (const auto &sublayer : layer.sublayers()) {
            const auto hit = hitTestInContext(
                *sublayer, planePoint, layerGeometry::placementMatrix(*sublayer).concatenated(sublayers));
            if (hit && (!nearest || hit->depth >= nearest->depth))
                nearest = hit;
        }
        return nearest;
    }
    const double depth = layerGeometry::depthAt(*local, layerToPlane);
    for (Layer *sublayer : frontToBack(layer))
        if (Layer *hit = sublayer->hitTest(*local))
            return Hit{hit, depth};
    if (layer.containsPoint(*local))
        return Hit{&layer, depth};
    return std::nullopt;
}

}  // namespace

Layer *Layer::hitTest(const QPointF &pointInSuperlayer)
{
    const auto hit = hitTestInContext(*this, pointInSuperlayer, transformToSuperlayer());
    return hit ? hit->layer : nullptr;
}

}  // namespace platform::animation
