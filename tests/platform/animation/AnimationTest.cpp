/*
 * Checks layer animation by comparing what a layer shows with the value its model holds at chosen
 * moments. Every test runs on a fixture with a small, already drawn layer tree and a manual clock,
 * so a change made at a known time gives a value that can be worked out by hand. Most checks
 * change or add something, move the clock, then read the presentation value. Endings, stop
 * handlers and frame counts also need a scheduler step, and work tied to the event loop needs
 * events processed. The clock and scheduler are reached through shared access points, so the
 * fixture has to leave them clean for the next test.
 */
#include "platform/animation/AnimationGroup.h"
#include "platform/animation/AnimationScheduler.h"
#include "platform/animation/BasicAnimation.h"
#include "platform/animation/KeyframeAnimation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerDelegate.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

using namespace platform::animation;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// A layer on screen (in a tree that has been drawn) on a clock that moves only when the test
// says so.
class Animations : public ::testing::Test {
protected:
    // The clock goes in first so that everything after it reads time 100. Drawing marks both
    // layers as shown, without which later changes would not animate, and the flush closes the
    // transaction that the set-up changes opened.
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        root->setBounds({0, 0, 10, 10});
        root->addSublayer(layer);
        draw();
        Transaction::flush();
    }
    void draw() { LayerRenderer::renderToImage(*root); }
    // Pending transaction work is flushed while the layers and clock still exist. The clock
    // pointer is cleared last because it refers to a member that dies with the fixture.
    void TearDown() override
    {
        Transaction::flush();
        root.reset();
        layer.reset();
        Clock::setCurrent(nullptr);
    }
    // Setting the clock alone is enough to change what is shown, since that is computed from the
    // time. The scheduler step is what retires finished animations, calls handlers and reports
    // frames.
    void advanceTo(double seconds)
    {
        clock.setNow(seconds);
        AnimationScheduler::shared().advance();
    }
    double shownOpacity() const { return layer->presentationValue("opacity").toDouble(); }
    QPointF shownPosition() const { return layer->presentationValue("position").toPointF(); }

    // Starts at 100, so a time such as 100.125 in a test means 0.125 seconds after set-up. Being
    // declared first, it also outlives the layers below.
    ManualClock clock{100};
    std::shared_ptr<Layer> root = std::make_shared<Layer>();
    std::shared_ptr<Layer> layer = std::make_shared<Layer>();
};

}  // namespace

TEST_F(Animations, ImplicitAnimationRunsAQuarterSecondFromWhatIsShown)
{
    layer->setOpacity(0);
    EXPECT_EQ(layer->opacity(), 0);  // the model changes at once
    EXPECT_DOUBLE_EQ(shownOpacity(), 1);
    const TimingFunction pacing = TimingFunction::standard();
    // Opacity runs from 1 to 0, so the shown value is one minus the paced progress. At t = 0.125
    // the progress fed to the curve is 0.125 / 0.25 = 0.5.
    for (double t : {0.05, 0.125, 0.2}) {
        advanceTo(100 + t);
        EXPECT_NEAR(shownOpacity(), 1 - pacing.valueAt(t / 0.25), 1e-9) << t;
    }
    // Changed again half way: the new animation starts where the old one is on screen.
    advanceTo(100.125);
    // The clock has just gone back from 100.2 to 100.125, which works because the shown value
    // depends on the time alone and the animation has not ended.
    const double midway = shownOpacity();
    layer->setOpacity(1);
    EXPECT_NEAR(shownOpacity(), midway, 1e-9);
    EXPECT_EQ(layer->animationKeys(), QStringList{"opacity"});
    // The second animation began at 100.125 and lasts 0.25 seconds, so this is exactly its end,
    // and reaching the end already removes it.
    advanceTo(100.375);
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_DOUBLE_EQ(shownOpacity(), 1);
}

