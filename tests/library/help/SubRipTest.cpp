/*
 * Checks how SubRip text becomes subtitles and how subtitles are written back, along with the
 * rules by which a subtitle's times move and get corrected. Parsing tests hand their input to
 * VXSubtitle::subtitlesFromSubRipString and compare the list through expectSubtitles. What the
 * parser objects to goes to the log, so tests of its messages create a LogCapture before the call
 * and search it afterwards. The model tests change single VXSubtitle objects and watch their
 * notifications and signals, while the writing tests compare the bytes of files in a temporary
 * folder.
 */
#include "HelpTestFiles.h"
#include "SubtitleCues.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/VXSubtitle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using platform::foundation::LogCapture;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

using helptest::expectSubtitles;
using helptest::ExpectedCue;

namespace {

// Lines joined by "\n", as the examples write them with slashes.
QString lines(std::initializer_list<const char *> parts, const QString &lineEnd = QStringLiteral("\n"))
{
    QStringList list;
    for (const char *part : parts)
        list.append(QString::fromUtf8(part));
    // The separator goes between parts alone, so a text gets a final line end by an empty last
    // part: {"a", ""} gives "a\n".
    return list.join(lineEnd);
}

// The !!! after the second end time marks that cue as forced. The text after it takes two lines.
const QString twoCues = lines({"1", "00:00:01,000 --> 00:00:02,000", "Hello", "", "2",
                               "00:00:03,500 --> 00:00:05,000 !!!", "World", "again", ""});

// Records the names of the notifications posted about one object.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const QObject *object)
    {
        // The empty name lets notifications of any name through, as long as they concern this
        // object. The lambda holds this, so the observer has to be gone before the recorder is,
        // which the destructor sees to.
        m_token = NotificationCenter::defaultCenter().addObserver(
            {}, object, [this](const Notification &notification) { names.append(notification.name()); });
    }
    ~NotificationRecorder() { NotificationCenter::defaultCenter().removeObserver(m_token); }

    QStringList names;

private:
    platform::foundation::ObserverToken m_token;
};

}  // namespace

TEST(SubRipReading, ReadsNumberedCuesWithForcedMarksAndSeveralLines)
{
    const ExpectedCue first{1.0, 2.0, "Hello"};
    const ExpectedCue second{3.5, 5.0, "World\nagain", true};
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(twoCues), {first, second});

    // Windows line ends, and old Mac files that end lines with carriage returns only.
    QString crlf = twoCues;
    // replace() changes the string in place, which is why each variant starts from a copy of
    // twoCues.
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(crlf.replace(u'\n', QStringLiteral("\r\n"))), {first, second});
    QString cr = twoCues;
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(cr.replace(u'\n', u'\r')), {first, second});
}

TEST(SubRipReading, CuesWithoutNumbersOrWithoutText)
{
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(lines({"00:00:01,000 --> 00:00:02,000", "Hi"})),
                    {{1, 2, "Hi"}});
    // A cue without text is kept when another cue follows, dropped at the end of the text.
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(
                        lines({"1", "00:00:01,000 --> 00:00:02,000", "", "2", "00:00:03,000 --> 00:00:04,000", "Hi"})),
                    {{1, 2, ""}, {3, 4, "Hi"}});
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(
                        lines({"1", "00:00:01,000 --> 00:00:02,000", "Hi", "", "2", "00:00:03,000 --> 00:00:04,000", ""})),
                    {{1, 2, "Hi"}});
    EXPECT_TRUE(VXSubtitle::subtitlesFromSubRipString(QString()).isEmpty());
    EXPECT_TRUE(VXSubtitle::subtitlesFromSubRipString(QStringLiteral("\n\n\n")).isEmpty());
}

