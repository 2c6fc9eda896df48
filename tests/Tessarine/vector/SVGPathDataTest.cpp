#include "Tessarine/vector/SVGPathData.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <functional>

using namespace Tessarine;
using platform::foundation::LogCapture;

namespace {

struct ReadCase {
    const char *text;
    std::function<void(GraphicsPath &)> expected;
};

template<size_t count>
void expectReads(const ReadCase (&cases)[count])
{
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.text);
        GraphicsPath expected;
        c.expected(expected);
        EXPECT_EQ(svgPath(QString::fromUtf8(c.text)), expected);
    }
}

}  // namespace

namespace Tessarine {
void PrintTo(const GraphicsPath &path, std::ostream *out) { *out << svgPathString(path).toStdString(); }
}  // namespace Tessarine

TEST(SVGPathDataTest, ReadsTheDialectAndSkipsWhatDoesNotFit)
{
    const ReadCase cases[] = {
        {"M10,20L30,40", [](GraphicsPath &p) { p.move({10, 20}); p.addLine({30, 40}); }},
        {"m10,20 l5,5", [](GraphicsPath &p) { p.move({10, 20}); p.addLine({15, 25}); }},
        // A blank instead of the comma, and an implicit line after a move, drop the segment.
        {"M 10 20", [](GraphicsPath &) {}},
        {"M10,10 20,20", [](GraphicsPath &) {}},
        {"M10,10c1,1 2,2 3,3", [](GraphicsPath &p) { p.move({10, 10}); p.addCurve({13, 13}, {11, 11}, {12, 12}); }},
        {"M0,0C1,1 2,2", [](GraphicsPath &p) { p.move({0, 0}); }},
        {"M0,0C1,1  2,2 3,3", [](GraphicsPath &p) { p.move({0, 0}); }},
        {"M0,0C1,1,2,2,3,3", [](GraphicsPath &p) { p.move({0, 0}); }},
        {"M0,0C1,1 2,2 3,3 4,4", [](GraphicsPath &p) { p.move({0, 0}); p.addCurve({3, 3}, {1, 1}, {2, 2}); }},
        {"M0,0S1,1 2,2", [](GraphicsPath &p) { p.move({0, 0}); p.addQuadCurve({2, 2}, {1, 1}); }},
        {"M1,1s1,1 2,2", [](GraphicsPath &p) { p.move({1, 1}); p.addQuadCurve({3, 3}, {2, 2}); }},
        // After a close the current point stays at the last point reached.
        {"M0,0L10,0Zl5,5", [](GraphicsPath &p) { p.move({0, 0}); p.addLine({10, 0}); p.closeSubpath(); p.addLine({15, 5}); }},
        {"M0,0H5L1,1", [](GraphicsPath &p) { p.move({0, 0}); p.addLine({1, 1}); }},
        {"  M -1.5,.5  ", [](GraphicsPath &p) { p.move({-1.5, 0.5}); }},
        {"M3.,4", [](GraphicsPath &p) { p.move({3, 4}); }},
        // Exponents read, so that every written number reads back.
        {"M1e-5,0", [](GraphicsPath &p) { p.move({1e-5, 0}); }},
        {"M9.007199254740992e+15,2E3", [](GraphicsPath &p) { p.move({9.007199254740992e+15, 2000}); }},
        // A letter e that begins no exponent, and a plus sign outside one, end the run as before.
        {"M1,1e", [](GraphicsPath &p) { p.move({1, 1}); }},
        {"M1,1eL2,2", [](GraphicsPath &p) { p.move({1, 1}); p.addLine({2, 2}); }},
        // A path begins with a move: the line after a dropped first move moves to its end instead.
        {"M+1,1L2,2", [](GraphicsPath &p) { p.move({2, 2}); }},
        {"M1,e5L2,2", [](GraphicsPath &p) { p.move({2, 2}); }},
        // Numbers too large for a double are no coordinates.
        {"M1e999,0L1,1", [](GraphicsPath &p) { p.move({1, 1}); }},
        // Nor are finite numbers whose sum with the current point is not: the segment goes, the
        // current point stays.
        {"M1e308,0l1e308,0L1,1", [](GraphicsPath &p) { p.move({1e308, 0}); p.addLine({1, 1}); }},
        {"M1e308,1e308c1e308,0 0,0 0,0s0,0 0,1e308l1,1",
         [](GraphicsPath &p) { p.move({1e308, 1e308}); p.addLine({1e308 + 1, 1e308 + 1}); }},
        {"", [](GraphicsPath &) {}},
        {"no commands here", [](GraphicsPath &) {}},
    };
    expectReads(cases);
}

