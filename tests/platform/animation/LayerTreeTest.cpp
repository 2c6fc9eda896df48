#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerDelegate.h"
#include "platform/animation/Transaction.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace platform::animation;

namespace {

std::vector<Layer *> sublayersOf(const Layer &layer)
{
    std::vector<Layer *> result;
    for (const auto &sublayer : layer.sublayers())
        result.push_back(sublayer.get());
    return result;
}

// Hands every added layer on to a target, calling the base operations to act on itself: the
// shape of redirection that the tree operations are virtual for.
class RedirectingLayer : public Layer {
public:
    std::shared_ptr<Layer> target;
    void addSublayer(const std::shared_ptr<Layer> &layer) override
    {
        if (target && layer != target)
            target->addSublayer(layer);
        else
            Layer::addSublayer(layer);
    }
};

// Records the action keys it is asked about.
class RecordingLayer : public Layer {
public:
    QStringList askedKeys;
    std::shared_ptr<Animation> actionForKey(const QString &key) override
    {
        askedKeys.append(key);
        return Layer::actionForKey(key);
    }
};

// Counts its layer's layouts and drawings; a drawing is a red square at the top left.
struct CountingDelegate : LayerDelegate {
    int layouts = 0, drawings = 0;
    void layoutSublayers(Layer &) override { ++layouts; }
    void drawLayer(Layer &, QPainter &painter) override
    {
        ++drawings;
        painter.fillRect(QRectF(0, 0, 10, 10), Qt::red);
    }
};

}  // namespace

TEST(LayerTree, InsertionPlacesAndMovesLayers)
{
    Layer root;
    auto a = std::make_shared<Layer>(), b = std::make_shared<Layer>(), c = std::make_shared<Layer>();
    root.addSublayer(a);
    root.addSublayer(b);
    root.insertSublayer(c, 100);  // clamped to the end
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{a.get(), b.get(), c.get()}));
    root.insertSublayer(c, 0);  // moving within the same superlayer
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{c.get(), a.get(), b.get()}));
    root.insertSublayer(c, 1);  // the layer ends at the index it is given
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{a.get(), c.get(), b.get()}));
    root.insertSublayerAbove(a, c.get());
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{c.get(), a.get(), b.get()}));
    root.insertSublayerBelow(b, a.get());
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{c.get(), b.get(), a.get()}));

    // A sibling that is not a sublayer counts as none: above none is on top, below none first.
    Layer stranger;
    root.insertSublayerAbove(c, &stranger);
    EXPECT_EQ(root.sublayers().back().get(), c.get());
    root.insertSublayerBelow(a, nullptr);
    EXPECT_EQ(root.sublayers().front().get(), a.get());

    // Adding to another superlayer moves the layer there.
    Layer other;
    other.addSublayer(b);
    EXPECT_EQ(b->superlayer(), &other);
    EXPECT_EQ(root.sublayers().size(), 2u);
}

TEST(LayerTree, ReplaceRemoveAndSetSublayers)
{
    Layer root;
    auto a = std::make_shared<Layer>(), b = std::make_shared<Layer>(), c = std::make_shared<Layer>();
    root.setSublayers({a, b});
    root.replaceSublayer(a.get(), c);
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{c.get(), b.get()}));
    EXPECT_EQ(a->superlayer(), nullptr);
    root.replaceSublayer(a.get(), b);  // a is not a sublayer: nothing changes
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{c.get(), b.get()}));

    // The superlayer may hold the only reference of a layer that removes itself.
    std::weak_ptr<Layer> weak = b;
    b.reset();
    root.sublayers().back()->removeFromSuperlayer();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{c.get()}));

    root.setSublayers({a});
    EXPECT_EQ(sublayersOf(root), (std::vector<Layer *>{a.get()}));
    EXPECT_EQ(c->superlayer(), nullptr);
    EXPECT_EQ(root.indexOfSublayer(a.get()), 0u);
    EXPECT_FALSE(root.indexOfSublayer(c.get()));
}

TEST(LayerTree, CyclesAreRefused)
{
    auto root = std::make_shared<Layer>();
    auto child = std::make_shared<Layer>(), grandchild = std::make_shared<Layer>();
    root->addSublayer(child);
    child->addSublayer(grandchild);
    grandchild->addSublayer(root);
    child->addSublayer(child);
    EXPECT_EQ(root->superlayer(), nullptr);
    EXPECT_EQ(child->superlayer(), root.get());
    EXPECT_TRUE(grandchild->isDescendantOf(root.get()));
    EXPECT_FALSE(root->isDescendantOf(grandchild.get()));
}

TEST(LayerTree, SublayersOutliveNothingWhenTheSuperlayerGoesAway)
{
    auto child = std::make_shared<Layer>();
    {
        Layer root;
        root.addSublayer(child);
        EXPECT_EQ(child->superlayer(), &root);
    }
    EXPECT_EQ(child->superlayer(), nullptr);
}

TEST(LayerTree, OverriddenOperationsRedirectAdditions)
{
    RedirectingLayer forward;
    auto loose = std::make_shared<Layer>();
    forward.addSublayer(loose);
    EXPECT_EQ(loose->superlayer(), &forward);
    forward.target = std::make_shared<Layer>();
    forward.addSublayer(forward.target);
    auto later = std::make_shared<Layer>();
    forward.addSublayer(later);
    EXPECT_EQ(later->superlayer(), forward.target.get());
    EXPECT_EQ(sublayersOf(forward), (std::vector<Layer *>{loose.get(), forward.target.get()}));
}

