#pragma once

#include "platform/animation/ShownPicture.h"
#include "platform/animation/Transform3D.h"
#include "platform/imaging/Image.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace platform::animation {

class Animation;
class LayerDelegate;

// Where contents sit in the bounds when their size differs. Coordinates run down the screen,
// so Top is the edge of smallest y.
enum class ContentsGravity {
    Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight,
    Resize, ResizeAspect, ResizeAspectFill
};

// How a layer follows a change of its superlayer's size.
enum AutoresizingMask {
    NotSizable = 0,
    MinXMargin = 1 << 0, WidthSizable = 1 << 1, MaxXMargin = 1 << 2,
    MinYMargin = 1 << 3, HeightSizable = 1 << 4, MaxYMargin = 1 << 5
};

// A flat rectangle placed in 3D inside its superlayer, drawing a background, an image, its own
// drawing, its sublayers and a border. Geometry: a point p of the layer's bounds lands in the
// superlayer at
//     (p - (bounds origin + anchorPoint * bounds size, anchorPointZ)) * transform
//       + (position, zPosition),
// then the superlayer's sublayerTransform acts about the superlayer's own anchor point. Each
// layer is flattened into its superlayer's plane, except inside a TransformLayer, whose
// sublayers keep their depth. Coordinates run down the screen (origin top left).
//
// Every property change goes through the key of the property: the layer asks actionForKey()
// for an animation (implicit animations, 0.25 s unless the transaction says otherwise) and
// runs it from the value on screen to the new one. The model values change at once; the
// presentation values are what animations show at the current clock time.
//
// Layers are held by std::shared_ptr: a layer owns its sublayers and its mask; the superlayer
// and the delegate are not owned. Main thread only.
class Layer {
public:
    Layer();
    // The copy-from-layer initialiser: copies the properties (the mask is shared), not the tree,
    // the animations or the delegate.
    Layer(const Layer &other);
    Layer &operator=(const Layer &) = delete;
    virtual ~Layer();

    // Keys of actions that are not properties.
    static const QString orderInActionKey;   // "onOrderIn": added to a superlayer
    static const QString orderOutActionKey;  // "onOrderOut": removed from its superlayer
    static const QString layoutActionKey;    // "onLayout": about to lay out its sublayers

    // The property setters are virtual so that a subclass can refine one (a transform that is
    // locked, a perspective that follows the bounds); setValue() and animations store values
    // without calling them.

    // Geometry.
    QRectF bounds() const { return m_bounds; }
    virtual void setBounds(const QRectF &bounds);
    QPointF position() const { return m_position; }
    virtual void setPosition(const QPointF &position);
    double zPosition() const { return m_zPosition; }
    virtual void setZPosition(double z);
    QPointF anchorPoint() const { return m_anchorPoint; }  // unit coordinates of the bounds
    virtual void setAnchorPoint(const QPointF &anchor);
    double anchorPointZ() const { return m_anchorPointZ; }
    virtual void setAnchorPointZ(double z);
    Transform3D transform() const { return m_transform; }
    virtual void setTransform(const Transform3D &transform);
    Transform3D sublayerTransform() const { return m_sublayerTransform; }
    virtual void setSublayerTransform(const Transform3D &transform);
    // The bounds as the superlayer sees them (smallest rectangle around the transformed bounds);
    // setting it moves and sizes the layer as if its transform were the identity.
    QRectF frame() const;
    virtual void setFrame(const QRectF &frame);
    int autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(int mask) { m_autoresizingMask = mask; }

    // Look.
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    double opacity() const { return m_opacity; }
    virtual void setOpacity(double opacity);
    QColor backgroundColor() const { return m_backgroundColor; }
    virtual void setBackgroundColor(const QColor &colour);
    QColor borderColor() const { return m_borderColor; }
    virtual void setBorderColor(const QColor &colour);
    double borderWidth() const { return m_borderWidth; }
    virtual void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    virtual void setCornerRadius(double radius);
    bool masksToBounds() const { return m_masksToBounds; }
    virtual void setMasksToBounds(bool masks);
    // A layer whose alpha (in this layer's bounds coordinates) cuts out this layer and its
    // sublayers. The layer owns its mask.
    std::shared_ptr<Layer> mask() const { return m_mask; }
    virtual void setMask(std::shared_ptr<Layer> mask);

    // A Gaussian blur of this radius laid over the rendered layer and its sublayers; 0 for none.
    double blurRadius() const { return m_blurRadius; }
    virtual void setBlurRadius(double radius);

    QColor shadowColor() const { return m_shadowColor; }
    virtual void setShadowColor(const QColor &colour);
    double shadowOpacity() const { return m_shadowOpacity; }
    virtual void setShadowOpacity(double opacity);
    QSizeF shadowOffset() const { return m_shadowOffset; }
    virtual void setShadowOffset(const QSizeF &offset);
    double shadowRadius() const { return m_shadowRadius; }
    virtual void setShadowRadius(double radius);
    // The shadow's shape; without one the shadow follows the layer's rendered alpha.
    std::optional<QPainterPath> shadowPath() const { return m_shadowPath; }
    virtual void setShadowPath(const std::optional<QPainterPath> &path);