TEST_F(Animations, TransactionSettingsAndDisabledActions)
{
    Transaction::begin();
    Transaction::setAnimationDuration(2);
    Transaction::setAnimationTimingFunction(TimingFunction::linear());
    layer->setPosition({100, 0});
    Transaction::begin();  // inner levels inherit the outer settings
    // Changed before actions are disabled in this level, so it still animates, with the outer two
    // seconds and linear pacing.
    layer->setZPosition(10);
    // Affects changes made from here on in this level; the bounds below therefore get no animation
    // key.
    Transaction::setDisableActions(true);
    layer->setBounds({0, 0, 50, 50});
    Transaction::commit();
    Transaction::commit();
    EXPECT_EQ(layer->animationKeys(), (QStringList{"position", "zPosition"}));
    advanceTo(101);
    // One of two seconds has passed with linear pacing: x is half of 100 and the z position half
    // of 10.
    EXPECT_NEAR(shownPosition().x(), 50, 1e-9);
    EXPECT_NEAR(layer->presentationValue("zPosition").toDouble(), 5, 1e-9);

    Transaction::begin();
    Transaction::setAnimationDuration(0);  // no animation at all
    layer->setOpacity(0.5);
    Transaction::commit();
    EXPECT_FALSE(layer->animation("opacity"));
}

TEST_F(Animations, LayersNotYetOnScreenDoNotAnimate)
{
    // Set up after being added but before being drawn: nothing to animate from.
    auto fresh = std::make_shared<Layer>();
    // The parent has been drawn, but that does not count for a new sublayer: it has to be drawn
    // itself before its changes animate.
    root->addSublayer(fresh);
    fresh->setBounds({0, 0, 5, 5});
    fresh->setOpacity(0.5);
    EXPECT_FALSE(fresh->hasAnimations());
    draw();
    fresh->setOpacity(0.2);
    EXPECT_EQ(fresh->animationKeys(), QStringList{"opacity"});
}

TEST_F(Animations, DelegateAndSubclassDecideTheAction)
{
    struct OnlyOpacity : LayerDelegate {
        // The optional separates "no answer" from "answered with nothing". An empty optional falls
        // through to the default action, while a null pointer inside it suppresses the animation.
        std::optional<std::shared_ptr<Animation>> actionForLayer(Layer &, const QString &key) override
        {
            if (key == "opacity")
                return std::nullopt;  // not answered: the layer's default
            return std::shared_ptr<Animation>();  // answered: no action
        }
    } delegate;
    layer->setDelegate(&delegate);
    layer->setOpacity(0.2);
    layer->setPosition({5, 5});
    EXPECT_EQ(layer->animationKeys(), QStringList{"opacity"});
    // The delegate is a local passed by raw pointer and the layer lives until TearDown, so it must
    // be detached before the scope ends.
    layer->setDelegate(nullptr);
}

TEST_F(Animations, BasicAnimationValueCombinations)
{
    // Sets the model value that the open-ended cases lean on. The implicit animation this change
    // starts is then dropped so that it cannot mix with the one under test.
    layer->setValue("opacity", 0.5);
    layer->removeAllAnimations();
    // An empty QVariant means that end is not given. The expected value is start + 0.25 * (end -
    // start): "from and by" runs 0.2 to 0.6 and gives 0.3, "by and to" runs 0.6 to 1.0 and gives
    // 0.7, and "by only" runs 0.5 to 0.7 and gives 0.55.
    struct Case {
        const char *name;
        QVariant from, to, by;
        double atQuarter;
    } cases[] = {
        {"from and to", 0.0, 1.0, {}, 0.25},
        {"from and by", 0.2, {}, 0.4, 0.3},
        {"by and to", {}, 1.0, 0.4, 0.7},
        {"from only ends at the model value", 0.1, {}, {}, 0.2},
        {"to only starts at the model value", {}, 0.9, {}, 0.6},
        {"by only", {}, {}, 0.2, 0.55},
    };
    for (const Case &c : cases) {
        auto animation = std::make_shared<BasicAnimation>("opacity");
        animation->setDuration(1);
        animation->setFromValue(c.from);
        animation->setToValue(c.to);
        animation->setByValue(c.by);
        // Each case moves the clock on by a quarter second, so the start is taken from the current
        // time, not from 100.
        animation->setBeginTime(clock.now());
        layer->addAnimation(animation, "test");
        clock.advance(0.25);
        EXPECT_NEAR(shownOpacity(), c.atQuarter, 1e-9) << c.name;
        layer->removeAnimation("test");
    }
}

