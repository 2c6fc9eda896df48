/*
 * Exercises VXEffect from outside, with a recorder standing where a chain of effects ends.
 * Descriptions and settings go into VXEffect::make, a picture and global settings enter at an
 * effect, and the checks look at what the recorder got, what the filter holds and what the
 * settings store. Where the test filter is used, its inputAmount shifts the picture sideways, so
 * the left edge of the resulting extent shows the amount applied. Every test registers its filter
 * class before it builds an effect. Relative amounts are stored as fractions and reach the filter
 * multiplied by a reference length, which is what most of the expected numbers come from.
 */
#include "EffectTestFilter.h"

#include "library/compositing/VXSimpleShadowFilter.h"
#include "library/effects/VXEffect.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/Extent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGradientStops>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <limits>

using platform::foundation::Color;
using platform::foundation::LogCapture;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::UndoManager;
using platform::imaging::Image;

namespace {

// Stands in for the holder view at the end of a chain.
struct FakeHolder : VXEffectSuccessor {
    // A null image is counted but does not replace the last picture, so a test can tell a call
    // without an image from a call that never came.
    void setInputImage(const Image &image) override
    {
        if (!image.isNull())
            received = image;
        ++imageCount;
    }
    void setGlobalSettings(const QVariantMap &settings) override { globals = settings; }
    // Only counts the call; the picture received earlier stays in place.
    void removeImageInput() override { ++removals; }
    void addResourcesToArray(QStringList &) override {}

    Image received;
    int imageCount = 0;
    QVariantMap globals;
    int removals = 0;
};

// A plain colour has no bounds, so the crop gives the picture its size. It starts at x = 0, which
// makes the left edge of an output equal to the sum of the shifts applied to it.
Image picture(double width, double height)
{
    return Image::fromColour(Qt::red).cropped(QRectF(0, 0, width, height));
}

// Describes an effect with one relative input, one global mapped to a filter input, and three
// settings rows. The amount defaults to 0.1, so with a reference length of 500 the filter is given
// 50. Many expected values below are worked out from this default, so changing it means
// recalculating them.
QVariantMap offsetDescription()
{
    return {
        {QStringLiteral("name"), QStringLiteral("Offset")},
        {QStringLiteral("ciName"), EffectTestFilter::className},
        {QStringLiteral("relative"), QStringList{QStringLiteral("inputAmount")}},
        {QStringLiteral("globals"), QVariantMap{{QStringLiteral("keepInside"), QStringLiteral("inputMode")}}},
        {QStringLiteral("settingsUI"),
         QVariantMap{{QStringLiteral("Amount"), QVariantMap{{QStringLiteral("inputName"), QStringLiteral("inputAmount")}}},
                     {QStringLiteral("Colour"),
                      QVariantMap{{QStringLiteral("type"), 2}, {QStringLiteral("inputName"), QStringLiteral("inputColor")}}},
                     // No control of this type exists, so the row edits nothing.
                     {QStringLiteral("Mode"),
                      QVariantMap{{QStringLiteral("type"), 9}, {QStringLiteral("inputName"), QStringLiteral("inputMode")}}}}},
        {QStringLiteral("defaultSettings"), QVariantMap{{QStringLiteral("inputAmount"), 0.1}}},
    };
}

class EffectChain : public ::testing::Test {
protected:
    // The two effects get different fractions, 0.1 and 0.02, so that the total shift shows which
    // of them took part. Successors are set as plain pointers to objects the fixture itself owns.
    void SetUp() override
    {
        EffectTestFilter::registerOnce();
        first = VXEffect::make(offsetDescription());
        second = VXEffect::make(offsetDescription(), {{QStringLiteral("inputAmount"), 0.02}});
        // A fatal failure here makes gtest skip the test body, so the tests can use both pointers
        // without checking them.
        ASSERT_TRUE(first && second);
        first->setSuccessor(second.get());
        second->setSuccessor(&holder);
    }