    // Contents: a bitmap (kept as premultiplied ARGB32, or RGB32 without alpha), or an image
    // recipe that is rendered (over its extent, once) when the contents are first needed. The
    // key "contents" takes and gives either.
    QImage contents() const;
    virtual void setContents(const QImage &image);
    imaging::Image contentsImage() const { return m_contentsImage; }
    virtual void setContentsImage(const imaging::Image &image);
    ContentsGravity contentsGravity() const { return m_contentsGravity; }
    virtual void setContentsGravity(ContentsGravity gravity);
    // The part of the image shown, in unit coordinates of the image.
    QRectF contentsRect() const { return m_contentsRect; }
    virtual void setContentsRect(const QRectF &rect);
    // The stretchable middle of the image (unit coordinates); the edges keep their size.
    QRectF contentsCenter() const { return m_contentsCenter; }
    virtual void setContentsCenter(const QRectF &rect);
    // Image pixels per bounds unit.
    double contentsScale() const { return m_contentsScale; }
    virtual void setContentsScale(double scale);
    // The contents at the size the renderer last showed them, kept from frame to frame.
    ShownPicture &shownPicture() const { return m_shownPicture; }

    // A new layer of this layer's class carrying its properties, as the copy constructor copies
    // them (no sublayers, animations or delegate).
    std::shared_ptr<Layer> copyOfSameClass() const { return makePresentationCopy(); }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    LayerDelegate *delegate() const { return m_delegate; }
    void setDelegate(LayerDelegate *delegate) { m_delegate = delegate; }

    // Drawing of the layer's own contents (delegate or subclass), cached in contents.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    // Draws the contents if needed; the renderer calls it for each layer it draws.
    void displayIfNeeded();
    virtual void display();
    virtual void drawInContext(QPainter &painter);
    // Lets go of contents the layer drew itself (not those set on it) and draws them again when
    // next displayed: a view out of sight need not hold its picture.
    void releaseDrawnContents();
    bool needsDisplayOnBoundsChange() const { return m_needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool needs) { m_needsDisplayOnBoundsChange = needs; }
    // Subclasses that paint vector content straight into the destination every frame (shape,
    // text, gradient) answer true; their drawInContext() is then called by the renderer.
    virtual bool drawsDirectly() const { return false; }

    // Tree. The operations are virtual so that a subclass can redirect them; a subclass calls
    // the base versions to act on itself.
    Layer *superlayer() const { return m_superlayer; }
    const std::vector<std::shared_ptr<Layer>> &sublayers() const { return m_sublayers; }
    virtual void setSublayers(const std::vector<std::shared_ptr<Layer>> &sublayers);
    virtual void addSublayer(const std::shared_ptr<Layer> &layer);
    // The layer ends at the index (clamped to the number of sublayers).
    virtual void insertSublayer(const std::shared_ptr<Layer> &layer, std::size_t index);
    // A sibling that is null or not a sublayer counts as none: above none is on top, below none
    // at the bottom.
    virtual void insertSublayerAbove(const std::shared_ptr<Layer> &layer, const Layer *sibling);
    virtual void insertSublayerBelow(const std::shared_ptr<Layer> &layer, const Layer *sibling);
    virtual void replaceSublayer(const Layer *oldLayer, const std::shared_ptr<Layer> &newLayer);
    virtual void removeFromSuperlayer();
    std::optional<std::size_t> indexOfSublayer(const Layer *layer) const;
    bool isDescendantOf(const Layer *layer) const;
    // True for layers whose sublayers share its 3D space instead of being flattened into it.
    virtual bool preservesDepth() const { return false; }

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual void layoutSublayers();
    virtual void resizeSublayers(const QSizeF &oldSize);
    virtual void resizeWithOldSuperlayerSize(const QSizeF &oldSize);
    // Where a frame goes when its container changes from the old size to the new one, by the
    // autoresizing mask: the flexible margins and sizes share the change.
    static QRectF autoresizedFrame(int mask, const QRectF &frame, const QSizeF &oldSize, const QSizeF &newSize);

    // Actions: the animation to run when key changes, or none.
    virtual std::shared_ptr<Animation> actionForKey(const QString &key);
    virtual bool isAnimatableKey(const QString &key) const;
    // The implicit animation: a change of an animatable key of a layer that has been drawn
    // (displayIfNeeded() has run, as the renderer does for every layer it draws) animates for
    // the transaction's duration. A layer set up before it is first drawn does not animate.
    std::shared_ptr<Animation> defaultActionForKey(const QString &key) const;

