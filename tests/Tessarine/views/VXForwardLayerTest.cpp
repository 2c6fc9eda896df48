#include "Tessarine/views/VXForwardLayer.h"
#include "platform/appkit/View.h"

#include <gtest/gtest.h>

using platform::animation::Layer;
using Tessarine::VXForwardLayer;

namespace {

std::shared_ptr<Layer> named(const char *name)
{
    auto layer = std::make_shared<Layer>();
    layer->setName(QString::fromLatin1(name));
    return layer;
}

QStringList names(const Layer &layer)
{
    QStringList result;
    for (const auto &sublayer : layer.sublayers())
        result << sublayer->name();
    return result;
}

}  // namespace

TEST(VXForwardLayerTest, AdditionsLandInTheTargetAndFollowItWhenItChanges)
{
    VXForwardLayer forward;
    auto loose = named("loose");
    forward.addSublayer(loose);
    EXPECT_EQ(names(forward), QStringList{"loose"});

    auto first = named("first");
    forward.addSublayer(first);   // no target yet: stays here
    forward.setForwardLayer(first);
    // The loose layer gathered under the target; the target itself stays a direct sublayer.
    EXPECT_EQ(names(forward), QStringList{"first"});
    EXPECT_EQ(names(*first), QStringList{"loose"});

    forward.addSublayer(named("added"));
    forward.addSublayer(first);  // the target goes to the forward layer itself
    EXPECT_EQ(names(*first), (QStringList{"loose", "added"}));
    EXPECT_EQ(names(forward), QStringList{"first"});

    auto second = named("second");
    forward.setForwardLayer(second);
    EXPECT_TRUE(first->sublayers().empty());
    EXPECT_EQ(names(*second), (QStringList{"loose", "added", "first"}));

    forward.setForwardLayer(nullptr);
    EXPECT_TRUE(second->sublayers().empty());
    EXPECT_EQ(names(forward), (QStringList{"loose", "added", "first"}));
}

TEST(VXForwardLayerTest, InsertionsActOnTheTarget)
{
    VXForwardLayer forward;
    auto target = named("target");
    forward.setForwardLayer(target);
    auto a = named("a");
    auto b = named("b");
    forward.addSublayer(a);
    forward.addSublayer(b);

    forward.insertSublayer(named("far"), 100);  // capped at the target's count
    EXPECT_EQ(names(*target), (QStringList{"a", "b", "far"}));
    forward.insertSublayerAbove(named("aboveA"), a.get());
    forward.insertSublayerBelow(named("belowB"), b.get());
    EXPECT_EQ(names(*target), (QStringList{"a", "aboveA", "belowB", "b", "far"}));

    // A sibling that is not under the target counts as none: below none is the bottom.
    auto stranger = named("stranger");
    forward.insertSublayerBelow(named("bottom"), stranger.get());
    forward.insertSublayerAbove(named("top"), stranger.get());
    EXPECT_EQ(target->sublayers().front()->name(), "bottom");
    EXPECT_EQ(target->sublayers().back()->name(), "top");
    EXPECT_TRUE(forward.sublayers().empty());
}

TEST(VXForwardLayerTest, SettingSublayersForwardsAllButTheTargetAndReplaceStaysHere)
{
    VXForwardLayer forward;
    auto target = named("target");
    forward.setForwardLayer(target);
    forward.setSublayers({target, named("x"), named("y")});
    EXPECT_EQ(names(forward), QStringList{"target"});
    EXPECT_EQ(names(*target), (QStringList{"x", "y"}));
    EXPECT_FALSE(forward.isUpdatingSublayers());

    // Replacing is not forwarded: it acts on the forward layer's own sublayers.
    auto other = named("other");
    forward.replaceSublayer(target.get(), other);
    EXPECT_EQ(names(forward), QStringList{"other"});
}

TEST(VXForwardLayerTest, ACopyHasNoTarget)
{
    VXForwardLayer forward;
    forward.setOpacity(0.5);
    forward.setForwardLayer(named("target"));
    VXForwardLayer copy(forward);
    EXPECT_EQ(copy.forwardLayer(), nullptr);
    EXPECT_DOUBLE_EQ(copy.opacity(), 0.5);
}

TEST(VXForwardLayerTest, AViewTakesItAsItsRootLayer)
{
    platform::appkit::View view;
    view.resize(80, 40);
    auto forward = std::make_shared<VXForwardLayer>(view.layer());
    auto image = named("image");
    forward->setForwardLayer(image);
    view.setRootLayer(forward);
    EXPECT_EQ(&view.layer(), forward.get());
    EXPECT_EQ(view.layer().bounds(), QRectF(0, 0, 80, 40));
    view.layer().addSublayer(named("controls"));
    EXPECT_EQ(names(*image), QStringList{"controls"});
    view.setRootLayer(nullptr);  // refused
    EXPECT_EQ(&view.layer(), forward.get());
}