    // The cast is unchecked. It holds only for effects built from offsetDescription(), whose class
    // name is the test filter's, and the effect must already have a filter.
    static EffectTestFilter &filterOf(const VXEffect &effect)
    {
        return static_cast<EffectTestFilter &>(*effect.filter());
    }

    std::unique_ptr<VXEffect> first;
    std::unique_ptr<VXEffect> second;
    FakeHolder holder;
};

}  // namespace

TEST_F(EffectChain, EachEffectFeedsTheNextAndTheLastFeedsTheHolder)
{
    // Given to the first effect only. The 10 pixels added by the second effect show that the
    // portion was passed down the chain.
    first->setGlobalSettings({{QStringLiteral("portion"), 500.0}});
    first->setInputImage(picture(800, 600));
    // 0.1 and 0.02 of the portion: 50 and 10 pixels.
    EXPECT_EQ(holder.received.extent(), QRectF(60, 0, 800, 600));

    // Switching an effect is enough to send the picture on again; no new input is given. Without
    // the second effect's 10 pixels the left edge moves from 60 back to 50.
    second->setEnabled(false);
    EXPECT_EQ(holder.received.extent(), QRectF(50, 0, 800, 600));
    first->setEnabled(false);
    // With both effects off the picture arrives unmoved. The first effect still keeps it as its
    // input, which is why switching that effect on again delivers the 100 x 100 picture shifted by
    // 0.1 x 500 = 50.
    first->setInputImage(picture(100, 100));
    EXPECT_EQ(holder.received.extent(), QRectF(0, 0, 100, 100));
    first->setEnabled(true);
    EXPECT_EQ(holder.received.extent(), QRectF(50, 0, 100, 100));
}

TEST_F(EffectChain, RelativeInputsUseThePortionElseTheInputsSmallerSide)
{
    // Takes the second effect out of the chain, so that only the first one's amount is involved.
    first->setSuccessor(&holder);
    first->setInputImage(picture(800, 600));
    // No portion is set yet, so the smaller side of 800 x 600 is the reference: 0.1 x 600 = 60.
    EXPECT_DOUBLE_EQ(filterOf(*first).value(QStringLiteral("inputAmount")).toDouble(), 60);
    first->setGlobalSettings({{QStringLiteral("portion"), 500.0}});
    (void)first->outputImage();
    EXPECT_DOUBLE_EQ(filterOf(*first).value(QStringLiteral("inputAmount")).toDouble(), 50);
    // A portion wins over the size asked for: the result is 0.1 x 500 = 50, not 0.1 x 200 = 20.
    EXPECT_DOUBLE_EQ(first->filterForInputSize({300, 200})->value(QStringLiteral("inputAmount")).toDouble(), 50);
    // The new map replaces the old one as a whole, so the portion is gone and the smaller side of
    // 300 x 200 counts again: 0.1 x 200 = 20.
    first->setGlobalSettings({});
    EXPECT_DOUBLE_EQ(first->filterForInputSize({300, 200})->value(QStringLiteral("inputAmount")).toDouble(), 20);
    // The working settings keep the fraction.
    EXPECT_DOUBLE_EQ(first->settings().value(QStringLiteral("inputAmount")).toDouble(), 0.1);
}

TEST_F(EffectChain, NoImageChangesNothingDownTheChain)
{
    first->setInputImage(picture(10, 10));
    // The holder counts null images too, so an unchanged count means that it was not called at
    // all, not merely that it kept its old picture.
    const int delivered = holder.imageCount;
    first->setInputImage(Image());
    EXPECT_EQ(holder.imageCount, delivered);
    // Without a portion each effect measures its own 10 x 10 input: 0.1 x 10 = 1 and 0.02 x 10 =
    // 0.2, together 1.2. QRectF compares with a small tolerance, so the sum need not be exact to
    // the last bit.
    EXPECT_EQ(holder.received.extent(), QRectF(1.2, 0, 10, 10));
}