// After a cue number the parser accepts a timing line or another number. Plain text there empties
// the whole result, including cues already read, as the second input shows: its first cue is
// complete and still lost.
TEST(SubRipReading, TextAfterACueNumberRejectsTheWholeText)
{
    LogCapture log;
    EXPECT_TRUE(VXSubtitle::subtitlesFromSubRipString(lines({"1", "Hello"})).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Parsing SRT fails in line (2) 'Hello'")));

    // Blank lines are counted in the reported line position.
    log.clear();
    EXPECT_TRUE(VXSubtitle::subtitlesFromSubRipString(
                    lines({"1", "00:00:01,000 --> 00:00:02,000", "Hi", "", "2", "", "oops"}))
                    .isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Parsing SRT fails in line (7) 'oops'")));
}

TEST(SubRipReading, CueNumbersOutOfSequenceAreOnlyReported)
{
    LogCapture log;
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(lines({"1", "2", "00:00:01,000 --> 00:00:02,000", "Hi"})),
                    {{1, 2, "Hi"}});
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();

    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(lines({"1", "5", "00:00:01,000 --> 00:00:02,000", "Hi"})),
                    {{1, 2, "Hi"}});
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing Warning: Line 5 followed line 1")));

    // A number too large for 64 bits saturates instead of overflowing.
    log.clear();
    // The comparison starts from 0, so a first cue numbered 1 passes silently, while this one
    // saturates at 2^63 - 1 and is reported.
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(
                        lines({"99999999999999999999999", "00:00:01,000 --> 00:00:02,000", "Hi"})),
                    {{1, 2, "Hi"}});
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing Warning: Line 9223372036854775807 followed line 0")));
}

// Position decides what a line is. In the first input "2" follows a blank line and has a timing
// line after it, so it opens a cue, whereas "42" directly follows a text line and stays text. The
// blank line before "second" is not kept in the text.
TEST(SubRipReading, TextLinesInsideACue)
{
    LogCapture log;
    // After a blank line inside a cue, a line that is no number continues the cue's text; a
    // number or timing-looking text right after the timing line is text too.
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(
                        lines({"1", "00:00:01,000 --> 00:00:02,000", "First", "", "second", "", "2",
                               "00:00:03,000 --> 00:00:04,000", "00:00:05,000 --> 00:00:06,000", "42"})),
                    {{1, 2, "First\nsecond"}, {3, 4, "00:00:05,000 --> 00:00:06,000\n42"}});

    // All six lines stay in the text; going past four just triggers the warning. The message
    // quotes e and counts f as the one more, while d is still within the limit.
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(
                        lines({"1", "00:00:01,000 --> 00:00:02,000", "a", "b", "c", "d", "e", "f"})),
                    {{1, 2, "a\nb\nc\nd\ne\nf"}});
    // The fifth and the sixth line: one line for the kind, with the count of the further ones.
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing Warning: More then 4 Lines in one subtitle (e) (and 1 more like it)")));
    EXPECT_FALSE(log.contains(QStringLiteral("subtitle (d)")));
}

