/*
 * Checks the parts a frame is made of: pictures whose options are read from their file names,
 * shades that can be joined, and masks made of an external and an internal picture. The fixture
 * writes real files into a temporary package and moves a test clock forward, so cache expiry is
 * checked without waiting. The join rule is tested first on pairs, then on a combined shade that
 * is built from one shade, takes in a second, is rendered, fixed and finally written to its own
 * file.
 */
#include "library/frames/VXCombinedShadeDescription.h"
#include "library/frames/VXMaskDescription.h"

#include "FramePartsTest.h"
#include "FilterRendering.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class FrameParts : public frameparts::ClockedTest {
protected:
    // The shade is backed by a file that really exists under Shades, so its picture can be loaded
    // as well as its name read.
    std::shared_ptr<VXShadeDescription> shade(const QString &file, const QString &mode, double intensity = 1.0)
    {
        return std::make_shared<VXShadeDescription>(frameparts::writePart(package, QStringLiteral("Shades/") + file), mode,
                                                    intensity);
    }

    QTemporaryDir folder;
    QDir package{folder.path()};
};

}  // namespace

TEST(VXFrameImageDescription, PartOptionsComeFromTheFileName)
{
    // Numbers after the last # of the name part are width, corner, repeat x and repeat y; those
    // left out are 0, except the width, which becomes 1. In the last row the mask part after 3-5
    // doesn't disturb the four numbers.
    const struct {
        const char *file;
        double width, corner;
        unsigned repeatX, repeatY;
    } rows[] = {
        {"FRM-S#001#Bevel#40-12-2-0.png", 40, 12, 2, 0},
        {"FRM-S#002#Plain.png", 1, 0, 0, 0},
        {"FRM-S#003#Wide#300.png", 300, 0, 0, 0},
        {"FRM-S#004#Broad#8-30-3-5-I#002.png", 8, 30, 3, 5},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        const VXFrameImageDescription part(QStringLiteral("/none/Shades/") + QString::fromUtf8(row.file));
        EXPECT_EQ(part.width(), row.width);
        EXPECT_EQ(part.corner(), row.corner);
        EXPECT_EQ(part.repeatX(), row.repeatX);
        EXPECT_EQ(part.repeatY(), row.repeatY);
        // The corner area is square and takes the larger value: width 8 with corner 30 gives 30 ×
        // 30, width 40 with corner 12 gives 40 × 40.
        const double side = std::max(row.width, row.corner);
        EXPECT_EQ(part.cornerSize(), QSizeF(side, side));
        EXPECT_EQ(part.cacheTime(), 300);
    }
    // Parsing an empty option string directly leaves width 0, unlike a whole part without options,
    // which reports 1.
    EXPECT_EQ(VXFrameImageDescription::optionsFromString(QString()).width, 0);
    EXPECT_EQ(VXFrameImageDescription(QStringLiteral("/none/FRM-S#001#Bevel#40.png")).name(), QStringLiteral("FRM-S#001#Bevel"));
}

// The picture is used at 0 and 200 seconds. At 400 it is still held, being 200 seconds old; at 501
// it is 301 seconds past its last use and gone. Asking holdsImage() at 400 doesn't count as a use,
// or the picture would still be there.
TEST_F(FrameParts, APictureIsDroppedFiveMinutesAfterItsLastUse)
{
    VXFrameImageDescription part(frameparts::writePart(package, QStringLiteral("Shades/FRM-S#001#Bevel#8.png")));
    EXPECT_FALSE(part.image().isNull());
    advance(200);
    EXPECT_FALSE(part.image().isNull());   // used again: the five minutes start anew
    advance(200);
    EXPECT_TRUE(part.holdsImage());
    advance(101);
    EXPECT_FALSE(part.holdsImage());

    VXFrameImageDescription missing(package.filePath(QStringLiteral("Shades/FRM-S#009#None.png")));
    EXPECT_TRUE(missing.image().isNull());
}