TEST_F(EffectChain, GlobalsAndInputRemovalReachTheHolderUnchanged)
{
    const QVariantMap globals = {{QStringLiteral("portion"), 320.0}, {QStringLiteral("keepInside"), QStringLiteral("inside")}};
    // The description maps keepInside to inputMode, so the second effect's filter must take the
    // value while the holder still gets the map with its original keys.
    first->setGlobalSettings(globals);
    EXPECT_EQ(holder.globals, globals);
    // A mapped global reaches the filter input it names.
    EXPECT_EQ(filterOf(*second).value(QStringLiteral("inputMode")).toString(), QStringLiteral("inside"));

    first->setInputImage(picture(10, 10));
    // One call at the head clears the input of both effects and reaches the holder exactly once.
    first->removeImageInput();
    EXPECT_EQ(holder.removals, 1);
    EXPECT_TRUE(first->inputImage().isNull());
    EXPECT_TRUE(second->inputImage().isNull());
}

TEST_F(EffectChain, ARenderWithoutInputAsksForAnImageOncePerWait)
{
    int requests = 0;
    NotificationCenter::defaultCenter().addObserver(
        VXEffect::needsUpdateNotification, static_cast<const QObject *>(first.get()), [&](const auto &) { ++requests; },
        first.get());
    // Both renders come back empty, but they belong to the same wait, so only the first posts a
    // request.
    EXPECT_TRUE(first->outputImage().isNull());
    EXPECT_TRUE(first->outputImage().isNull());
    EXPECT_EQ(requests, 1);
    // The arriving picture ends the first wait and its removal begins another, so the next empty
    // render may ask again.
    first->setInputImage(picture(10, 10));
    first->removeImageInput();
    EXPECT_TRUE(first->outputImage().isNull());
    EXPECT_EQ(requests, 2);
}

TEST_F(EffectChain, AFilterThatChangedItsOutputIsForwardedAgain)
{
    second->setSuccessor(&holder);
    second->setInputImage(picture(100, 100));
    // Taken after the ordinary delivery, so that the checks below count only what the
    // announcements and the switch cause.
    const int delivered = holder.imageCount;
    filterOf(*second).announceOutputChange();
    EXPECT_EQ(holder.imageCount, delivered + 1);
    // The first announcement made one delivery and disabling makes the second, which carries the
    // plain input. The announcement after it adds none, because a disabled effect does not pass on
    // its filter's output.
    second->setEnabled(false);
    filterOf(*second).announceOutputChange();
    EXPECT_EQ(holder.imageCount, delivered + 2);   // only the input, from disabling
}

TEST(EffectSettings, StoredFormHasTheFixedKeysAndColoursAsStrings)
{
    EffectTestFilter::registerOnce();
    const auto effect = VXEffect::make(offsetDescription(),
                                       {{QStringLiteral("inputColor"), QStringLiteral("0.3 0.25 1 1")},
                                        {QStringLiteral("inputGradient"), QStringLiteral("0 1 0 0 1 1 0 0 1 1")}});
    ASSERT_TRUE(effect);
    // The filter gets the colour exactly as written.
    EXPECT_EQ(effect->filter()->value(QStringLiteral("inputColor")).value<Color>(), Color::deviceRGB(0.3, 0.25, 1, 1));
    // The settings hold more than was given: the switch and the name are filled in. The gradient
    // is written back with six decimals for each number, while the colour keeps its short form.
    const QVariantMap stored = effect->settings();
    EXPECT_EQ(stored.value(QStringLiteral("isEnabled")), QVariant(true));
    EXPECT_EQ(stored.value(QStringLiteral("resource")).toMap(), QVariantMap());
    EXPECT_EQ(stored.value(QStringLiteral("name")).toString(), QStringLiteral("Offset"));
    EXPECT_EQ(stored.value(QStringLiteral("inputColor")).toString(), QStringLiteral("0.3 0.25 1 1"));
    EXPECT_EQ(stored.value(QStringLiteral("inputGradient")).toString(),
              QStringLiteral("0.000000 1.000000 0.000000 0.000000 1.000000 1.000000 0.000000 0.000000 1.000000 1.000000"));
}