// A cue is checked on its own and against the cue before it: the start of 3 is compared with the
// previous end, 4, not with the previous start, 5. The times are returned as read;
// correctSubtitles is the separate step that repairs them.
TEST(SubRipReading, BackwardTimingsAreReportedAndKept)
{
    LogCapture log;
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(lines({"1", "00:00:05,000 --> 00:00:04,000", "a", "", "2",
                                                                  "00:00:03,000 --> 00:00:06,000", "b"})),
                    {{5, 4, "a"}, {3, 6, "b"}});
    EXPECT_TRUE(log.contains(
        QStringLiteral("Parsing Warning: Line '00:00:05,000 --> 00:00:04,000' ends 00:00:04,000 before it starts 00:00:05,000")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Parsing Warning: Line '00:00:03,000 --> 00:00:06,000' starts 00:00:03,000 before last end 00:00:04,000")));
}

TEST(SubtitleTiming, CorrectionRepairsOverlapsInListOrder)
{
    // In the second case the later subtitle starts at 2, before 3, so it moves to 3 and keeps its
    // length of 2, ending at 5. The first then ends at 3 and has no length left.
    const struct {
        double firstStart, firstEnd, secondStart, secondEnd;
        double expectedFirstStart, expectedFirstEnd, expectedSecondStart, expectedSecondEnd;
    } cases[] = {
        {0, 5, 4, 6, 0, 4, 4, 6},   // overlap: the first ends where the second starts
        {3, 5, 2, 4, 3, 3, 3, 5},   // backwards: the second moves, then the first shrinks
        {0, 1, 2, 3, 0, 1, 2, 3},   // nothing to repair
    };
    for (const auto &entry : cases) {
        const VXSubtitleList subtitles = {
            std::make_shared<VXSubtitle>(QStringLiteral("a"), entry.firstStart, entry.firstEnd),
            std::make_shared<VXSubtitle>(QStringLiteral("b"), entry.secondStart, entry.secondEnd)};
        // The list is const, but its shared pointers lead to subtitles that can be changed, so the
        // correction works in place.
        VXSubtitle::correctSubtitles(subtitles);
        EXPECT_DOUBLE_EQ(subtitles[0]->start(), entry.expectedFirstStart);
        EXPECT_DOUBLE_EQ(subtitles[0]->end(), entry.expectedFirstEnd);
        EXPECT_DOUBLE_EQ(subtitles[1]->start(), entry.expectedSecondStart);
        EXPECT_DOUBLE_EQ(subtitles[1]->end(), entry.expectedSecondEnd);
        EXPECT_EQ(subtitles[0]->string(), QStringLiteral("a"));
    }

    // A subtitle stored with its end before its start (as read) is cut to zero length.
    LogCapture log;
    // The constructor keeps an end before the start. The correction raises that end from 1 to the
    // start, 2.
    const VXSubtitleList backwards = {std::make_shared<VXSubtitle>(QStringLiteral("a"), 0, 1),
                                      std::make_shared<VXSubtitle>(QStringLiteral("b"), 2, 1)};
    VXSubtitle::correctSubtitles(backwards);
    EXPECT_DOUBLE_EQ(backwards[1]->end(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Correcting subtitle end from 00:00:01,000 to 00:00:02,000 (has now 0 length)")));
}

// setStart keeps the length: for a subtitle from 2 to 4, a start of 10 gives an end of 12. The
// notification names the side that now reaches further out than before. At 10 that is the end
// alone; at 1 it is the start alone, though the end moved to 3 as well.
TEST(SubtitleModel, MovingTheStartMovesTheEndAndPostsWhatChanged)
{
    const struct {
        double newStart;
        double expectedEnd;
        QStringList notifications;
    } cases[] = {
        {10, 12, {QStringLiteral("VXSubtitleEndGrew")}},
        {1, 3, {QStringLiteral("VXSubtitleStartReduced")}},
    };
    for (const auto &entry : cases) {
        VXSubtitle subtitle(QStringLiteral("x"), 2, 4);
        NotificationRecorder recorder(&subtitle);
        subtitle.setStart(entry.newStart);
        EXPECT_DOUBLE_EQ(subtitle.start(), entry.newStart);
        EXPECT_DOUBLE_EQ(subtitle.end(), entry.expectedEnd);
        EXPECT_EQ(recorder.names, entry.notifications);
    }

    VXSubtitle subtitle(QStringLiteral("x"), 2, 4);
    NotificationRecorder recorder(&subtitle);
    // An end before the start is clamped to the start, so 1 becomes 2. The end shrank from 4, and
    // shrinking posts nothing.
    subtitle.setEnd(1);
    EXPECT_DOUBLE_EQ(subtitle.end(), 2);
    EXPECT_TRUE(recorder.names.isEmpty());
    subtitle.setEnd(6);
    EXPECT_EQ(recorder.names, QStringList{QStringLiteral("VXSubtitleEndGrew")});

    // replaceStart sets both as given, without clamping or notifications.
    recorder.names.clear();
    subtitle.replaceStart(5, 1);
    EXPECT_DOUBLE_EQ(subtitle.start(), 5);
    EXPECT_DOUBLE_EQ(subtitle.end(), 1);
    EXPECT_TRUE(recorder.names.isEmpty());
}

TEST(SubtitleModel, AClampedDurationIsAnnouncedAgainOnTheNextTurn)
{
    VXSubtitle subtitle(QStringLiteral("x"), 2, 4);
    int durationChanges = 0;
    int endChanges = 0;
    QObject::connect(&subtitle, &VXSubtitle::durationChanged, [&durationChanges] { ++durationChanges; });
    QObject::connect(&subtitle, &VXSubtitle::endChanged, [&endChanges] { ++endChanges; });

    subtitle.setDuration(3);
    EXPECT_DOUBLE_EQ(subtitle.end(), 5);
    EXPECT_EQ(endChanges, 1);
    EXPECT_EQ(durationChanges, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(durationChanges, 1);

    // The duration is clamped to 0 and durationChanged comes twice: at once, and again when the
    // event loop runs. The second one needs processEvents() to arrive.
    subtitle.setDuration(-1);
    EXPECT_DOUBLE_EQ(subtitle.duration(), 0);
    EXPECT_EQ(durationChanges, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(durationChanges, 3);
}

TEST(SubRipWriting, WritesNumberedCuesThatReadBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.srt"));
    const VXSubtitleList one = {std::make_shared<VXSubtitle>(QStringLiteral("Hi"), 1, 2.5, true)};
    // 62.5 seconds are 1 minute, 2 seconds and 500 milliseconds.
    EXPECT_EQ(VXSubtitle::formatedTime(62.5), QStringLiteral("00:01:02,500"));
    EXPECT_EQ(one[0]->description(), QStringLiteral("00:00:01,000 --> 00:00:02,500 !!!\nHi"));

    ASSERT_TRUE(VXSubtitle::writeSubtitles(one, helptest::urlOf(path)));
    EXPECT_EQ(helptest::readFile(path), QByteArray("1\n00:00:01,000 --> 00:00:02,500 !!!\nHi\n\n"));

    // Windows line breaks reach the text lines too; the encoding is the one asked for.
    const VXSubtitleList two = {std::make_shared<VXSubtitle>(QStringLiteral("Très\nbien"), 1, 2),
                                std::make_shared<VXSubtitle>(QStringLiteral("Ça"), 3, 4)};
    ASSERT_TRUE(VXSubtitle::writeSubtitles(two, helptest::urlOf(path), StringEncoding::isoLatin1, true));
    // The literal is split after \xC7 because a hexadecimal escape takes in every hex digit that
    // follows, and "a" is one.
    EXPECT_EQ(helptest::readFile(path),
              QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nTr\xE8s\r\nbien\r\n\r\n"
                         "2\r\n00:00:03,000 --> 00:00:04,000\r\n\xC7" "a\r\n\r\n"));
    // The encoding is the one used for writing. Reading turns the Windows line breaks inside the
    // text back into "\n".
    const VXSubtitleList readBack = VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(path), 0, 0,
                                                                       StringEncoding::isoLatin1, false);
    expectSubtitles(readBack, {{1, 2, "Très\nbien"}, {3, 4, "Ça"}});
}

TEST(SubRipWriting, FailuresAreReportedAndLeaveTheOldFile)
{
    QTemporaryDir folder;
    LogCapture log;
    const VXSubtitleList subtitles = {std::make_shared<VXSubtitle>(QStringLiteral("Ωμέγα"), 1, 2)};
    EXPECT_FALSE(VXSubtitle::writeSubtitles(subtitles, helptest::urlOf(folder.filePath(QStringLiteral("missing/out.srt")))));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not save file, because: ")));

    // A text the encoding cannot hold is not written at all.
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("old.srt"), "old");
    EXPECT_FALSE(VXSubtitle::writeSubtitles(subtitles, helptest::urlOf(path), StringEncoding::isoLatin1, false));
    // The old bytes show that the file was not emptied before the encoding failed.
    EXPECT_EQ(helptest::readFile(path), QByteArray("old"));
}

// A cue number followed by a broken timing line loses that cue alone, unlike plain text in the
// same place, which empties the result. In the last input the fraction is read as a decimal:
// 00:02:07,12 is 127.12 seconds, not 12 milliseconds past 127, and the coordinates after it are
// ignored.
TEST(SubRipReading, DamagedFilesKeepWhatCanBeRead)
{
    LogCapture quiet;
    // Cut inside the timing line of the third cue: the two before it stay.
    for (const char *cut : {"00:00:0", "00:00:05,000 --", "00:00:05,000 -"}) {
        expectSubtitles(VXSubtitle::subtitlesFromSubRipString(lines({"1", "00:00:01,000 --> 00:00:02,000", "One", "",
                                                                     "2", "00:00:03,000 --> 00:00:04,000", "Two", "",
                                                                     "3", cut})),
                        {{1, 2, "One"}, {3, 4, "Two"}});
    }
    // Carriage returns with one final line feed, and coordinates after the end time.
    expectSubtitles(VXSubtitle::subtitlesFromSubRipString(QStringLiteral(
                        "1\r00:02:05,500 --> 00:02:07,12 X1:40 X2:600 Y1:20 Y2:50\rHi\r\r2\r00:02:08,000 --> 00:02:09,000\rThere\n")),
                    {{125.5, 127.12, "Hi"}, {128, 129, "There"}});
}
