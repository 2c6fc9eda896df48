/*
 * Checks how a frame built from a dictionary resolves its parts, joins its shades, announces edits
 * and undoes them. The fixture writes picture files into a temporary package, and the file names
 * alone carry the geometry the tests rely on. Each test builds a frame from name, mode and
 * intensity entries, then compares the plain stack with the optimised one derived from it. Tests
 * that edit hand the fixture's undo manager to the frame first and wrap each change in a group, so
 * that one undo takes back one step.
 */
#include "library/effects/LibraryFilters.h"
#include "library/frames/VXCombinedShadeDescription.h"
#include "library/frames/VXFrameDescription.h"

#include "FramePartsTest.h"

#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using platform::foundation::NotificationCenter;

namespace {

QVariantMap shadeEntry(const QString &name, const QString &mode, double intensity = 1.0)
{
    return {{QStringLiteral("Shade"), name}, {QStringLiteral("BlendMode"), mode}, {QStringLiteral("Intensity"), intensity}};
}

class FrameDescription : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerLibraryFilters(); }
    void SetUp() override
    {
        // The numbers after the last # give width, corner and horizontal repeat. A (40-0-2) and B
        // (40-12-0) share width 40, while C is 41 wide, which is what later keeps it out of the
        // join.
        for (const char *file : {"Shades/FRM-S#001#A#40-0-2.png", "Shades/FRM-S#002#B#40-12-0.png",
                                 "Shades/FRM-S#003#C#41.png", "Shades/FRM-S#004#D#40.png", "Shades/FRM-S#005#E#40.png",
                                 "ExternalMasks/FRM-E#001#Round#64.png", "InternalMasks/FRM-I#000#Internal-Auto#64.png"})
            frameparts::writePart(package, QString::fromUtf8(file));
        // With grouping by event off, changes made without returning to an event loop don't
        // collapse into one group; step() sets the borders itself.
        undo.setGroupsByEvent(false);
    }
    std::unique_ptr<VXFrameDescription> material(const QVariantList &shades, const QVariantMap &more = {})
    {
        QVariantMap dictionary = more;
        // Inserted after copying, so the shades argument replaces a "Shades" entry that a caller
        // might also pass in the extra settings.
        dictionary.insert(QStringLiteral("Shades"), shades);
        return std::make_unique<VXFrameDescription>(dictionary, folder.path(), true);
    }
    // Runs one change as its own undo group.
    void step(const std::function<void()> &change)
    {
        undo.beginUndoGrouping();
        change();
        undo.endUndoGrouping();
    }

    QTemporaryDir folder;
    QDir package{folder.path()};
    platform::foundation::UndoManager undo;
};

}  // namespace

// A and B join into one combined shade that takes corner 12 from B and repeat 2 from A. C cannot
// join, so the three entries become two, and the second is the very same object as in the plain
// stack.
TEST_F(FrameDescription, NeighbouringJoinableShadesAreOptimisedIntoOne)
{
    const auto three = material({shadeEntry("FRM-S#001#A", "multiply"), shadeEntry("FRM-S#002#B", "multiply"),
                                 shadeEntry("FRM-S#003#C", "multiply")});
    const auto &optimized = three->optimizedShades();
    ASSERT_EQ(optimized.size(), 2u);
    const auto *combined = dynamic_cast<VXCombinedShadeDescription *>(optimized.at(0).get());
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->corner(), 12);
    EXPECT_EQ(combined->repeatX(), 2u);
    EXPECT_EQ(optimized.at(1), three->shades().at(2));
    // The stack itself and what is written stay the three shades.
    EXPECT_EQ(three->shades().size(), 3u);
    EXPECT_EQ(three->saveDictionary().value("Shades").toList().size(), 3);

    const auto overlays = material({shadeEntry("FRM-S#004#D", "overlay"), shadeEntry("FRM-S#005#E", "overlay")});
    EXPECT_EQ(overlays->optimizedShades(), overlays->shades());

    const auto none = material({});
    // Comparing addresses, not contents: with nothing to join, the frame hands back the plain list
    // itself and no second list.
    EXPECT_EQ(&none->optimizedShades(), &none->shades());
}