TEST(EffectSettings, UnreadableColoursFallBackToTheFiltersDefault)
{
    EffectTestFilter::registerOnce();
    const auto effect = VXEffect::make(offsetDescription(), {{QStringLiteral("inputColor"), QStringLiteral("red please")}});
    ASSERT_TRUE(effect);
    // Text that cannot be read as a colour is dropped from the settings. A value of another kind,
    // such as the number 5 given for a colour in the table test below, stays stored although the
    // filter does not get it.
    EXPECT_FALSE(effect->settings().contains(QStringLiteral("inputColor")));
    EXPECT_EQ(effect->filter()->value(QStringLiteral("inputColor")).value<Color>(), Color::deviceRGB(0, 0, 0, 1));
}

TEST(EffectSettings, SurviveAPropertyListRoundTrip)
{
    EffectTestFilter::registerOnce();
    const QVariantMap original = {
        {QStringLiteral("inputAmount"), 0.25},
        {QStringLiteral("inputColor"), QStringLiteral("1 0 0.5 0.75")},
        {QStringLiteral("inputMode"), QStringLiteral("framed")},
        {QStringLiteral("isEnabled"), false},
        {QStringLiteral("resource"), QVariantMap{{QStringLiteral("inputMode"), QStringLiteral("tmp-abc/EffectResource-x.png")}}},
    };
    const auto effect = VXEffect::make(offsetDescription(), original);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->enabled());
    // The effect's settings are written, not the original map, because the effect adds entries of
    // its own, such as its name. The comparison below is therefore between two complete sets.
    const auto data = PropertyList::write(effect->settings());
    ASSERT_TRUE(data.has_value());
    const auto readBack = PropertyList::read(*data);
    ASSERT_TRUE(readBack.has_value());
    const auto restored = VXEffect::make(offsetDescription(), readBack->toMap());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->settings(), effect->settings());
    EXPECT_FALSE(restored->enabled());
    // The list already holds the path the effect refers to, so the unchanged list shows that a
    // path is not added twice.
    QStringList resources{QStringLiteral("tmp-abc/EffectResource-x.png")};
    restored->addResourcesToArray(resources);
    EXPECT_EQ(resources, QStringList{QStringLiteral("tmp-abc/EffectResource-x.png")});
}

TEST(EffectSettings, DocumentKeysReachOnlyTheFiltersInputs)
{
    EffectTestFilter::registerOnce();
    LogCapture log;
    // One key is a real input of the filter. The other three are not, and the last of them merely
    // begins like an input's name, so a check by prefix would let it through.
    const auto effect = VXEffect::make(offsetDescription(), {{QStringLiteral("inputAmount"), 0.5},
                                                             {QStringLiteral("keysSet"), QStringLiteral("x")},
                                                             {QStringLiteral("outputImage"), 3},
                                                             {QStringLiteral("inputAmountCache"), 7}});
    ASSERT_TRUE(effect);
    // The filter's own record of the keys set on it, read through the concrete type.
    const QStringList reached = static_cast<EffectTestFilter &>(*effect->filter()).keysSet;
    const QStringList inputs = effect->filter()->inputKeys();
    for (const QString &key : reached)
        EXPECT_TRUE(inputs.contains(key)) << key.toStdString();
    EXPECT_TRUE(reached.contains(QStringLiteral("inputAmount")));
    EXPECT_FALSE(log.contains(QStringLiteral("has no input")));
    // The stray keys stay in the stored settings: nothing a document held is lost.
    EXPECT_TRUE(effect->settings().contains(QStringLiteral("inputAmountCache")));

    // The panel's path accepts only the settings rows' inputs.
    effect->setValue(QStringLiteral("inputMode"), QStringLiteral("hacked"));
    EXPECT_EQ(effect->filter()->value(QStringLiteral("inputMode")).toString(), QStringLiteral("plain"));
}