TEST(SVGPathDataTest, PathsAsDrawingProgramsWriteThemKeepOnlyTheDialectsSegments)
{
    // Full SVG syntax is outside the dialect: what does not fit is skipped, never misread.
    const ReadCase cases[] = {
        // Implicit repeats after a command: the whole segment is dropped.
        {"M10,10L20,20 30,30 40,40Z", [](GraphicsPath &p) { p.move({10, 10}); p.closeSubpath(); }},
        // Negative numbers without separators: "10-20" is no pair.
        {"M10-20L30-40", [](GraphicsPath &) {}},
        // Arcs, horizontal and vertical lines are not commands; the lines around them stay.
        {"M0,0a5,5 0 1,0 10,0L2,2", [](GraphicsPath &p) { p.move({0, 0}); p.addLine({2, 2}); }},
        {"M0,0A5 5 0 1010 0l1,1", [](GraphicsPath &p) { p.move({0, 0}); p.addLine({1, 1}); }},
        {"M5,5h10v10H0V0z", [](GraphicsPath &p) { p.move({5, 5}); p.closeSubpath(); }},
        // Relative and absolute letters mixed, newlines between segments.
        {"M1,1\nl2,2\nL10,10\nc1,0 1,1 0,1\nz",
         [](GraphicsPath &p) {
             p.move({1, 1});
             p.addLine({3, 3});
             p.addLine({10, 10});
             p.addCurve({10, 11}, {11, 10}, {11, 11});
             p.closeSubpath();
         }},
        // A tab is no separator inside a curve.
        {"M0,0C1,1\t2,2 3,3", [](GraphicsPath &p) { p.move({0, 0}); }},
    };
    expectReads(cases);
}

TEST(SVGPathDataTest, ALetterWithACombiningMarkIsReportedAndSkipped)
{
    LogCapture log;
    const GraphicsPath path = svgPath(QStringLiteral("M0,0L\u03011,1L2,2"));
    GraphicsPath expected;
    expected.move({0, 0});
    expected.addLine({2, 2});
    EXPECT_EQ(path, expected);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Warning: SVG Path Element 'L\u0301' unknown")});
}

TEST(SVGPathDataTest, TheTransformMapsEveryPoint)
{
    const QTransform scale = QTransform::fromScale(2, 3);
    GraphicsPath expected;
    expected.move({2, 3});
    expected.addQuadCurve({6, 9}, {4, 6});
    expected.addCurve({12, 18}, {8, 12}, {10, 15});
    EXPECT_EQ(svgPath(QStringLiteral("M1,1s1,1 2,2c1,1 2,2 3,3"), scale), expected);

    // A point that is finite but whose image is not is skipped like any other non-finite point.
    GraphicsPath kept;
    kept.move({2, 3});
    const GraphicsPath mapped = svgPath(QStringLiteral("M1,1L1e308,1e308"), scale);
    EXPECT_EQ(mapped, kept);
    EXPECT_EQ(svgPath(svgPathString(mapped)), kept);
}

