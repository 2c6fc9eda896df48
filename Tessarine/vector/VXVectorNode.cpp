/*
 * Builds nodes from SVG elements or from archive objects, and supplies the default behaviour that
 * groups and leaves override. A node's place is its own transform times those of its parents,
 * climbed on demand by fullTransform() until flattening has folded them in; the flattened flag
 * tells which of the two holds. Clips are resolved by id while a node is read, so the definitions
 * must hold them by then. Bounds are computed on first use, cached and archived along with the
 * node.
 */
#include "Tessarine/vector/VXVectorNode.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXLineStyle.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorEllipse.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VXVectorRect.h"
#include "Tessarine/vector/VXVectorText.h"
#include "Tessarine/vector/VXVectorUse.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "Tessarine/vector/VectorPainting.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPainter>

#include <cmath>

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::Log;

namespace {

// The id inside a clip reference such as "url(#_clip1)": from the first "_" up to the first
// ")"; only ids that begin with "_" are found.
std::optional<QString> clipId(const QString &reference)
{
    // In "url(#_clip1)" the underscore is at 5 and the bracket at 11, so six characters are taken:
    // "_clip1".
    const qsizetype close = reference.indexOf(QLatin1Char(')'));
    const qsizetype underscore = reference.indexOf(QLatin1Char('_'));
    if (close < 0 || underscore < 0 || underscore > close)
        return std::nullopt;
    return reference.mid(underscore, close - underscore);
}

}  // namespace