// The effect's own switch and its pictures' list, of another kind in a document, are ignored with
// a line naming their key.
TEST(EffectSettings, ASwitchOrPictureListOfAnotherKindIsIgnoredWithItsKeyLogged)
{
    EffectTestFilter::registerOnce();
    LogCapture log;
    const auto effect = VXEffect::make(offsetDescription());
    ASSERT_TRUE(effect);
    // Text is given where a boolean belongs and a number where a map belongs. "NO" must not be
    // taken for false, so the effect stays enabled.
    effect->setSettings({{QStringLiteral("isEnabled"), QStringLiteral("NO")}, {QStringLiteral("resource"), 5}});
    EXPECT_TRUE(effect->enabled());
    for (const char *key : {"'isEnabled'", "'resource'"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(key))) << key << ": " << log.lines().join(u'\n').toStdString();
    // Emptied so that the last check sees only what the proper boolean causes, which must be no
    // line at all.
    log.clear();
    effect->setSettings({{QStringLiteral("isEnabled"), false}});
    EXPECT_FALSE(effect->enabled());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
}

TEST(EffectSettings, DocumentValuesReachAnInputOnlyWhenTheyFitIt)
{
    EffectTestFilter::registerOnce();
    const QString amount = QStringLiteral("inputAmount");
    // Each case runs with a portion of 1000, so an amount that fits is multiplied: -0.5 becomes
    // -500. An amount of 3 would become 3000 and is held at 1000 without a warning. A refused
    // amount leaves the filter at 0, not at the 100 that the description's default of 0.1 would
    // give.
    const struct Case {
        const char *what;
        QString key;
        // Must come back from the settings as it was, even when the filter refused it. The case
        // that is not a number needs its own check further down, since NaN does not compare equal
        // to itself.
        QVariant stored;
        QVariant reaches;   // the filter's value afterwards
        bool warns;
    } cases[] = {
        {"number as text", amount, QStringLiteral("12"), 0.0, true},
        {"endless number", amount, std::numeric_limits<double>::infinity(), 0.0, true},
        {"not a number", amount, std::nan(""), 0.0, true},
        {"beyond the limit", amount, 3.0, 1000.0, false},   // 3 x the portion of 1000
        {"within the limits", amount, -0.5, -500.0, false},
        {"text for a number choice", QStringLiteral("inputMode"), 7, QStringLiteral("plain"), true},
        {"number for a colour", QStringLiteral("inputColor"), 5, QVariant::fromValue(Color::deviceRGB(0, 0, 0, 1)), true},
        {"text for the picture", QStringLiteral("inputImage"), QStringLiteral("/home/someone/secret.png"), QVariant(), true},
        {"declared mode flag", QStringLiteral("forceInside"), true, true, false},
    };
    for (const Case &test : cases) {
        // A fresh capture for each case keeps one case's warning from being counted for the next.
        LogCapture log;
        const auto effect = VXEffect::make(offsetDescription());
        ASSERT_TRUE(effect);
        // No picture is set in this test, so the portion is the only reference length a relative
        // amount can use.
        effect->setGlobalSettings({{QStringLiteral("portion"), 1000.0}});
        effect->setSettings({{test.key, test.stored}});
        EXPECT_EQ(effect->filter()->value(test.key), test.reaches) << test.what;
        EXPECT_EQ(log.contains(QStringLiteral("Warning: Effect 'Offset' ignores")), test.warns) << test.what;
        // What the document held is stored back as it was.
        if (PropertyList::isNumber(test.stored) && std::isnan(test.stored.toDouble()))
            EXPECT_TRUE(std::isnan(effect->settings().value(test.key).toDouble())) << test.what;
        else
            EXPECT_EQ(effect->settings().value(test.key), test.stored) << test.what;
    }
}