TEST_F(FrameParts, TheJoinRuleNeedsOneCombinableModeAndMatchingGeometry)
{
    const auto first = shade(QStringLiteral("FRM-S#001#A#40-0-2.png"), QStringLiteral("multiply"));
    const auto second = shade(QStringLiteral("FRM-S#002#B#40-12-0.png"), QStringLiteral("multiply"));
    // A and B join in either order because a corner or repeat of 0 on one side doesn't clash with
    // a value on the other. Width 41 against 40, or repeat 3 against 2, does clash. Two overlays
    // don't join although their modes are equal, and a missing neighbour gives false.
    const struct {
        std::shared_ptr<VXShadeDescription> a, b;
        bool joins;
    } rows[] = {
        {first, second, true},
        {second, first, true},
        {first, shade(QStringLiteral("FRM-S#003#C#41.png"), QStringLiteral("multiply")), false},
        {shade(QStringLiteral("FRM-S#004#D#40.png"), QStringLiteral("overlay")),
         shade(QStringLiteral("FRM-S#005#E#40.png"), QStringLiteral("overlay")), false},
        {first, shade(QStringLiteral("FRM-S#006#F#40-0-3.png"), QStringLiteral("multiply")), false},
        {first, shade(QStringLiteral("FRM-S#007#G#40.png"), QStringLiteral("sourceOver")), false},
        {first, nullptr, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(VXCombinedShadeDescription::canJoint(*row.a, row.b.get()), row.joins)
            << row.a->name().toStdString() << " " << (row.b ? row.b->name().toStdString() : "none");
    // Unknown modes are stored as the plain one.
    EXPECT_EQ(shade(QStringLiteral("FRM-S#008#H#40.png"), QStringLiteral("nonsense"))->blendMode(), QStringLiteral("sourceOver"));
}

TEST_F(FrameParts, ACombinedShadeTakesTheLargerGeometryAndIntensity)
{
    const auto first = shade(QStringLiteral("FRM-S#001#A#40-0-2.png"), QStringLiteral("multiply"), 0.0);
    const auto second = shade(QStringLiteral("FRM-S#002#B#40-12-0.png"), QStringLiteral("multiply"), 0.0);
    // Starts as a copy of the first shade: it keeps the name but has a picture path of its own, so
    // writing the joined result doesn't overwrite the source file.
    VXCombinedShadeDescription combined(first->imageURL(), first->blendMode(), first->intensity());
    EXPECT_NE(combined.imageURL(), first->imageURL());
    EXPECT_EQ(combined.name(), first->name());
    // The join is asked about before it is made, the order a caller has to keep too.
    EXPECT_TRUE(combined.canAddDescription(*second));
    combined.addDescription(*second);
    // Two shades of intensity 0 give intensity 1, both blended with 0.
    EXPECT_EQ(combined.intensity(), 1.0);
    EXPECT_EQ(combined.corner(), 12);
    EXPECT_EQ(combined.repeatX(), 2u);
    EXPECT_TRUE(combined.hasChanges() && combined.needsFixing());
    const QImage rendered = filtertest::renderWorking(combined.image(), QRectF(0, 0, 8, 8));
    // Both shades multiply with strength 0, so neither darkens anything and the joined picture is
    // plain white.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 3, 3), QVector4D(1, 1, 1, 1)));
    combined.fixImages();
    EXPECT_FALSE(combined.needsFixing());

    // When the cache time runs out the joined picture is written to its copy and kept.
    QFile::remove(combined.imageURL());
    // The file was deleted just before, so finding it again proves that the expiry wrote it.
    // Passing the 300 second limit drops an ordinary part's picture, but here it stays in memory
    // after saving.
    advance(301);
    EXPECT_FALSE(combined.hasChanges());
    EXPECT_TRUE(QFile::exists(combined.imageURL()));
    EXPECT_TRUE(combined.holdsImage());
}

TEST_F(FrameParts, AMaskWithoutInternalPictureTakesThePackagesDefault)
{
    const QString external = frameparts::writePart(package, QStringLiteral("ExternalMasks/FRM-E#001#Round#60-20-1-2.png"), 16);
    const QString automatic = frameparts::writePart(package, QStringLiteral("InternalMasks/FRM-I#000#Internal-Auto#30-40.png"), 16);
    // A second internal mask, so that choosing FRM-I#000 is a real choice and not the only one
    // possible.
    frameparts::writePart(package, QStringLiteral("InternalMasks/FRM-I#001#Other#30.png"), 16);
    const VXMaskDescription joined(external, std::nullopt);
    EXPECT_EQ(joined.imageURL(), automatic);
    // The external mask is 60 wide and the internal one 30, and 60 / 30 gives the scale 2. Width
    // and repeats are the external mask's own.
    EXPECT_EQ(joined.scale(), 2.0);
    EXPECT_EQ(joined.innerCornerWidth(), 40);
    EXPECT_EQ(joined.width(), 60);
    EXPECT_EQ(joined.corner(), 40);
    EXPECT_EQ(joined.repeatX(), 1u);
    EXPECT_EQ(joined.repeatY(), 2u);

    // Without an external mask the internal picture supplies the width, 30, and there is still an
    // image to draw.
    VXMaskDescription internalOnly(std::nullopt, automatic);
    EXPECT_FALSE(internalOnly.externalMaskURL());
    EXPECT_EQ(internalOnly.width(), 30);
    EXPECT_FALSE(internalOnly.image().isNull());
}