TEST_F(Animations, RepeatReverseAndFill)
{
    auto animation = std::make_shared<BasicAnimation>("zPosition");
    animation->setFromValue(0.0);
    animation->setToValue(10.0);
    animation->setDuration(1);
    // A repeat covers the forward and the back run together: 2 repeats of 2 seconds, from 101 to
    // 105. At 102.25 the first back run is a quarter done, giving 7.5; at 103.25 the second
    // forward run is a quarter done, giving 2.5.
    animation->setRepeatCount(2);
    animation->setAutoreverses(true);
    animation->setFillMode(FillMode::Forwards);
    // Keeps the animation attached after 105, which the forward fill needs in order to go on
    // supplying a value.
    animation->setRemovedOnCompletion(false);
    animation->setBeginTime(101);  // one second from now
    layer->addAnimation(animation, "bob");
    struct Sample {
        double time, z;
    } samples[] = {{100.5, 0 /* model value before it begins */},
                   {101.25, 2.5}, {101.75, 7.5}, {102.25, 7.5}, {102.5, 5},
                   {103.25, 2.5}, {104.5, 5}, {105.5, 0 /* filled at the end of the back run */}};
    for (const Sample &sample : samples) {
        advanceTo(sample.time);
        EXPECT_NEAR(layer->presentationValue("zPosition").toDouble(), sample.z, 1e-9) << sample.time;
    }
    EXPECT_TRUE(layer->animation("bob"));  // kept: not removed on completion

    auto backwards = std::make_shared<BasicAnimation>("opacity");
    backwards->setFromValue(0.25);
    backwards->setToValue(0.75);
    // The start lies a second ahead, so the backwards fill must already show the from value, 0.25,
    // instead of the model's 1.
    backwards->setBeginTime(clock.now() + 1);
    backwards->setFillMode(FillMode::Backwards);
    layer->addAnimation(backwards, "early");
    EXPECT_NEAR(shownOpacity(), 0.25, 1e-9);
}

TEST_F(Animations, BounceKeyFramesAreSpacedEvenly)
{
    // The six points of a bounce moving in from (0, 0) to (100, 0).
    const double xs[] = {0, 18.25, 91.5, 112.5, 90, 100};
    QVariantList values;
    for (double x : xs)
        values.append(QPointF(x, 0));
    auto bounce = std::make_shared<KeyframeAnimation>("position");
    bounce->setValues(values);
    bounce->setDuration(1);
    layer->addAnimation(bounce, "bounce");
    for (int i = 0; i < 6; ++i) {
        // Six values make five segments of 0.2 seconds. The last sample is taken just before 101,
        // because at the end itself the animation is over and the model position would show.
        clock.setNow(100 + i * 0.2 - (i == 5 ? 1e-12 : 0));
        EXPECT_NEAR(shownPosition().x(), xs[i], 1e-6) << i;
    }
    // Halfway between the key frames at 100.2 and 100.4. Moving back is possible because no
    // scheduler step has retired the animation.
    clock.setNow(100.3);
    EXPECT_NEAR(shownPosition().x(), (18.25 + 91.5) / 2, 1e-9);
}

TEST_F(Animations, KeyTimesTimingFunctionsAndDiscreteSteps)
{
    KeyframeAnimation animation("opacity");
    animation.setValues({0.0, 1.0, 0.0});
    animation.setKeyTimes({0, 0.8, 1});
    // Progress 0.4 is the middle of the segment from 0 to 0.8, and 0.9 the middle of the one from
    // 0.8 to 1, so both give 0.5.
    EXPECT_NEAR(animation.valueAtProgress(0.4).toDouble(), 0.5, 1e-12);
    EXPECT_NEAR(animation.valueAtProgress(0.9).toDouble(), 0.5, 1e-12);
    // One function per segment, so two for three values. Each receives the progress within its
    // segment: 0.4 overall is 0.5 here.
    animation.setTimingFunctions({TimingFunction::easeIn(), TimingFunction::linear()});
    EXPECT_NEAR(animation.valueAtProgress(0.4).toDouble(), TimingFunction::easeIn().valueAt(0.5), 1e-12);
    animation.setKeyTimes({0, 0.5});  // wrong length: spaced evenly instead
    animation.setTimingFunctions({});
    EXPECT_NEAR(animation.valueAtProgress(0.25).toDouble(), 0.5, 1e-12);
    // Values now hold until the next key time without blending, so with even spacing the step from
    // 0 to 1 falls at 0.5.
    animation.setCalculationMode(KeyframeAnimation::CalculationMode::Discrete);
    EXPECT_EQ(animation.valueAtProgress(0.49).toDouble(), 0.0);
    EXPECT_EQ(animation.valueAtProgress(0.51).toDouble(), 1.0);
}