TEST_F(EffectChain, InputsTheFilterChangesItselfAreReadBack)
{
    int refreshes = 0;
    // Connected before anything is announced, so the count covers each refresh from the start.
    QObject::connect(first.get(), &VXEffect::settingsRefreshed, [&] { ++refreshes; });
    first->setSuccessor(&holder);
    EffectTestFilter &filter = filterOf(*first);

    // Applied while no reference length was known, the relative input keeps its stored fraction.
    filter.setValue(QStringLiteral("inputColor"), QColor(Qt::green));
    // The filter was changed behind the effect's back, and this announcement makes the effect read
    // it. The colour set as a QColor is stored as text, like one from a document.
    filter.announceSettingsChange();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(first->settings().value(QStringLiteral("inputColor")).toString(), QStringLiteral("0 1 0 1"));
    EXPECT_DOUBLE_EQ(first->settings().value(QStringLiteral("inputAmount")).toDouble(), 0.1);

    // Read back with the length it was applied with (the 600 of the picture), even after the
    // portion changed and before the next render.
    first->setInputImage(picture(800, 600));
    first->setGlobalSettings({{QStringLiteral("portion"), 500.0}});
    // The filter still holds 0.1 x 600 = 60. Divided by the 600 it was applied with, that gives
    // the stored 0.1 again; divided by the new portion of 500 it would give 0.12, and the setting
    // would drift without any edit.
    filter.announceSettingsChange();
    EXPECT_DOUBLE_EQ(first->settings().value(QStringLiteral("inputAmount")).toDouble(), 0.1);

    (void)first->outputImage();   // now applied with the portion
    // The render has made 500 the length in use, so 100 pixels read back as 100 / 500 = 0.2.
    filter.setValue(QStringLiteral("inputAmount"), 100.0);
    filter.announceSettingsChange();
    EXPECT_DOUBLE_EQ(first->settings().value(QStringLiteral("inputAmount")).toDouble(), 0.2);
    // Only inputs of settings rows are read back.
    filter.setValue(QStringLiteral("inputMode"), QStringLiteral("framed"));
    // inputMode is named by a row, but by the one whose type has no control, so it does not count
    // as editable and stays out of the settings.
    filter.announceSettingsChange();
    EXPECT_FALSE(first->settings().contains(QStringLiteral("inputMode")));
}

TEST(EffectUndo, ASettingChangeIsUndoneAndRedone)
{
    EffectTestFilter::registerOnce();
    UndoManager undo;
    // Groups are opened and closed by hand below, so a step ends where the test says. The undo
    // manager is declared before the effect and so outlives it, which matters because the effect
    // is handed a plain pointer.
    undo.setGroupsByEvent(false);
    const auto effect = VXEffect::make(offsetDescription(), {{QStringLiteral("resource"),
                                                              QVariantMap{{QStringLiteral("inputMode"), QStringLiteral("tmp/a.png")}}}});
    ASSERT_TRUE(effect);
    effect->setUndoManager(&undo);
    FakeHolder holder;
    effect->setSuccessor(&holder);
    effect->setGlobalSettings({{QStringLiteral("portion"), 100.0}});
    effect->setInputImage(picture(100, 100));

    undo.beginUndoGrouping();
    effect->setValue(QStringLiteral("inputAmount"), 0.3);
    undo.endUndoGrouping();
    // The action name is made of the effect's name and the label of the settings row, not the
    // input's key.
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Offset Amount"));
    // 0.3 of the portion of 100 gives 30 pixels. Undoing brings back the default 0.1 and sends the
    // picture on again, now at 10.
    EXPECT_EQ(holder.received.extent().x(), 30);

    undo.undo();
    EXPECT_DOUBLE_EQ(effect->settings().value(QStringLiteral("inputAmount")).toDouble(), 0.1);
    EXPECT_EQ(holder.received.extent().x(), 10);
    // The custom image reference outlives the undo, so it still travels with the document.
    QStringList resources;
    effect->addResourcesToArray(resources);
    EXPECT_EQ(resources, QStringList{QStringLiteral("tmp/a.png")});

    undo.redo();
    EXPECT_DOUBLE_EQ(effect->settings().value(QStringLiteral("inputAmount")).toDouble(), 0.3);
}

