/*
 * Exercises line patterns and their catalogue, from dash lengths to preview image, name and pen,
 * and from a property list to lookups and a filled pop-up button. The preview tests measure
 * rendered pixels through bands() and inkRect(), while catalogOf() writes a property list into a
 * temporary folder and loads it, so that lookups run on known entries. Lookups by name may append
 * to a catalogue, so the tests that use them work on catalogues of their own.
 */
#include "Tessarine/vector/VXLinePatternCatalog.h"

#include "platform/controls/PopUpButton.h"
#include "platform/foundation/PropertyList.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPen>
#include <QTemporaryDir>

#include <cmath>

using namespace Tessarine;

namespace {

// The left edges of the black bands along the preview's middle row, with their widths.
QList<std::pair<int, int>> bands(const QImage &image)
{
    QList<std::pair<int, int>> found;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) == 0)
            continue;
        // A run {0, 12} covers pixels 0 to 11, so an opaque pixel at 12 widens it, while one at 18
        // starts a new run. Dashes that touch therefore count as one band.
        if (!found.isEmpty() && found.last().first + found.last().second == x)
            ++found.last().second;
        else
            found.append({x, 1});
    }
    return found;
}

QRect inkRect(const QImage &image)
{
    // Uniting the null rectangle with a pixel gives that pixel, so an image without ink returns a
    // null rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

VXLinePatternCatalog catalogOf(const QVariant &contents, QTemporaryDir &folder)
{
    // The file name is fixed, so calls that share a folder also share the file.
    const QString path = folder.filePath("catalog.plist");
    platform::foundation::PropertyList::writeFile(path, contents);
    return VXLinePatternCatalog(QUrl::fromLocalFile(path));
}

}  // namespace

TEST(LinePatternTest, DrawsPreviewsInWholeRepetitions)
{
    QList<std::pair<int, int>> twoOne;
    // One unit of length is 6 pixels here: 2 on and 1 off take 12 + 6 = 18 pixels, and 8 such
    // repetitions fill the width of 144. By the same measure {1} gives 24 touching bands that
    // merge into one, and {100, 100} needs 1200 pixels, so nothing is drawn.
    for (int i = 0; i < 8; ++i)
        twoOne.append({18 * i, 12});
    const struct {
        const char *what;
        QList<double> lengths;
        QList<std::pair<int, int>> bands;
    } cases[] = {
        {"solid", {}, {{0, 144}}},
        {"2 on, 1 off: 8 repetitions", {2, 1}, twoOne},
        {"1: 24 bands side by side", {1}, {{0, 144}}},
        {"100, 100: no whole repetition", {100, 100}, {}},
        {"a sum that is no number", {1, std::nan("")}, {}},
    };
    for (const auto &c : cases) {
        const QImage image = VXLinePattern::imageForPattern(c.lengths);
        EXPECT_EQ(image.size(), QSize(144, 72)) << c.what;
        EXPECT_EQ(bands(image), c.bands) << c.what;
        // A blank preview has no ink to place. Otherwise the 6 pixel line is centred, with 33 rows
        // above and 33 below in the height of 72.
        if (!c.bands.isEmpty()) {
            EXPECT_EQ(inkRect(image).top(), 33) << c.what;
            EXPECT_EQ(inkRect(image).height(), 6) << c.what;
        }
    }
}

TEST(LinePatternTest, NamesRoundTripInTheirShortestForm)
{
    const struct {
        qint64 id;
        QList<double> lengths;
        const char *name;
    } cases[] = {
        {3, {2, 0.5}, "3(2.0;0.5)"},
        {0, {}, "0()"},
        {7, {1e-05, 1e20}, "7(1e-05;1e+20)"},
        {1, {0.1, 1.0 / 3}, "1(0.1;0.3333333333333333)"},
    };
    for (const auto &c : cases) {
        const VXLinePattern pattern(c.id, c.lengths);
        EXPECT_EQ(pattern.name(), QLatin1String(c.name));
        // The shortest form must still identify the exact double: 0.3333333333333333 has to read
        // back as 1.0 / 3.
        EXPECT_EQ(VXLinePattern::patternFromName(pattern.name()), c.lengths) << c.name;
    }
    const struct {
        const char *name;
        QList<double> lengths;
    } reading[] = {
        {"3(2.0;1.0)", {2, 1}}, {"2;1", {2, 1}}, {"(2;1)", {2, 1}}, {"", {}},
        {"2;x;1", {2, 1}}, {"2; 1;1 ", {2}}, {"4(1;2)(3)", {1, 2}},
    };
    // An entry that is no plain number is dropped and the others stay. In "2; 1;1 " the blanks
    // spoil the last two entries, which leaves {2}, and "4(1;2)(3)" gives only the lengths in its
    // first brackets.
    for (const auto &r : reading)
        EXPECT_EQ(VXLinePattern::patternFromName(QString::fromLatin1(r.name)), r.lengths) << r.name;
}

