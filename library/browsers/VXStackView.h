#pragma once

#include "platform/appkit/View.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <memory>

class VX3DLayer;
class VXGridItem;

// A pile of thumbnails lying tilted back in perspective, fanned out so that the upper ones show
// above each other (at most 20, 3 points apart, the top item highest), over a shadow strip. The
// whole pile is one button: a click on it is reported to the delegate. The items stay (hidden)
// subviews of the stack, but their own layers are drawn inside the stack's perspective layer, each
// carried by a pile layer that places and tilts it; the items never receive the pointer
// themselves. Every rebuild gives each place the same small sideways jitter,
// drawn from the stack's own generator seeded once.
class VXStackView : public platform::appkit::View {
    Q_OBJECT
public:
    static constexpr int fannedItems = 20;
    static inline const QString wrongSuperlayerWarning = QStringLiteral("Warning: Wrong superlayer for Layer 3D");

    // shadowVisible: whether the strip shows while items exist (interface files start without).
    explicit VXStackView(QWidget *parent = nullptr, bool shadowVisible = true);
    ~VXStackView() override;

    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio);
    // The frame every added item gets (y up from the stack's bottom edge).
    QRectF baseRect() const { return m_baseRect; }
    // The base frame of a stack that wide, for items of that ratio.
    static QRectF baseRectForWidth(double width, double ratio);
    void setFrame(const QRectF &frame);

    // Puts the item on top (append false) or at the bottom; an item of an equal context leaves
    // first.
    void addGridItem(VXGridItem *item, bool append);
    void removeItemWithContext(const QVariant &context);
    void removeAllItems();
    void instantReplaceGridItems(const QList<VXGridItem *> &items);
    QList<VXGridItem *> gridItems() const;
    VX3DLayer &containerLayer() const { return *m_layer3D; }
    platform::animation::Layer &shadowLayer() const { return *m_shadowLayer; }
    // The layer that places an item in the pile (it carries the item's own layer); null for an
    // item not in the pile.
    platform::animation::Layer *pileLayer(const VXGridItem *item) const;

    // How high the pile reaches: 0 without items.
    double neededHeight() const;
    // Where the pile's top edge lies (y up); the shadow strip's top without items.
    double trackingTop() const;
    QRectF trackingRect() const { return m_trackingRect; }

    bool shadowVisible() const { return m_shadowVisible; }
    void setShadowVisible(bool visible);
    // A QObject implementing VXStackViewDelegate; held weakly.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    quint32 seed() const { return m_seed; }
    void setSeed(quint32 seed) { m_seed = seed; }

    // Places every item's layer in the pile.
    void updateLayers();
    void updateTrackingAreas() override;
    QWidget *hitTest(const QPointF &point) override;

protected:
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ensureLayerTree();
    void removeItem(VXGridItem *item);
    void popCursor();

    double m_aspectRatio = 16.0 / 9.0;
    QList<QPointer<VXGridItem>> m_stackedItems;
    QHash<const VXGridItem *, std::shared_ptr<platform::animation::Layer>> m_pileLayers;
    std::shared_ptr<platform::animation::Layer> m_shadowLayer;
    std::shared_ptr<VX3DLayer> m_layer3D;
    QRectF m_baseRect;
    QRectF m_trackingRect;
    QPointer<QObject> m_delegate;
    quint32 m_seed = 0;
    bool m_shadowVisible;
    QPointer<QWidget> m_cursorWindow;
};