VXVectorNode::VXVectorNode(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
{
    // Asking first keeps svgMatrix() from logging a warning for every element without a transform.
    if (const auto text = svgNode.attribute(QStringLiteral("transform")))
        m_transform = svgMatrix(text);
    m_id = svgNode.attribute(QStringLiteral("id"));
    if (const auto reference = svgNode.attribute(QStringLiteral("clip-path"))) {
        // An id the definitions do not know gives a null clip, and the node is then drawn
        // unclipped.
        if (const auto id = clipId(*reference))
            m_clip = definitions.clipPathById().value(*id);
    }
    // Written directly and not through setModified(), so reading a node posts no notification. A
    // missing attribute counts as false.
    m_modified = svgNode.attribute(QStringLiteral("modified")) == QStringLiteral("true");
}

VXVectorNode::~VXVectorNode() = default;

// Tag names are compared in lower case. Null means that the element is no node of its own, and
// VXVectorGroup::readChildren() skips it.
std::shared_ptr<VXVectorNode> VXVectorNode::node(const VXXMLNode &svgNode, VXVectorDefinitions &definitions)
{
    const QString name = svgNode.name().toLower();
    if (name == QLatin1String("g"))
        return VXVectorGroup::fromSVG(svgNode, definitions);
    if (name == QLatin1String("path"))
        return std::make_shared<VXVectorPath>(svgNode, definitions);
    if (name == QLatin1String("rect"))
        return std::make_shared<VXVectorRect>(svgNode, definitions);
    if (name == QLatin1String("ellipse") || name == QLatin1String("circle"))
        return std::make_shared<VXVectorEllipse>(svgNode, definitions);
    if (name == QLatin1String("text"))
        return VXVectorText::fromSVG(svgNode, definitions);
    if (name == QLatin1String("use"))
        return VXVectorUse::fromSVG(svgNode, definitions);
    return nullptr;
}

void VXVectorNode::setClip(const std::shared_ptr<VXVectorClip> &clip)
{
    // Logged when an existing clip is taken away, not when it is replaced by another.
    if (m_clip && !clip)
        Log::line(QStringLiteral("Deleted"));
    m_clip = clip;
}

QTransform VXVectorNode::fullTransform() const
{
    // A flattened node has its parents' transforms folded in already, so climbing further would
    // apply them twice.
    if (m_isFlattened)
        return m_transform.value_or(QTransform());
    const auto group = parent();
    const QTransform parentTransform = group ? group->fullTransform() : QTransform();
    // The left factor acts first in Qt. With an own shift by 10 and a parent scale of 2, x = 1
    // becomes 11 and then 22; the other order would give 12.
    return m_transform ? *m_transform * parentTransform : parentTransform;
}

// Posts on the change from false to true and not on repeated calls or on clearing. The field is
// stored first, so an observer that reads the node already sees it modified.
void VXVectorNode::setModified(bool modified)
{
    const bool turnsTrue = modified && !m_modified;
    m_modified = modified;
    if (turnsTrue)
        platform::foundation::NotificationCenter::defaultCenter().post(didModifyNotification(), this);
}

QRectF VXVectorNode::bounds()
{
    if (!m_bounds)
        m_bounds = computeBounds();
    return *m_bounds;
}

// Tells whether anything follows this node in tree order. The last child of a group passes the
// question on to the group, and a node without a parent has no successor.
bool VXVectorNode::hasSuccessor() const
{
    const auto group = parent();
    if (!group)
        return false;
    // Keeps last() from being called on an empty list, which Qt does not allow.
    if (group->childNodes().isEmpty())
        return true;
    if (group->childNodes().last().get() != this)
        return true;
    return group->hasSuccessor();
}

void VXVectorNode::draw(QPainter &painter, const QRectF &target)
{
    // Taking the bounds as the source fits the whole node to the target.
    draw(painter, target, bounds());
}

void VXVectorNode::draw(QPainter &painter, const QRectF &target, const QRectF &source)
{
    painter.save();
    // The painter is restored even when the mapping returns false and nothing is drawn.
    if (VectorPainting::mapSourceOntoTarget(painter, target, source))
        draw(painter, !m_isFlattened);
    painter.restore();
}

void VXVectorNode::draw(QPainter &painter)
{
    draw(painter, !m_isFlattened);
}

void VXVectorNode::draw(QPainter &, bool) {}

std::optional<GraphicsPath> VXVectorNode::linePath()
{
    return linePath(std::nullopt, std::nullopt, true);
}

std::optional<GraphicsPath> VXVectorNode::outlinePath()
{
    return linePath(std::nullopt, std::nullopt, false);
}

std::optional<GraphicsPath> VXVectorNode::linePath(std::optional<GraphicsPath> path, const std::optional<QTransform> &,
                                                   bool)
{
    // Handing back the path unchanged lets VXVectorGroup::linePath() carry on gathering past a
    // node that has no outline.
    return path;
}

std::shared_ptr<VXVectorNode> VXVectorNode::flattened(const std::optional<QTransform> &)
{
    // Null makes the enclosing group drop the node, so a plain node does not outlive flattening.
    return nullptr;
}

// Changes the painter without saving it, so the caller has to save before and restore after.
void VXVectorNode::concatTransform(QPainter &painter, bool applyParentTransforms) const
{
    if (applyParentTransforms)
        painter.setWorldTransform(fullTransform(), true);
    else if (m_transform)
        painter.setWorldTransform(*m_transform, true);
}

// Multiplies in the same order as fullTransform(), so folding from the root downwards yields the
// same placement. Without a parent transform nothing changes.
void VXVectorNode::foldParentTransform(const std::optional<QTransform> &parentTransform)
{
    if (parentTransform)
        m_transform = m_transform ? *m_transform * *parentTransform : *parentTransform;
}

QRectF VXVectorNode::computeBounds()
{
    return QRectF(0, 0, 0, 0);
}

QTransform VXVectorNode::drawingTransform() const
{
    // An unflattened node places its outline through its own and its parents' transforms.
    if (m_isFlattened)
        return m_transform.value_or(QTransform());
    return fullTransform();
}

std::optional<VXVectorNode::Hit> VXVectorNode::node(QPointF, const Predicate &, const std::optional<QTransform> &)
{
    return std::nullopt;
}

void VXVectorNode::encode(ArchiveEncoder &encoder) const
{
    if (m_id)
        encoder.encodeString(QStringLiteral("id"), *m_id);
    // The name must match one of the texts compared in node(decoder, definitions), or the object
    // is read back as a plain node.
    encoder.setType(typeName());
    // Bounds are saved when something has already asked for them; encoding does not compute them.
    if (m_bounds)
        GeometryCoding::encodeRect(encoder, QStringLiteral("bounds"), *m_bounds);
    encoder.encodeBool(QStringLiteral("isFlattened"), m_isFlattened);
    encoder.encodeInteger(QStringLiteral("tag"), m_tag);
    // A clip travels by its id; the definitions carry the clip itself.
    if (m_clip && m_clip->id())
        encoder.encodeString(QStringLiteral("clip"), *m_clip->id());
    if (m_transform)
        GeometryCoding::encodeTransform(encoder, QStringLiteral("transform"), *m_transform);
    encoder.encodeBool(QStringLiteral("modified"), m_modified);
}

std::shared_ptr<VXVectorNode> VXVectorNode::node(const ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    const QString type = decoder.type();
    std::shared_ptr<VXVectorNode> node;
    if (type == QLatin1String("Node"))
        node.reset(new VXVectorNode());
    else if (type == QLatin1String("Group"))
        node = std::make_shared<VXVectorGroup>();
    else if (type == QLatin1String("Clip"))
        node = std::make_shared<VXVectorClip>();
    else if (type == QLatin1String("Path"))
        node = std::make_shared<VXVectorPath>();
    else if (type == QLatin1String("Ellipse"))
        node = std::make_shared<VXVectorEllipse>();
    else if (type == QLatin1String("Rect"))
        node = std::make_shared<VXVectorRect>();
    else if (type == QLatin1String("Text"))
        node = std::make_shared<VXVectorText>();
    else if (type == QLatin1String("Use"))
        node = std::make_shared<VXVectorUse>();
    // An unknown type becomes a plain node and not null, so its siblings in a "childNodes" list
    // keep their positions and recorded index paths still fit.
    if (!node) {
        Log::warning(QStringLiteral("Unknown Node type '") + type + QLatin1Char('\''));
        node.reset(new VXVectorNode());
    }
    // Runs after the shared_ptr has taken ownership, which a group needs in order to adopt its
    // children while decoding.
    node->decode(decoder, definitions);
    return node;
}

void VXVectorNode::decode(const ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    m_id = decoder.decodeStringIfPresent(QStringLiteral("id"));
    if (decoder.contains(QStringLiteral("bounds")))
        m_bounds = GeometryCoding::decodeRect(decoder, QStringLiteral("bounds"));
    // Missing keys fall back to not flattened, tag 0 and not modified.
    m_isFlattened = decoder.decodeBoolIfPresent(QStringLiteral("isFlattened")).value_or(false);
    m_tag = decoder.decodeIntegerIfPresent(QStringLiteral("tag")).value_or(0);
    if (const auto clipId = decoder.decodeStringIfPresent(QStringLiteral("clip")))
        m_clip = definitions.clipPathById().value(*clipId);
    if (decoder.contains(QStringLiteral("transform")))
        m_transform = GeometryCoding::decodeTransform(decoder, QStringLiteral("transform"));
    m_modified = decoder.decodeBoolIfPresent(QStringLiteral("modified")).value_or(false);
}

// Accepts the form "matrix(a,b,c,d,e,f)" alone; other transform functions give none and a warning.
// For example "matrix(1,0,0,1,10,20)" is a shift by (10, 20).
std::optional<QTransform> svgMatrix(const std::optional<QString> &text)
{
    const QString shown = text.value_or(QStringLiteral("nil"));
    const auto notRecognized = [&] {
        Log::warning(QStringLiteral("SVG Matrix String not recognized '") + shown + QLatin1Char('\''));
        return std::nullopt;
    };
    if (!text || !text->startsWith(QLatin1String("matrix")))
        return notRecognized();
    const qsizetype open = text->indexOf(QLatin1Char('('));
    const qsizetype close = text->indexOf(QLatin1Char(')'));
    // The last condition also turns away empty brackets, where the closing one directly follows
    // the opening one.
    if (open < 0 || close < 0 || close <= open + 1)
        return notRecognized();
    const QStringList parts = text->mid(open + 1, close - open - 1).split(QLatin1Char(','));
    QList<double> numbers;
    for (const QString &part : parts) {
        const auto number = plainNumber(part);
        // Stopping at the first unreadable part leaves fewer numbers than parts.
        if (!number)
            break;
        numbers.append(*number);
    }
    // Both counts are needed: seven parts with an unreadable last one would still give six
    // numbers.
    if (parts.size() != 6 || numbers.size() != 6) {
        Log::warning(QStringLiteral("SVG Matrix String has %1 components (not 6) '").arg(parts.size()) + shown
                     + QLatin1Char('\''));
        return std::nullopt;
    }
    // Qt takes the values in the order SVG writes them, with the shift last.
    return QTransform(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
}

QSizeF scaleFactors(const QTransform &transform)
{
    // Measures the stretch along the resulting axes and not the original ones. A scale by (2, 3)
    // followed by a quarter turn gives 3 by 2. Signs are lost, so a mirrored axis still has a
    // positive factor.
    return QSizeF(std::hypot(transform.m11(), transform.m21()), std::hypot(transform.m12(), transform.m22()));
}

bool rectContainsPoint(const QRectF &rect, QPointF point)
{
    const QRectF r = rect.normalized();
    // The right and bottom edges are excluded, so of two rectangles that touch just one claims a
    // point on the shared edge. From 0 to 10, 0 is inside and 10 is not, and an empty rectangle
    // contains no point.
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

}  // namespace Tessarine
