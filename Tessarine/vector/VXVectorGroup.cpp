/*
 * Walks a tree of vector nodes by recursion to draw it, measure it, flatten it, hit-test it,
 * record its colour changes and archive it. The drawing walks put their children between
 * prepareDrawing() and finishDrawing(), and pass false for applyParentTransforms downwards because
 * the painter already holds the transforms from above. Children enter through appendChild(), which
 * sets the parent link that transforms are climbed by, so a group must be owned by a shared_ptr
 * before it gets children. Flattening hands the group's transform to the children and clears it
 * here. Positions in the child list are shared currency: index paths, hit tests and change lists
 * all count by them.
 */
#include "Tessarine/vector/VXVectorGroup.h"

#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VectorPainting.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/Log.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::Log;

namespace {

// Empty rectangles count with their corner, as on the original platform (QRectF::united skips
// them).
QRectF unitedBounds(const QRectF &first, const QRectF &second)
{
    // Normalizing first makes left and top the smaller edges even for a negative width or height.
    // For (0, 0, 10, 10) and an empty rectangle at (20, 5) the result is (0, 0, 20, 10).
    const QRectF a = first.normalized();
    const QRectF b = second.normalized();
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    return QRectF(left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top);
}

// Positions 2 and 0 read "[2, 0]" in the log, and an empty path reads "[]".
QString indexPathText(const VXIndexPath &indexPath)
{
    QStringList positions;
    for (int position : indexPath)
        positions.append(QString::number(position));
    return QLatin1Char('[') + positions.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

VXVectorGroup::VXVectorGroup(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
    : VXVectorNode(svgNode, definitions)
{
}

// The children are read after construction because appendChild() calls shared_from_this(), which
// throws while no shared_ptr owns the group yet.
std::shared_ptr<VXVectorGroup> VXVectorGroup::fromSVG(const VXXMLNode &svgNode, VXVectorDefinitions &definitions)
{
    auto group = std::make_shared<VXVectorGroup>(svgNode, definitions);
    group->readChildren(svgNode, definitions);
    return group;
}

void VXVectorGroup::readChildren(const VXXMLNode &svgNode, VXVectorDefinitions &definitions)
{
    // Clips are registered before the children are built, since a child looks up its "clip-path"
    // in its constructor. A clip may therefore stand after its users within the same element.
    for (const auto &clipElement : svgNode.children(QStringLiteral("clipPath"))) {
        auto clip = VXVectorClip::fromSVG(*clipElement, definitions);
        if (clip->id()) {
            definitions.setClipPath(*clip->id(), clip);
        } else {
            Log::warning(QStringLiteral("ClipPath is missing an id (VXVectorClip 0x%1)")
                             .arg(quintptr(clip.get()), 0, 16));
        }
    }
    for (const auto &childElement : svgNode.children()) {
        // Elements the factory does not know, "clipPath" among them, give null and take no
        // position, so index paths count adopted nodes and not XML elements.
        if (auto child = VXVectorNode::node(*childElement, definitions))
            appendChild(child);
    }
}

// The list is cleared before the argument is read, so the argument must not be this group's own
// childNodes() reference.
void VXVectorGroup::setChildNodes(const QList<std::shared_ptr<VXVectorNode>> &children)
{
    m_childNodes.clear();
    for (const auto &child : children)
        appendChild(child);
}

// The child must not be null, and it is not taken out of a group that held it before.
void VXVectorGroup::appendChild(const std::shared_ptr<VXVectorNode> &child)
{
    child->setParent(std::static_pointer_cast<VXVectorGroup>(shared_from_this()));
    m_childNodes.append(child);
}

// Saves the painter once for the transform and once for the clip, and records which saves took
// place. The transform goes first so that the clip outline is laid down in the group's own
// coordinates.
VXVectorGroup::DrawingState VXVectorGroup::prepareDrawing(QPainter &painter, bool applyParentTransforms)
{
    DrawingState state;
    if (applyParentTransforms || transform()) {
        painter.save();
        // fullTransform() already contains this group's own transform, so one or the other is
        // applied and not both. The last argument multiplies it onto what the painter holds
        // instead of replacing it.
        painter.setWorldTransform(applyParentTransforms ? fullTransform() : *transform(), true);
        state.transformApplied = true;
    }
    if (clip()) {
        // A clip without an outline leaves the painter unclipped.
        if (const auto outline = clip()->linePath(std::nullopt, std::nullopt, false)) {
            painter.save();
            VectorPainting::clipNonZero(painter, *outline);
            state.clipSet = true;
        }
    }
    return state;
}

// Makes one restore for each recorded save. It must run on every way out of a drawing walk, or the
// transform and clip would leak into the siblings drawn next.
void VXVectorGroup::finishDrawing(QPainter &painter, DrawingState state)
{
    if (state.clipSet)
        painter.restore();
    if (state.transformApplied)
        painter.restore();
}

void VXVectorGroup::draw(QPainter &painter, bool applyParentTransforms)
{
    drawRange(painter, applyParentTransforms, {0, int(m_childNodes.size())});
}

void VXVectorGroup::drawRange(QPainter &painter, bool applyParentTransforms, std::pair<int, int> range)
{
    // The assertion is gone from builds without debug checks, so callers must keep the range valid
    // themselves. The range {1, 3} draws the children at 1 and 2.
    Q_ASSERT(range.first >= 0 && range.first <= range.second && range.second <= m_childNodes.size());
    const DrawingState state = prepareDrawing(painter, applyParentTransforms);
    for (int i = range.first; i < range.second; ++i)
        m_childNodes[i]->draw(painter, false);
    finishDrawing(painter, state);
}

// Groups are entered and leaves are compared with upTo, so upTo has to be a leaf to stop the walk.
// A true result from a child group ends this level too, after the painter is restored. With a null
// upTo the whole tree is walked and the result is false.
bool VXVectorGroup::drawUpTo(QPainter &painter, bool applyParentTransforms, const VXVectorNode *upTo, bool onlyModified)
{
    const DrawingState state = prepareDrawing(painter, applyParentTransforms);
    for (const auto &child : m_childNodes) {
        if (auto *group = dynamic_cast<VXVectorGroup *>(child.get())) {
            if (group->drawUpTo(painter, false, upTo, onlyModified)) {
                finishDrawing(painter, state);
                return true;
            }
            continue;
        }
        // An unmodified node may be left undrawn here and still end the walk below, because the
        // comparison does not depend on drawing.
        if (!onlyModified || child->isModified())
            child->draw(painter, false);
        if (child.get() == upTo) {
            finishDrawing(painter, state);
            return true;
        }
    }
    finishDrawing(painter, state);
    return false;
}

// Looks for the node without drawing, then draws every later sibling whole. In [A, G[B, C], D]
// with B as the node, the call on G draws C and returns true, and this level then draws D. If the
// node is itself a group, its own children are left out and drawing starts with its next sibling.
bool VXVectorGroup::drawAfter(QPainter &painter, bool applyParentTransforms, const VXVectorNode *after)
{
    const DrawingState state = prepareDrawing(painter, applyParentTransforms);
    bool found = false;
    for (const auto &child : m_childNodes) {
        if (found) {
            child->draw(painter, false);
        } else if (child.get() == after) {
            found = true;
        } else if (auto *group = dynamic_cast<VXVectorGroup *>(child.get())) {
            found = group->drawAfter(painter, false, after);
        }
    }
    finishDrawing(painter, state);
    return found;
}

void VXVectorGroup::drawUpTo(QPainter &painter, const QRectF &target, const QRectF &source, const VXVectorNode *upTo,
                             bool onlyModified)
{
    painter.save();
    if (VectorPainting::mapSourceOntoTarget(painter, target, source))
        drawUpTo(painter, !isFlattened(), upTo, onlyModified);
    painter.restore();
}

void VXVectorGroup::drawAfter(QPainter &painter, const QRectF &target, const QRectF &source, const VXVectorNode *after)
{
    painter.save();
    if (VectorPainting::mapSourceOntoTarget(painter, target, source))
        drawAfter(painter, !isFlattened(), after);
    painter.restore();
}

// Nothing is saved around the single calls, so the function must leave the painter's state as it
// found it. It must not add or remove children of the groups being walked either.
void VXVectorGroup::enumerate(QPainter &painter, bool applyParentTransforms,
                              const std::function<void(VXVectorNode &)> &run)
{
    const DrawingState state = prepareDrawing(painter, applyParentTransforms);
    for (const auto &child : m_childNodes) {
        if (auto *group = dynamic_cast<VXVectorGroup *>(child.get()))
            group->enumerate(painter, false, run);
        else
            run(*child);
    }
    finishDrawing(painter, state);
}

void VXVectorGroup::enumerate(QPainter &painter, const QRectF &target, const QRectF &source,
                              const std::function<void(VXVectorNode &)> &run)
{
    painter.save();
    if (VectorPainting::mapSourceOntoTarget(painter, target, source))
        enumerate(painter, !isFlattened(), run);
    painter.restore();
}

// Leaves of other types are passed over. The paths are handed out mutable although the method is
// const, because the list holds pointers.
void VXVectorGroup::traverseNodes(const std::function<void(VXVectorPath &)> &run) const
{
    for (const auto &child : m_childNodes) {
        if (const auto *group = dynamic_cast<const VXVectorGroup *>(child.get()))
            group->traverseNodes(run);
        else if (auto *path = dynamic_cast<VXVectorPath *>(child.get()))
            run(*path);
    }
}

std::shared_ptr<VXVectorPath> VXVectorGroup::node(const VXIndexPath &indexPath) const
{
    if (indexPath.isEmpty()) {
        Log::warning(QStringLiteral("Vector Group could not resolve (nothing found) Index Path ") + indexPathText(indexPath));
        return nullptr;
    }
    // Every position but the last must lead to a group. For [2, 0] the third child has to be a
    // group, and its first child is the result.
    const VXVectorGroup *current = this;
    for (qsizetype i = 0; i < indexPath.size(); ++i) {
        const int position = indexPath[i];
        if (position < 0 || position >= current->m_childNodes.size()) {
            Log::warning(QStringLiteral("Vector Group could not resolve (index out of bounds) Index Path ")
                         + indexPathText(indexPath));
            return nullptr;
        }
        const auto &child = current->m_childNodes[position];
        // A last position that holds something other than a path gives null without a warning.
        if (i == indexPath.size() - 1)
            return std::dynamic_pointer_cast<VXVectorPath>(child);
        current = dynamic_cast<const VXVectorGroup *>(child.get());
        if (!current) {
            Log::warning(QStringLiteral("Vector Group could not resolve (not a group) Index Path ")
                         + indexPathText(indexPath));
            return nullptr;
        }
    }
    return nullptr;
}

bool VXVectorGroup::isMainGroup() const
{
    // Without this check all_of() would be true for an empty group.
    if (m_childNodes.isEmpty())
        return false;
    return std::all_of(m_childNodes.begin(), m_childNodes.end(), [](const auto &child) {
        return dynamic_cast<const VXVectorGroup *>(child.get()) && child->id();
    });
}

// Searches depth first, testing a group before its children, so an outer main group wins over one
// nested in it.
std::shared_ptr<VXVectorGroup> VXVectorGroup::mainGroup()
{
    if (isMainGroup())
        return std::static_pointer_cast<VXVectorGroup>(shared_from_this());
    for (const auto &child : m_childNodes) {
        if (auto group = std::dynamic_pointer_cast<VXVectorGroup>(child)) {
            if (auto found = group->mainGroup())
                return found;
        }
    }
    return nullptr;
}

// Unchanged children still get an entry, because applyChanges() matches entry i with child i. An
// unmodified path, a path modified to red and an unchanged group give [none, red, none].
std::optional<QList<VXVectorChange>> VXVectorGroup::changedFillColors() const
{
    QList<VXVectorChange> changes;
    bool anyChange = false;
    for (const auto &child : m_childNodes) {
        VXVectorChange change = VXVectorChange::none();
        if (const auto *group = dynamic_cast<const VXVectorGroup *>(child.get())) {
            if (const auto inner = group->changedFillColors())
                change = VXVectorChange::group(*inner);
        } else if (const auto *path = dynamic_cast<const VXVectorPath *>(child.get())) {
            if (path->isModified()) {
                // A modified path whose fill has no plain colour stays recorded as none.
                if (const auto color = path->style().fillStyle.colorValue())
                    change = VXVectorChange::color(*color);
            }
        }
        anyChange = anyChange || change.kind() != VXVectorChange::Kind::none;
        changes.append(change);
    }
    // Returning nothing instead of a list of none entries lets the parent group record this whole
    // subtree as unchanged.
    if (!anyChange)
        return std::nullopt;
    return changes;
}

void VXVectorGroup::applyChanges(const QList<VXVectorChange> &changes)
{
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const VXVectorChange &change = changes[i];
        // Entries beyond the last child get a null child: they end in the warnings below, or pass
        // silently when their kind is none. Children beyond the end of the list stay as they are.
        const auto child = i < m_childNodes.size() ? m_childNodes[i] : nullptr;
        switch (change.kind()) {
        case VXVectorChange::Kind::none:
            break;
        case VXVectorChange::Kind::group:
            if (auto group = std::dynamic_pointer_cast<VXVectorGroup>(child)) {
                group->applyChanges(change.changes());
            } else {
                Log::warning(QStringLiteral("Expect Group at index %1 with %2 children.").arg(i).arg(change.changes().size()));
            }
            break;
        case VXVectorChange::Kind::color:
            if (auto path = std::dynamic_pointer_cast<VXVectorPath>(child)) {
                // The whole style is copied and only its fill replaced, so the other drawing
                // properties survive.
                VXDrawStyle style = path->style();
                style.fillStyle = VXFillStyle::color(*change.colorValue());
                path->setStyle(style);
            } else {
                Log::warning(QStringLiteral("Expect VXVectorPath at index %1.").arg(i));
            }
            break;
        }
    }
}

// Each child receives the path gathered so far and returns it extended; a child that returns
// nothing leaves it as it was. The transform passed in is ignored because drawingTransform()
// climbs to the parents itself.
std::optional<GraphicsPath> VXVectorGroup::linePath(std::optional<GraphicsPath> path, const std::optional<QTransform> &,
                                                    bool linesOnly)
{
    const QTransform placement = drawingTransform();
    for (const auto &child : m_childNodes) {
        if (auto result = child->linePath(path, placement, linesOnly))
            path = std::move(result);
    }
    return path;
}

std::shared_ptr<VXVectorNode> VXVectorGroup::flattened(const std::optional<QTransform> &parentTransform)
{
    // This must come first: the children are then given the group's transform with all those above
    // it already multiplied in.
    foldParentTransform(parentTransform);
    QList<std::shared_ptr<VXVectorNode>> remaining;
    for (const auto &child : m_childNodes) {
        if (auto flat = child->flattened(transform()))
            remaining.append(flat);
    }
    // A node lifted out of a collapsed child group now belongs here: its old group is dropped,
    // and the node must still find the siblings drawn after it.
    setChildNodes(remaining);
    // Null tells the calling group to drop this one from its list.
    if (m_childNodes.isEmpty())
        return nullptr;
    // A group around a single child is replaced by that child, unless it has a non-empty id to be
    // found by or a clip that would be lost.
    if (m_childNodes.size() == 1 && id().value_or(QString()).isEmpty() && !clip())
        return m_childNodes.first();
    setFlattened(true);
    // The children were given this transform above, so keeping it would apply it twice when
    // drawing.
    setTransform(std::nullopt);
    return shared_from_this();
}

QRectF VXVectorGroup::computeBounds()
{
    if (!isFlattened())
        Log::warning(QStringLiteral("Trying to get bounds while not flattened!!!"));
    // The clip's bounding box counts as the bounds even where the children cover less.
    if (clip()) {
        if (const auto outline = clip()->linePath(std::nullopt, std::nullopt, false))
            return outline->boundingBox();
    }
    if (m_childNodes.isEmpty()) {
        Log::warning(QStringLiteral("Trying to get bounds of empty group!!!"));
        return QRectF(0, 0, 0, 0);
    }
    // Starting from the first child matters, since an empty start rectangle would pull its corner
    // in: a child at (50, 50, 10, 10) would yield (0, 0, 60, 60).
    QRectF united = m_childNodes.first()->bounds();
    for (qsizetype i = 1; i < m_childNodes.size(); ++i)
        united = unitedBounds(united, m_childNodes[i]->bounds());
    return united;
}

std::optional<VXVectorNode::Hit> VXVectorGroup::node(QPointF point, const Predicate &where,
                                                     const std::optional<QTransform> &)
{
    if (!rectContainsPoint(bounds(), point))
        return std::nullopt;
    const QTransform placement = drawingTransform();
    // Runs backwards because the child drawn last lies on top.
    for (qsizetype i = m_childNodes.size() - 1; i >= 0; --i) {
        if (auto hit = m_childNodes[i]->node(point, where, placement)) {
            // Each group puts its position in front on the way out, so the outermost comes first.
            // A hit below child 0 of the group at position 2 begins [2, 0].
            hit->second.prepend(int(i));
            return hit;
        }
    }
    return std::nullopt;
}

void VXVectorGroup::encode(ArchiveEncoder &encoder) const
{
    VXVectorNode::encode(encoder);
    QVariantList children;
    for (const auto &child : m_childNodes) {
        // Each child writes to an encoder of its own, so its keys cannot clash with the group's,
        // and the user info is passed along.
        ArchiveEncoder childEncoder(encoder.userInfo());
        child->encode(childEncoder);
        children.append(childEncoder.values());
    }
    encoder.encodeList(QStringLiteral("childNodes"), children);
}

void VXVectorGroup::decode(const ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    // All children are read before anything in this group changes, so an error thrown by a child
    // leaves it untouched.
    QList<std::shared_ptr<VXVectorNode>> children;
    for (const ArchiveDecoder &childDecoder : decoder.decodeObjectList(QStringLiteral("childNodes")))
        children.append(VXVectorNode::node(childDecoder, definitions));
    VXVectorNode::decode(decoder, definitions);
    setChildNodes(children);
}

}  // namespace Tessarine
