#pragma once

#include "Tessarine/vector/VXVectorChange.h"
#include "Tessarine/vector/VXVectorNode.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Tessarine {

class VXVectorPath;

// A node that holds an ordered list of children and draws them in order, under its own
// transform and clip. It reads "g" elements and the clip paths inside them, flattens its
// subtree, answers hit tests (topmost child first), resolves index paths, draws parts of its
// tree, and makes and replays lists of changed fill colours.
class VXVectorGroup : public VXVectorNode {
public:
    using VXVectorNode::draw;
    using VXVectorNode::node;
    using VXVectorNode::linePath;

    // An empty group made in code.
    VXVectorGroup() = default;
    // Reads the common attributes only; fromSVG() also reads the children.
    VXVectorGroup(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    // The group of an element with its children: each "clipPath" child becomes a clip of the
    // definitions under its id (a clip without id is dropped with a warning), and each child
    // that is a node of its own is adopted in document order.
    static std::shared_ptr<VXVectorGroup> fromSVG(const VXXMLNode &svgNode, VXVectorDefinitions &definitions);

    const QList<std::shared_ptr<VXVectorNode>> &childNodes() const { return m_childNodes; }
    // Replaces the children and makes this group their parent.
    void setChildNodes(const QList<std::shared_ptr<VXVectorNode>> &children);
    void appendChild(const std::shared_ptr<VXVectorNode> &child);

    void draw(QPainter &painter, bool applyParentTransforms) override;
    // Draws the children in the half-open range of positions, which must lie within the list.
    void drawRange(QPainter &painter, bool applyParentTransforms, std::pair<int, int> range);
    // Draws in tree order up to and including the node (with onlyModified, only modified leaves);
    // true when the node was met.
    bool drawUpTo(QPainter &painter, bool applyParentTransforms, const VXVectorNode *upTo, bool onlyModified);
    // Draws only what comes after the node in tree order; true when the node was met.
    bool drawAfter(QPainter &painter, bool applyParentTransforms, const VXVectorNode *after);
    // The same, the source rectangle mapped onto the target first.
    void drawUpTo(QPainter &painter, const QRectF &target, const QRectF &source, const VXVectorNode *upTo,
                  bool onlyModified);
    void drawAfter(QPainter &painter, const QRectF &target, const QRectF &source, const VXVectorNode *after);

    // Calls the function for every leaf in tree order, the painter holding the transforms and
    // clips of the groups above it (not the leaf's own transform).
    void enumerate(QPainter &painter, bool applyParentTransforms, const std::function<void(VXVectorNode &)> &run);
    void enumerate(QPainter &painter, const QRectF &target, const QRectF &source,
                   const std::function<void(VXVectorNode &)> &run);
    // Calls the function for every path node in tree order (clips are not walked).
    void traverseNodes(const std::function<void(VXVectorPath &)> &run) const;
    void enumeratePaths(const std::function<void(VXVectorPath &)> &run) const { traverseNodes(run); }
    // The path node at the index path, or none (with a warning when the path does not fit).
    std::shared_ptr<VXVectorPath> node(const VXIndexPath &indexPath) const;

    // A group whose children are all groups with an id.
    virtual bool isMainGroup() const;
    // This group when it is a main group, else the first main group found among the children.
    virtual std::shared_ptr<VXVectorGroup> mainGroup();

    // One entry per child: the fill colours of modified paths, the changes inside groups; none
    // when nothing changed.
    std::optional<QList<VXVectorChange>> changedFillColors() const;
    // Replays a change list by position: colour entries set the fill of path nodes and mark them
    // modified; entries that do not fit the tree are reported and skipped.
    void applyChanges(const QList<VXVectorChange> &changes);

    std::optional<GraphicsPath> linePath(std::optional<GraphicsPath> path,
                                         const std::optional<QTransform> &parentTransform, bool linesOnly) override;
    std::shared_ptr<VXVectorNode> flattened(const std::optional<QTransform> &parentTransform) override;
    QRectF computeBounds() override;
    std::optional<Hit> node(QPointF point, const Predicate &where, const std::optional<QTransform> &parentTransform) override;
    QString typeName() const override { return QStringLiteral("Group"); }
    // The node's keys, then "childNodes": each child's own object, in drawing order.
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;

protected:
    // Reads the children (each through the node factory), then the node's keys, and adopts the
    // children. A child that cannot be read fails the whole group.
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

    // Reads the clip paths and children of the element into this group.
    void readChildren(const VXXMLNode &svgNode, VXVectorDefinitions &definitions);

private:
    // What preparing to draw did, so that finishing can undo it.
    struct DrawingState {
        bool clipSet = false;
        bool transformApplied = false;
    };
    DrawingState prepareDrawing(QPainter &painter, bool applyParentTransforms);
    static void finishDrawing(QPainter &painter, DrawingState state);

    QList<std::shared_ptr<VXVectorNode>> m_childNodes;
};

}  // namespace Tessarine