    // Key-value access to every property; unknown keys are logged and ignored.
    virtual QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);

    // Explicit animations. Adding copies the animation; a key already in use is replaced.
    void addAnimation(const std::shared_ptr<Animation> &animation, const QString &key = {});
    void removeAnimation(const QString &key);
    void removeAllAnimations();
    std::shared_ptr<const Animation> animation(const QString &key) const;
    QStringList animationKeys() const;
    bool hasAnimations() const { return !m_animations.empty(); }

    // What is on screen now: a copy carrying the animated values at the clock's current time.
    std::shared_ptr<Layer> presentationLayer() const;
    QVariant presentationValue(const QString &key) const;

    // Geometry through 3D. A null layer stands for the space the tree's root is placed in.
    // Points are carried by the homographies of flattened layers; going down, a point is
    // intersected with the layer's plane.
    QPointF convertPointTo(const QPointF &point, const Layer *layer) const;
    QPointF convertPointFrom(const QPointF &point, const Layer *layer) const;
    // The smallest rectangle around the converted corners.
    QRectF convertRectTo(const QRectF &rect, const Layer *layer) const;
    QRectF convertRectFrom(const QRectF &rect, const Layer *layer) const;
    // The matrix that takes this layer's bounds coordinates into its superlayer's, sublayer
    // transform of the superlayer included.
    Transform3D transformToSuperlayer() const;

    // The deepest visible layer under a point given in the superlayer's coordinates; sublayers
    // in front win, inside a TransformLayer the one nearest the eye at that point.
    virtual Layer *hitTest(const QPointF &pointInSuperlayer);
    // The point in the layer's bounds coordinates counts as inside.
    virtual bool containsPoint(const QPointF &point) const;

    // Draws the layer and its sublayers in the layer's bounds coordinates (its own position and
    // transform are not applied).
    void renderInContext(QPainter &painter);

protected:
    // Stores a value without actions; answers false for an unknown key. Subclasses store their
    // own keys and pass the rest on.
    virtual bool assignValue(const QString &key, const QVariant &value);
    // A copy of the same class for presentation.
    virtual std::shared_ptr<Layer> makePresentationCopy() const;
    // Called after a property changed.
    virtual void didChangeValue(const QString &key, const QVariant &oldValue);
    // For display(): makes `image`, the layer's own drawing, its contents without an animation;
    // releaseDrawnContents() lets it go.
    void setDrawnContents(const QImage &image);

private:
    friend class AnimationScheduler;
    struct RunningAnimation {
        QString key;
        std::shared_ptr<Animation> animation;
        double beginTime = 0;
        std::shared_ptr<void> completionTicket;
        bool finished = false;
    };

    void changeValue(const QString &key, const QVariant &value);
    void runAction(const QString &key, std::shared_ptr<Animation> action);
    // index is asked for once the layer has left its old place.
    void attachSublayer(const std::shared_ptr<Layer> &layer, const std::function<std::size_t()> &index);
    void detachFromSuperlayer();
    // Ends animations whose time is over; answers whether any still runs.
    bool advanceAnimations(double now);
    void stopAnimation(RunningAnimation &running, bool finished);

    QRectF m_bounds;
    QPointF m_position;
    double m_zPosition = 0;
    QPointF m_anchorPoint{0.5, 0.5};
    double m_anchorPointZ = 0;
    Transform3D m_transform;
    Transform3D m_sublayerTransform;
    int m_autoresizingMask = NotSizable;
    bool m_hidden = false;
    double m_opacity = 1;
    QColor m_backgroundColor;
    QColor m_borderColor{Qt::black};
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
    std::shared_ptr<Layer> m_mask;
    QColor m_shadowColor{Qt::black};
    double m_shadowOpacity = 0;
    QSizeF m_shadowOffset{0, 3};
    double m_shadowRadius = 3;
    double m_blurRadius = 0;
    std::optional<QPainterPath> m_shadowPath;
    mutable QImage m_contents;  // rendered from m_contentsImage when that is set
    imaging::Image m_contentsImage;
    ContentsGravity m_contentsGravity = ContentsGravity::Resize;
    QRectF m_contentsRect{0, 0, 1, 1};
    QRectF m_contentsCenter{0, 0, 1, 1};
    double m_contentsScale = 1;
    mutable ShownPicture m_shownPicture;
    QString m_name;
    LayerDelegate *m_delegate = nullptr;
    bool m_needsDisplay = false;
    bool m_contentsDrawn = false;  // the contents are display()'s own
    bool m_needsDisplayOnBoundsChange = false;
    bool m_needsLayout = false;
    bool m_hasBeenDisplayed = false;  // drawn once: changes from now on are seen and animate

    Layer *m_superlayer = nullptr;
    std::vector<std::shared_ptr<Layer>> m_sublayers;
    std::vector<RunningAnimation> m_animations;
};

}  // namespace platform::animation
