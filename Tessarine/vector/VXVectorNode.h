#pragma once

#include "Tessarine/vector/GraphicsPath.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPainter;

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

class VXVectorClip;
class VXVectorDefinitions;
class VXVectorGroup;
class VXXMLNode;

// Positions of children from a group down to a node.
using VXIndexPath = QList<int>;

// The base of every element of the vector model. It holds what all nodes share (id, own
// transform, clip, weak link to the parent group, cached bounds, flattening state, modification
// flag, a free tag), composes transforms up the tree and maps a node onto a target rectangle.
// The base itself draws nothing, has no outline and drops out of a flattened tree. Nodes live in
// std::shared_ptr: groups adopt, flatten and report hits through it.
class VXVectorNode : public std::enable_shared_from_this<VXVectorNode> {
public:
    // Posted on the default notification centre, with the node as object, when its modified
    // flag turns from false to true.
    static QString didModifyNotification() { return QStringLiteral("VXVectorPathDidModify"); }

    // Reads the attributes every SVG element may carry: "transform", "id", "clip-path" (a clip
    // of the definitions) and "modified".
    VXVectorNode(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);
    virtual ~VXVectorNode();
    VXVectorNode(const VXVectorNode &) = delete;
    VXVectorNode &operator=(const VXVectorNode &) = delete;

    // The node that the element's name selects ("g", "path", "rect", "ellipse", "circle", "text",
    // "use"; case does not matter), or none for an element that is no node of its own or that
    // its kind cannot read.
    static std::shared_ptr<VXVectorNode> node(const VXXMLNode &svgNode, VXVectorDefinitions &definitions);

    const std::shared_ptr<VXVectorClip> &clip() const { return m_clip; }
    void setClip(const std::shared_ptr<VXVectorClip> &clip);
    const std::optional<QTransform> &transform() const { return m_transform; }
    void setTransform(const std::optional<QTransform> &transform) { m_transform = transform; }
    // From the node's coordinates to the document's: the own transform, then the parents'.
    // A flattened node already holds everything in its own transform.
    QTransform fullTransform() const;
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    const std::optional<QString> &id() const { return m_id; }
    void setId(const std::optional<QString> &id) { m_id = id; }
    std::shared_ptr<VXVectorGroup> parent() const { return m_parent.lock(); }
    void setParent(const std::weak_ptr<VXVectorGroup> &parent) { m_parent = parent; }
    bool isFlattened() const { return m_isFlattened; }
    void setFlattened(bool flattened) { m_isFlattened = flattened; }
    // The bounding rectangle, computed on first use and kept.
    QRectF bounds();
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // Whether anything is drawn after this node in its tree.
    bool hasSuccessor() const;

    // Draws the node scaled so that its bounds fill the target.
    void draw(QPainter &painter, const QRectF &target);
    // Draws the node so that the source rectangle, in the node's coordinates, fills the target.
    void draw(QPainter &painter, const QRectF &target, const QRectF &source);
    // Draws the node at its own coordinates.
    void draw(QPainter &painter);
    // The drawing of each kind of node; with the flag the node applies the transforms of its
    // parents too. The painter's state is left as found.
    virtual void draw(QPainter &painter, bool applyParentTransforms);

    // The outlines that are stroked, and all outlines, in the document's coordinates.
    std::optional<GraphicsPath> linePath();
    std::optional<GraphicsPath> outlinePath();
    // Adds the node's outline to the path (none: a new path when there is an outline) and gives
    // the result; with linesOnly, only outlines that are stroked count.
    virtual std::optional<GraphicsPath> linePath(std::optional<GraphicsPath> path,
                                                 const std::optional<QTransform> &parentTransform, bool linesOnly);
    // The node that replaces this one in a flattened tree, the parent's transform folded in;
    // none drops it.
    virtual std::shared_ptr<VXVectorNode> flattened(const std::optional<QTransform> &parentTransform);
    virtual QRectF computeBounds();
    // The transform that places the node's outline in the document.
    virtual QTransform drawingTransform() const;
    // The topmost node under the point that the predicate accepts, with its index path.
    using Predicate = std::function<bool(const VXVectorNode &)>;
    using Hit = std::pair<std::shared_ptr<VXVectorNode>, VXIndexPath>;
    virtual std::optional<Hit> node(QPointF point, const Predicate &where, const std::optional<QTransform> &parentTransform);
    // The name of the node's kind in the save form.
    virtual QString typeName() const { return QStringLiteral("Node"); }

    // The save form: one keyed object per node, "type" naming its kind, then the keys of the
    // node ("id", "bounds" when cached, "isFlattened", "tag", "clip" as the clip's id,
    // "transform", "modified"), then those of each subclass in the same object. Throws
    // ArchiveError for a value no archive can keep.
    virtual void encode(platform::foundation::ArchiveEncoder &encoder) const;
    // The node of the kind that "type" names, read from its object; clip ids are looked up in
    // the definitions (an unknown id gives no clip). An unknown kind is read as a plain node,
    // with a warning. Throws ArchiveError for a missing "type" or a key of the wrong form; no
    // partly read node is given.
    static std::shared_ptr<VXVectorNode> node(const platform::foundation::ArchiveDecoder &decoder,
                                              const VXVectorDefinitions &definitions);

protected:
    VXVectorNode() = default;

    // Reads the keys of this class and of its bases from the node's object; each subclass reads
    // its own keys and hands on to its base. Throws ArchiveError.
    virtual void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions);

    // The cached bounds, for subclasses that know them without computing.
    std::optional<QRectF> cachedBounds() const { return m_bounds; }
    // Concatenates to the painter the node's full transform with the flag, else its own when it
    // has one.
    void concatTransform(QPainter &painter, bool applyParentTransforms) const;
    // Folds the parent's transform into the node's own, after it (the parent's alone when the
    // node has none); nothing changes without a parent transform.
    void foldParentTransform(const std::optional<QTransform> &parentTransform);
    // Sets or clears the cached bounds, for subclasses whose bounds are given or have changed.
    void setCachedBounds(const std::optional<QRectF> &bounds) { m_bounds = bounds; }

private:
    std::shared_ptr<VXVectorClip> m_clip;
    std::optional<QTransform> m_transform;
    bool m_modified = false;
    std::optional<QString> m_id;
    std::weak_ptr<VXVectorGroup> m_parent;
    bool m_isFlattened = false;
    std::optional<QRectF> m_bounds;
    qint64 m_tag = 0;
};

// SVG transform text "matrix(a,b,c,d,tx,ty)" (nothing before "matrix", no blanks around the
// numbers); none, with a warning, for anything else.
std::optional<QTransform> svgMatrix(const std::optional<QString> &text);

// The lengths a transform gives the unit axes: width √(a² + c²), height √(b² + d²).
QSizeF scaleFactors(const QTransform &transform);

// Like the original platform's rectangles: the lower edges belong to a rectangle, the upper
// edges do not.
bool rectContainsPoint(const QRectF &rect, QPointF point);

}  // namespace Tessarine