TEST(SVGPathDataTest, WritesAbsoluteSegmentsWithShortestNumbers)
{
    GraphicsPath square;
    square.move({0, 0});
    square.addLine({10, 0});
    square.addLine({10, 10});
    square.closeSubpath();
    EXPECT_EQ(svgPathString(square), QStringLiteral("M0.0,0.0L10.0,0.0L10.0,10.0Z"));

    GraphicsPath curves;
    curves.move({0.5, -1});
    curves.addQuadCurve({2, 2}, {1, 1});
    curves.addCurve({0.00001, 1e20}, {1.25, 2}, {3, 4});
    EXPECT_EQ(svgPathString(curves), QStringLiteral("M0.5,-1.0S1.0,1.0 2.0,2.0C1.25,2.0 3.0,4.0 1e-05,1e+20"));
    EXPECT_EQ(svgPathString(GraphicsPath()), QString());
}

TEST(SVGPathDataTest, WrittenPathsReadBackUnchanged)
{
    GraphicsPath path;
    path.move({1.0 / 3.0, -0.00001});
    path.addLine({1e-300, 123456789012345678.0});
    path.addQuadCurve({qSqrt(2.0), -qSqrt(3.0)}, {0.1, 0.2});
    path.addCurve({-7.5, 8e-7}, {1e21, -1e-21}, {0, -0.0});
    path.closeSubpath();
    path.move({5, 5});
    EXPECT_EQ(svgPath(svgPathString(path)), path);
    EXPECT_EQ(svgPathString(svgPath(QStringLiteral("M0,0S1,1 2,2"))), QStringLiteral("M0.0,0.0S1.0,1.0 2.0,2.0"));
}

// Whatever was dropped, a path begins with a move, so that what is written reads as path data;
// what was dropped is logged, once per path with a count.
TEST(SVGPathDataTest, APathWhoseFirstMoveWasDroppedStillBeginsWithAMove)
{
    const struct {
        const char *text;
        const char *written;
        const char *logged;
    } cases[] = {
        {"M1e400,0 L0,0 L1,1", "M0.0,0.0L1.0,1.0", "Warning: SVG Path Element 'M1e400,0' dropped: its numbers cannot be read"},
        {"M1e400,0 C1,1 2,2 3,3 Z", "M0.0,0.0C1.0,1.0 2.0,2.0 3.0,3.0Z", "'M1e400,0' dropped"},
        {"M1e400,0 m1e400,0 S1,1 2,2", "M0.0,0.0S1.0,1.0 2.0,2.0", "'M1e400,0' dropped: its numbers cannot be read (and 1 more like it)"},
        {"Z M1e400,0 Z", "", "'M1e400,0' dropped"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.text);
        LogCapture log;
        const QString written = svgPathString(svgPath(QString::fromLatin1(test.text)));
        EXPECT_EQ(written, QString::fromLatin1(test.written));
        EXPECT_TRUE(written.isEmpty() || written.startsWith(u'M'));
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(log.lines()[0].contains(QString::fromLatin1(test.logged))) << log.lines()[0].toStdString();
    }
}

// A path of more segments than any drawing has is left out whole, with a warning, read no
// further than the limit.
TEST(SVGPathDataTest, APathOfTooManySegmentsIsLeftOutWithAWarning)
{
    struct Case {
        int segments;
        bool read;
    };
    for (const Case &test : {Case{svgPathMaximumSegments, true}, Case{svgPathMaximumSegments + 1, false},
                             Case{10 * svgPathMaximumSegments, false}}) {
        SCOPED_TRACE(test.segments);
        const QString text = QStringLiteral("M0,0") + QStringLiteral("l1,1").repeated(test.segments - 1);
        LogCapture log;
        const GraphicsPath path = svgPath(text);
        EXPECT_EQ(path.isEmpty(), !test.read);
        EXPECT_EQ(path.elements().size(), test.read ? size_t(test.segments) : 0u);
        EXPECT_EQ(log.contains(QStringLiteral("Warning: SVG path of more than 100000 segments left out")), !test.read);
    }
}