TEST(EffectUndo, EnablingRegistersOnlyRealChanges)
{
    EffectTestFilter::registerOnce();
    UndoManager undo;
    undo.setGroupsByEvent(false);
    const auto effect = VXEffect::make(offsetDescription());
    ASSERT_TRUE(effect);
    effect->setUndoManager(&undo);
    // The effect is already on, so this changes nothing and must not leave an empty step to undo.
    effect->setEnabled(true);
    EXPECT_FALSE(undo.canUndo());

    undo.beginUndoGrouping();
    // The key "enabled" goes to the effect's own switch and not to a filter input, and the change
    // is named after the switch.
    effect->setValue(QStringLiteral("enabled"), false);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Disable Offset"));
    undo.undo();
    EXPECT_TRUE(effect->enabled());
    // The redo switches it off again, and says so.
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Disable Offset"));
}

TEST(EffectUndo, EachDragOfASettingIsOneStep)
{
    EffectTestFilter::registerOnce();
    QWidget window;
    window.resize(20, 20);
    // Showing the widget creates its native window. Before that windowHandle() is null, and the
    // events below would have no receiver.
    window.show();
    // Delivered as the window system delivers them, so that the program sees the button state.
    const auto mouse = [&window](QEvent::Type type) {
        // The buttons argument is the state after the event: the left button is down after a
        // press, and none is after a release.
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.windowHandle(), &event);
    };
    UndoManager undo;
    undo.setGroupsByEvent(false);
    const auto effect = VXEffect::make(offsetDescription());
    ASSERT_TRUE(effect);
    effect->setUndoManager(&undo);
    // Sets several values between one press and one release, as moving a slider would.
    const auto drag = [&](std::initializer_list<double> values) {
        mouse(QEvent::MouseButtonPress);
        undo.beginUndoGrouping();
        for (const double value : values)
            effect->setValue(QStringLiteral("inputAmount"), value);
        undo.endUndoGrouping();
        mouse(QEvent::MouseButtonRelease);
    };
    const auto amount = [&] { return effect->settings().value(QStringLiteral("inputAmount")).toDouble(); };

    // The amount goes 0.1, 0.2, 0.3 in the first drag and 0.4, 0.5 in the second. One undo must
    // land on 0.3, the value at the second press, without stopping at 0.4. If the second drag were
    // taken as part of the first and registered nothing, the first undo would go straight to 0.1.
    drag({0.2, 0.3});
    drag({0.4, 0.5});
    undo.undo();
    EXPECT_DOUBLE_EQ(amount(), 0.3);
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_DOUBLE_EQ(amount(), 0.1);
    EXPECT_FALSE(undo.canUndo());
}