TEST(LayerTree, ActionKeysForOrderingAndLayout)
{
    Layer root;
    auto layer = std::make_shared<RecordingLayer>();
    root.addSublayer(layer);
    layer->setNeedsLayout();
    layer->layoutIfNeeded();
    layer->layoutIfNeeded();  // nothing left to lay out
    layer->removeFromSuperlayer();
    EXPECT_EQ(layer->askedKeys, (QStringList{"onOrderIn", "onLayout", "onOrderOut"}));
}

TEST(LayerTree, BoundsChangesDriveLayoutDisplayAndAutoresizing)
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    CountingDelegate delegate;
    Layer root;
    root.setDelegate(&delegate);
    root.setNeedsDisplayOnBoundsChange(true);
    root.setBounds({0, 0, 200, 100});
    auto stretchy = std::make_shared<Layer>(), pinned = std::make_shared<Layer>();
    root.addSublayer(stretchy);
    root.addSublayer(pinned);
    stretchy->setFrame({10, 10, 180, 80});
    stretchy->setAutoresizingMask(WidthSizable | HeightSizable);
    pinned->setFrame({150, 10, 40, 20});
    pinned->setAutoresizingMask(MinXMargin | MaxYMargin);
    EXPECT_TRUE(root.needsDisplay());
    root.displayIfNeeded();
    EXPECT_EQ(delegate.drawings, 1);
    EXPECT_EQ(root.contents().size(), QSize(200, 100));
    EXPECT_EQ(root.contents().pixelColor(5, 5), QColor(Qt::red));

    root.setBounds({0, 0, 300, 150});
    EXPECT_EQ(stretchy->frame(), QRectF(10, 10, 280, 130));
    EXPECT_EQ(pinned->frame(), QRectF(250, 10, 40, 20));
    root.layoutIfNeeded();
    EXPECT_EQ(delegate.layouts, 1);
    root.setDelegate(nullptr);
    Transaction::commit();
}

// Only a drawing of the layer's own is let go, and it is drawn again on the next display;
// contents set on the layer are its owner's and stay.
TEST(LayerTree, ReleasingLetsGoOfOwnDrawingOnly)
{
    CountingDelegate delegate;
    Layer drawn;
    drawn.setDelegate(&delegate);
    drawn.setBounds({0, 0, 20, 20});
    drawn.setNeedsDisplay();
    drawn.displayIfNeeded();
    ASSERT_EQ(delegate.drawings, 1);
    drawn.releaseDrawnContents();
    EXPECT_TRUE(drawn.contents().isNull());
    EXPECT_TRUE(drawn.needsDisplay());
    drawn.displayIfNeeded();
    EXPECT_EQ(delegate.drawings, 2);
    EXPECT_EQ(drawn.contents().pixelColor(5, 5), QColor(Qt::red));

    QImage given(8, 8, QImage::Format_ARGB32_Premultiplied);
    given.fill(Qt::blue);
    for (bool displayedFirst : {false, true}) {
        Layer set;
        set.setDelegate(&delegate);
        set.setBounds({0, 0, 8, 8});
        if (displayedFirst) {
            set.setNeedsDisplay();
            set.displayIfNeeded();
        }
        set.setContents(given);
        set.releaseDrawnContents();
        EXPECT_EQ(set.contents().pixelColor(1, 1), QColor(Qt::blue)) << displayedFirst;
        EXPECT_FALSE(set.needsDisplay());
        set.setDelegate(nullptr);
    }
    drawn.setDelegate(nullptr);
}

TEST(LayerTree, ValuesByKey)
{
    Layer layer;
    layer.setValue("opacity", 0.5);
    layer.setValue("position", QPointF(3, 4));
    layer.setValue("transform", QVariant::fromValue(Transform3D::translation(1, 2, 3)));
    EXPECT_EQ(layer.opacity(), 0.5);
    EXPECT_EQ(layer.value("position").toPointF(), QPointF(3, 4));
    EXPECT_EQ(layer.transform().m43, 3);
    layer.setValue("noSuchKey", 1);  // logged and ignored
    EXPECT_FALSE(layer.value("noSuchKey").isValid());
}

TEST(LayerTree, CopyTakesPropertiesButNotTheTree)
{
    Layer original;
    auto sublayer = std::make_shared<Layer>();
    original.addSublayer(sublayer);
    original.setName("original");
    original.setOpacity(0.25);
    original.setShadowOffset({1, 2});
    const Layer copy(original);
    EXPECT_EQ(copy.name(), "original");
    EXPECT_EQ(copy.opacity(), 0.25);
    EXPECT_EQ(copy.shadowOffset(), QSizeF(1, 2));
    EXPECT_TRUE(copy.sublayers().empty());
    EXPECT_EQ(copy.superlayer(), nullptr);
}

TEST(LayerTree, SubclassesRefineSetters)
{
    // A transform that can be locked, and bounds that reset a perspective: the two kinds of
    // refinement the layer classes above this one make. setFrame() goes through setBounds().
    struct Refined : Layer {
        bool locked = false;
        int boundsChanges = 0;
        void setTransform(const Transform3D &transform) override
        {
            if (!locked)
                Layer::setTransform(transform);
        }
        void setBounds(const QRectF &bounds) override
        {
            ++boundsChanges;
            Layer::setBounds(bounds);
        }
    } layer;
    layer.setTransform(Transform3D::scale(2, 2));
    layer.locked = true;
    layer.setTransform(Transform3D::scale(3, 3));
    EXPECT_EQ(layer.transform(), Transform3D::scale(2, 2));
    layer.setFrame({0, 0, 10, 10});
    EXPECT_EQ(layer.boundsChanges, 1);
}