TEST(LinePatternTest, DashesAPenInUnitsOfItsWidth)
{
    const struct {
        QList<double> lengths;
        Qt::PenStyle style;
        QList<qreal> dashes;
    } cases[] = {
        {{}, Qt::SolidLine, {}},
        {{1}, Qt::SolidLine, {}},
        {{2, 1}, Qt::CustomDashLine, {2, 1}},
        {{2, 1, 3}, Qt::CustomDashLine, {2, 1, 3, 2, 1, 3}},
    };
    // QPen measures dashes in pen widths, so {2, 1} stays {2, 1} on a pen of width 4. A single
    // length has no gap and stays solid. Three lengths are written twice, because a Qt dash
    // pattern needs an even number of entries.
    for (const auto &c : cases) {
        QPen pen(Qt::black, 4);
        VXLinePattern(0, c.lengths).applyPatternToPen(pen);
        EXPECT_EQ(pen.style(), c.style);
        if (c.style == Qt::CustomDashLine) {
            EXPECT_EQ(pen.dashPattern(), c.dashes);
        }
    }
}

TEST(LinePatternTest, LooksUpPatternsByIdAndByName)
{
    QTemporaryDir folder;
    // The numbers in these names (9, 1, 2, 4) deliberately differ from the positions 0 to 3, to
    // show which of the two becomes the id.
    VXLinePatternCatalog catalog = catalogOf(QVariantList{"9()", "1(1.0;1.0)", "2(2.0;1.0)", 5, "4(3.0;1.0)"}, folder);
    ASSERT_EQ(catalog.patterns().size(), 4) << "the number is left out";
    EXPECT_EQ(catalog.patterns()[0]->id(), 0) << "the position gives the id";
    EXPECT_EQ(catalog.patterns()[3]->id(), 3);
    // Ids outside 0 to 3 fall back to the first pattern instead of returning null.
    for (qint64 id : {qint64(0), qint64(-1), qint64(4), qint64(1000)})
        EXPECT_EQ(catalog.patternById(id), catalog.patterns().first()) << id;
    EXPECT_EQ(catalog.patternById(2), catalog.patterns()[2]);

    const struct {
        const char *name;
        int index;
    } byName[] = {
        {"2(2.0;1.0)", 2}, {"2", 2}, {"9(2.0;1.0)", 2}, {"0(1;1)", 1}, {" 2(3;1)", 3}, {"+3", 3},
    };
    // Lengths decide before the number does: "9(2.0;1.0)" finds index 2, and " 2(3;1)" finds index
    // 3 despite its 2. The bare numbers "2" and "+3" match no lengths and select by position.
    for (const auto &b : byName)
        EXPECT_EQ(catalog.patternByName(QString::fromLatin1(b.name)), catalog.patterns()[b.index]) << b.name;
    // Each name above matched an entry, so none of these lookups may have appended a pattern.
    ASSERT_EQ(catalog.patterns().size(), 4);

    VXLinePatternCatalog single;
    // The default catalogue holds one pattern, so the unknown lengths are appended at position 1,
    // which overrides the 2 in the name. Asking again for the same lengths must return that same
    // object and not add a third.
    const auto appended = single.patternByName(QStringLiteral("2(2.0;1.0)"));
    EXPECT_EQ(appended->id(), 1);
    EXPECT_EQ(appended->pattern(), (QList<double>{2, 1}));
    EXPECT_EQ(single.patternByName(QStringLiteral("2;1")), appended);
    EXPECT_EQ(single.patterns().size(), 2);
}

TEST(LinePatternTest, AnEmptyCatalogueAnswersTheSolidPattern)
{
    QTemporaryDir folder;
    // A list without entries and a map in place of a list both load as a catalogue without
    // patterns.
    for (const QVariant &contents : {QVariant(QVariantList()), QVariant(QVariantMap{{"a", 1}})}) {
        VXLinePatternCatalog catalog = catalogOf(contents, folder);
        EXPECT_TRUE(catalog.patterns().isEmpty());
        // There is no first pattern to fall back on here, yet the result must still be an object
        // that can be dereferenced.
        EXPECT_TRUE(catalog.patternById(0)->pattern().isEmpty());
        EXPECT_TRUE(catalog.patternById(3)->pattern().isEmpty());
        EXPECT_EQ(catalog.patternByName(QStringLiteral("1(2;1)"))->id(), 0) << "a new pattern takes the first place";
    }
}

TEST(LinePatternTest, FillsAPopUpButtonWithPreviews)
{
    platform::controls::PopUpButton button;
    button.addItemWithTitle(QStringLiteral("stale"));
    VXLinePatternCatalog().fillPopupButton(button);
    ASSERT_EQ(button.numberOfItems(), 1);
    QAction *item = button.itemAtIndex(0);
    EXPECT_EQ(item->text(), QString());
    EXPECT_EQ(platform::controls::PopUpButton::tag(item), 0);
    EXPECT_TRUE(item->isEnabled());
    const QImage preview = item->icon().pixmap(QSize(144, 72)).toImage();
    EXPECT_EQ(inkRect(preview), QRect(0, 33, 144, 6));

    QTemporaryDir folder;
    const VXLinePatternCatalog empty = catalogOf(QVariantList(), folder);
    empty.fillPopupButton(button);
    EXPECT_EQ(button.numberOfItems(), 0);

    const VXLinePatternCatalog &shared = VXLinePatternCatalog::sharedCatalog();
    // Both accessors must give one object, or a change made through one would not show through the
    // other.
    EXPECT_EQ(&shared, &kVXSharedLinePatternCatalog());
    ASSERT_GT(shared.patterns().size(), 1) << "the framework's resource is read";
    EXPECT_TRUE(shared.patterns().first()->pattern().isEmpty());
    shared.fillPopupButton(button);
    EXPECT_EQ(button.numberOfItems(), shared.patterns().size());
    EXPECT_EQ(platform::controls::PopUpButton::tag(button.lastItem()), shared.patterns().size() - 1);
}