TEST_F(Animations, GroupRunsMembersOnItsOwnTimeline)
{
    auto fade = std::make_shared<BasicAnimation>("opacity");
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    fade->setDuration(1);
    auto move = std::make_shared<BasicAnimation>("position");
    move->setFromValue(QPointF(0, 0));
    move->setToValue(QPointF(100, 0));
    move->setDuration(1);
    // A member's begin time counts from the start of its group, not on the layer's clock, so this
    // move starts at 101.
    move->setBeginTime(1);  // one second into the group
    auto group = std::make_shared<AnimationGroup>();
    group->setAnimations({fade, move});
    group->setDuration(1.5);  // cuts the move off half way
    layer->addAnimation(group, "group");
    clock.setNow(100.5);
    EXPECT_NEAR(shownOpacity(), 0.5, 1e-9);
    EXPECT_NEAR(shownPosition().x(), 0, 1e-9);  // the model value: the move has not begun
    // The move is 0.25 seconds into its one-second run, hence x = 25 below.
    clock.setNow(101.25);
    EXPECT_NEAR(shownOpacity(), 1, 1e-9);  // model value again: the fade is over
    EXPECT_NEAR(shownPosition().x(), 25, 1e-9);
    advanceTo(101.5);
    EXPECT_FALSE(layer->hasAnimations());
}

TEST_F(Animations, StopHandlersAndRemovalByKey)
{
    std::vector<std::pair<QString, bool>> stops;
    // The name is captured by value because the handler outlives this call, while the list is
    // shared by reference and collects the stops in order.
    const auto make = [&stops](const QString &name, double duration) {
        auto animation = std::make_shared<BasicAnimation>("opacity");
        animation->setFromValue(0.0);
        animation->setDuration(duration);
        animation->setStopHandler([&stops, name](bool finished) { stops.emplace_back(name, finished); });
        return animation;
    };
    layer->addAnimation(make("replaced", 1), "a");
    layer->addAnimation(make("replacement", 1), "a");  // same key: the first one stops early
    layer->addAnimation(make("removed", 1), "b");
    layer->addAnimation(make("runs out", 0.5), "c");
    auto caller = make("caller's copy", 1);
    layer->addAnimation(caller, "d");
    caller->setDuration(100);  // the layer runs its own copy
    layer->removeAnimation("b");
    // Two steps, so that the half-second animation is reported before the two that end at 101.
    advanceTo(100.5);
    advanceTo(101);
    // The flag is true just for animations that reached their end; replacing or removing one
    // reports false. The copy under "d" ends at 101 despite the caller's later duration of 100.
    const std::vector<std::pair<QString, bool>> expected = {
        {"replaced", false}, {"removed", false}, {"runs out", true}, {"replacement", true}, {"caller's copy", true}};
    EXPECT_EQ(stops, expected);
    EXPECT_FALSE(layer->hasAnimations());
}

TEST_F(Animations, EndlessAnimationRepeatsUntilRemoved)
{
    auto glow = std::make_shared<BasicAnimation>("backgroundColor");
    glow->setFromValue(QColor(0, 0, 0, 0));
    glow->setToValue(QColor(255, 0, 0));
    glow->setDuration(2);
    glow->setAutoreverses(true);
    glow->setRepeatCount(std::numeric_limits<float>::max());
    layer->addAnimation(glow, "backgroundColor");
    // A forward and back cycle takes 4 seconds, so a million seconds is 250000 whole cycles. The
    // extra second is half of a forward run, giving alpha 0.5.
    advanceTo(100 + 1e6 + 1);  // a million seconds later, in the middle of a forward run
    EXPECT_NEAR(layer->presentationValue("backgroundColor").value<QColor>().alphaF(), 0.5, 0.01);
    EXPECT_TRUE(AnimationScheduler::shared().isRunning());
    layer->removeAnimation("backgroundColor");
    advanceTo(100 + 2e6);
    EXPECT_FALSE(AnimationScheduler::shared().isRunning());
}