TEST_F(FrameDescription, ShadeEditsAreUndoableAndRebuildTheOptimisedStack)
{
    const auto frame = material({shadeEntry("FRM-S#001#A", "multiply")});
    frame->setUndoManager(&undo);
    QStringList heard;
    // The empty name lets notifications of different names through, and the sender pointer limits
    // them to this frame. Their order is recorded because the test compares it exactly.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QString(), static_cast<const void *>(frame.get()),
        [&](const platform::foundation::Notification &note) { heard.append(note.name()); });
    // A copy, not a reference: the list is rebuilt by the edit below, and the old contents are
    // needed for the comparison.
    const auto before = frame->optimizedShades();
    step([&] { frame->addShade(std::make_shared<VXShadeDescription>(*frame->urlForShadeName("FRM-S#002#B"), "multiply", 1)); });
    EXPECT_EQ(heard, (QStringList{"FrameShadeChanged", "FrameChanged"}));
    EXPECT_EQ(frame->optimizedShades().size(), 1u);
    EXPECT_NE(frame->optimizedShades(), before);

    // Indexes beyond the stack change nothing and register nothing.
    heard.clear();
    // Clears the step that added B, so that canUndo() below speaks only of the three rejected
    // edits. The stack holds two shades, so index 2 is already too far for a removal, and 3 is
    // past the end for an insertion.
    undo.removeAllActions();
    step([&] {
        frame->removeShadeAtIndex(2);
        frame->setShadeBlendMode("overlay", 5);
        frame->insertShade(frame->shades().at(0), 3);
    });
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_FALSE(undo.canUndo());

    // The stack goes from [A, B] to [A, D], then A turns to overlay, then A is removed and [D] is
    // left. The three undos walk back in reverse: A returns still as overlay, then becomes
    // multiply, then index 1 is B again.
    step([&] { frame->setShadeName("FRM-S#004#D", 1); });
    EXPECT_EQ(frame->shades().at(1)->name(), QStringLiteral("FRM-S#004#D"));
    step([&] { frame->setShadeBlendMode("overlay", 0); });
    step([&] { frame->removeShadeAtIndex(0); });
    ASSERT_EQ(frame->shades().size(), 1u);
    undo.undo();
    ASSERT_EQ(frame->shades().size(), 2u);
    EXPECT_EQ(frame->shades().at(0)->blendMode(), QStringLiteral("overlay"));
    undo.undo();
    EXPECT_EQ(frame->shades().at(0)->blendMode(), QStringLiteral("multiply"));
    undo.undo();
    EXPECT_EQ(frame->shades().at(1)->name(), QStringLiteral("FRM-S#002#B"));
    EXPECT_TRUE(heard.contains(QStringLiteral("FrameUndo")));
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(FrameDescription, MasksComeFromTheirNamesAndMissingShadesAreSkipped)
{
    const auto external = material({}, {{"ExternalMask", "FRM-E#001#Round"}});
    const auto mask = external->mask();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->imageURL().endsWith(QStringLiteral("FRM-I#000#Internal-Auto#64.png")));
    // The second call returns the same object, so the mask is kept between calls and not built
    // anew.
    EXPECT_EQ(external->mask(), mask);
    external->setExternalMaskName(std::nullopt);
    EXPECT_FALSE(external->mask());

    // FRM-S#009 has no file in the package, so its entry is dropped and D moves up to index 0. An
    // unknown mode doesn't drop a shade: it falls back to sourceOver and the intensity 0.5
    // survives.
    const auto missing = material({shadeEntry("FRM-S#009#Gone", "multiply"), shadeEntry("FRM-S#004#D", "bogus", 0.5)});
    ASSERT_EQ(missing->shades().size(), 1u);
    EXPECT_EQ(missing->shades().at(0)->blendMode(), QStringLiteral("sourceOver"));
    EXPECT_EQ(missing->shades().at(0)->intensity(), 0.5);
}

// Each of the three changes sits in its own undo group, yet a single undo goes from 0.9 straight
// back to 0.3 and leaves nothing more to undo. What ties them together is that they happen between
// one mouse press and its release.
TEST_F(FrameDescription, IntensityChangesOfOneDragAreOneUndoStep)
{
    const auto frame = material({shadeEntry("FRM-S#004#D", "overlay", 0.3)});
    frame->setUndoManager(&undo);
    QWidget widget;
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    for (const double intensity : {0.4, 0.6, 0.9}) {
        QTest::mouseMove(&widget, QPoint(10 + int(intensity * 10), 10));
        step([&] { frame->setShadeIntensity(intensity, 0); });
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(frame->shades().at(0)->intensity(), 0.9);
    undo.undo();
    EXPECT_EQ(frame->shades().at(0)->intensity(), 0.3);
    EXPECT_FALSE(undo.canUndo());
}