TEST(EffectCreation, FallsBackToTheNameWithFilterAppended)
{
    EffectTestFilter::registerOnce();
    LogCapture log;
    // The exact name is tried first, then the name with "Filter" appended, and the warning tells
    // which one was used. If neither exists the result is null, so callers have to check it.
    const auto effect = VXEffect::effectWithName(QStringLiteral("VXEffectTest"));
    ASSERT_TRUE(effect);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Filter with name VXEffectTest not found, VXEffectTestFilter used instead")));
    EXPECT_EQ(VXEffect::effectWithName(QStringLiteral("NoSuchThing")), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Neither Filter with name NoSuchThing nor NoSuchThingFilter found")));
}

TEST(EffectAccumulator, OutputsKeepTheirPlaceAndEndlessOnesPassUnchanged)
{
    EffectTestFilter::registerOnce();
    const auto effect = VXEffect::make(offsetDescription(), {{QStringLiteral("inputAmount"), 0.5}});
    ASSERT_TRUE(effect);
    // The shift is 0.5 x 10 = 5 pixels.
    effect->setGlobalSettings({{QStringLiteral("portion"), 10.0}});
    // The flag belongs to the class and not to one effect. It is switched off again before the
    // checks, or it would stay on for other tests in the same process.
    VXEffect::setAccumulatorFlag(true);
    effect->setInputImage(picture(8, 6));
    const Image finite = effect->outputImage();
    // A colour without a crop has no bounds, and its output must still be endless.
    effect->setInputImage(Image::fromColour(Qt::green));
    const Image endless = effect->outputImage();
    VXEffect::setAccumulatorFlag(false);
    EXPECT_EQ(finite.extent(), QRectF(5, 0, 8, 6));
    EXPECT_TRUE(platform::imaging::extent::isInfinite(endless.extent()));
}

// A length in pixels that is not relative (a shadow's radius and distance, given or left at the
// filter's default) is one of the canvas as shown: a chain drawn at twice its pixels per point
// ("lengthScale" 2, as an export twice the canvas's size) hands the filter twice the length,
// while the settings, read back from the filter too, keep the length given.
TEST(VXEffectLengths, LengthsInPixelsGrowWithTheLengthScaleAndTheSettingsKeepThem)
{
    VXSimpleShadowFilter::registerClassOnce();
    const auto row = [](const char *input) { return QVariantMap{{QStringLiteral("inputName"), QString::fromLatin1(input)}}; };
    // The description has no "relative" list, so both inputs are plain lengths in pixels and the
    // portion of 500 plays no part in them. Only the distance is given; the radius is left to the
    // filter.
    const std::unique_ptr<VXEffect> shadow = VXEffect::make(
        {{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")},
         {QStringLiteral("ciName"), VXSimpleShadowFilter::className},
         {QStringLiteral("settingsUI"), QVariantMap{{QStringLiteral("Radius"), row("inputRadius")},
                                                    {QStringLiteral("Distance"), row("inputDistance")}}}},
        {{QStringLiteral("inputDistance"), 4.0}});
    ASSERT_TRUE(shadow);
    FakeHolder holder;
    shadow->setSuccessor(&holder);
    // Reads what the filter was really handed, after scaling, as opposed to what the settings
    // store.
    const auto given = [&shadow](const char *input) { return shadow->filter()->value(QString::fromLatin1(input)).toDouble(); };

    shadow->setGlobalSettings({{QStringLiteral("portion"), 500.0}, {QStringLiteral("lengthScale"), 2.0}});
    shadow->setInputImage(picture(100, 100));
    // The stored 4 times the scale of 2.
    EXPECT_DOUBLE_EQ(given("inputDistance"), 8);
    EXPECT_DOUBLE_EQ(given("inputRadius"), 10);   // the filter's default of 5
    // Settings given again while a settings panel shows them, which reads them back.
    QObject::connect(shadow.get(), &VXEffect::settingsRefreshed, [] {});
    // The settings must hand back the unscaled 4. If the filter's 8 were stored instead, this call
    // would double it to 16, and it would grow with every further round.
    shadow->setSettings(shadow->settings());
    EXPECT_DOUBLE_EQ(given("inputDistance"), 8);
    EXPECT_DOUBLE_EQ(shadow->settings().value(QStringLiteral("inputDistance")).toDouble(), 4);
    // The radius was not given, yet it appears here once it is read back: the filter's 10 divided
    // by the scale of 2.
    EXPECT_DOUBLE_EQ(shadow->settings().value(QStringLiteral("inputRadius")).toDouble(), 5);

    // Without a scale, as the chain of a picture drawn point for point.
    shadow->setGlobalSettings({{QStringLiteral("portion"), 500.0}});
    EXPECT_DOUBLE_EQ(given("inputDistance"), 4);
    EXPECT_DOUBLE_EQ(given("inputRadius"), 5);
}