TEST_F(Animations, CompletionWaitsForTheTransactionsAnimationsInnermostFirst)
{
    std::vector<QString> order;
    Transaction::begin();
    Transaction::setCompletionBlock([&order] { order.push_back("outer"); });
    Transaction::setAnimationDuration(1);
    layer->setOpacity(0.5);
    Transaction::begin();
    Transaction::setCompletionBlock([&order] { order.push_back("inner"); });
    // Animates with the duration of 1 inherited from the outer level, so both animations end at
    // 101 and only the nesting decides the order of the blocks.
    layer->setPosition({10, 10});
    Transaction::commit();
    Transaction::begin();
    Transaction::setCompletionBlock([&order] { order.push_back("empty"); });
    Transaction::commit();  // nothing to wait for: completes at once
    EXPECT_EQ(order, std::vector<QString>{"empty"});
    Transaction::commit();
    advanceTo(100.5);
    EXPECT_EQ(order, std::vector<QString>{"empty"});
    advanceTo(101);
    EXPECT_EQ(order, (std::vector<QString>{"empty", "inner", "outer"}));

    // An animation removed early counts as ended; so does one whose layer goes away.
    order.clear();
    auto doomed = std::make_shared<Layer>();
    root->addSublayer(doomed);
    // The new layer must be drawn first, or its opacity change would start no animation and its
    // block would not have to wait.
    draw();
    Transaction::begin();
    Transaction::setCompletionBlock([&order] { order.push_back("removed"); });
    layer->setZPosition(3);
    Transaction::commit();
    Transaction::begin();
    Transaction::setCompletionBlock([&order] { order.push_back("gone"); });
    doomed->setOpacity(0);
    Transaction::commit();
    // The clock does not move from here on, so the blocks run because of the removals themselves.
    layer->removeAnimation("zPosition");
    doomed->removeFromSuperlayer();
    doomed.reset();
    EXPECT_EQ(order, (std::vector<QString>{"removed", "gone"}));
}

TEST_F(Animations, ImplicitTransactionCommitsAtTheEndOfTheEventLoopPass)
{
    bool completed = false;
    // Called without a begin, this opens an implicit transaction, as the depth of 1 shows. It
    // holds no animations, so its block can run as soon as it commits.
    Transaction::setCompletionBlock([&completed] { completed = true; });
    EXPECT_EQ(Transaction::depth(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_TRUE(completed);
}

TEST_F(Animations, PathsColoursTransformsAndPresentationCopies)
{
    auto shape = std::make_shared<ShapeLayer>();
    root->addSublayer(shape);
    draw();
    QPainterPath small, large;
    small.addRect(0, 0, 10, 10);
    large.addRect(0, 0, 30, 50);
    Transaction::begin();
    // Puts the small path in place without animating, so that the next change starts from it.
    Transaction::setDisableActions(true);
    shape->setPath(small);
    Transaction::commit();
    Transaction::begin();
    Transaction::setAnimationTimingFunction(TimingFunction::linear());
    shape->setPath(large);
    shape->setFillColor(QColor(255, 255, 255));
    shape->setTransform(Transform3D::translation(100, 0, 0));
    Transaction::commit();
    clock.setNow(100.125);
    // The default quarter second is half over. Both paths come from addRect, so their points pair
    // up: 10 by 10 and 30 by 50 meet at 20 by 30. The cast also checks that the copy keeps the
    // layer's own type.
    const auto shown = std::dynamic_pointer_cast<ShapeLayer>(shape->presentationLayer());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->path().boundingRect(), QRectF(0, 0, 20, 30));
    EXPECT_NEAR(shown->fillColor().redF(), 0.5, 0.01);
    EXPECT_NEAR(shown->transform().m41, 50, 1e-9);
    EXPECT_EQ(shape->path(), large);
}

TEST_F(Animations, ChangesAskForOneFrameAndRunningAnimationsForOneEachStep)
{
    // Lets any frame already requested during set-up pass before the observer starts counting.
    QCoreApplication::processEvents();
    int frames = 0;
    const int observer = AnimationScheduler::shared().addFrameObserver([&frames] { ++frames; });
    Transaction::begin();
    Transaction::setDisableActions(true);
    layer->setOpacity(0.3);
    layer->setPosition({4, 4});
    Transaction::commit();
    EXPECT_EQ(frames, 0);  // not before the event loop runs
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1);  // two changes, one frame
    layer->setZPosition(2);  // animated
    QCoreApplication::processEvents();
    // Discards the frames caused by the change itself, leaving one for each of the two steps
    // below.
    frames = 0;
    advanceTo(100.1);
    advanceTo(100.2);
    EXPECT_EQ(frames, 2);
    // The scheduler is shared between tests and the observer writes to a local variable, so it
    // must be removed before this test returns.
    AnimationScheduler::shared().removeFrameObserver(observer);
    advanceTo(100.3);
    EXPECT_EQ(frames, 2);
}
