/*
 * Exercises chapter marks as lists of VXVideoText: read from cue texts, corrected to cover a
 * movie's length, written as WebVTT and read back. The helper marks builds the input lists and
 * expectMarks compares a list with triples of start, end and title. Changes of time are observed
 * through the default notification centre. Warnings are read from a LogCapture, which has to exist
 * before the call it watches.
 */
#include "HelpTestFiles.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/VXVideoText.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using platform::foundation::LogCapture;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

namespace {

// Gives each mark an end equal to its start, so later ends must come from correctChapterMarks or
// setEnd.
VXVideoTextList marks(std::initializer_list<std::pair<double, const char *>> starts)
{
    VXVideoTextList list;
    for (const auto &[start, title] : starts)
        list.append(std::make_shared<VXVideoText>(QString::fromUtf8(title), start, start));
    return list;
}

void expectMarks(const VXVideoTextList &list, std::initializer_list<std::tuple<double, double, const char *>> expected)
{
    // The assertion leaves this helper when the sizes differ, before the loop could index past the
    // end of the list.
    ASSERT_EQ(list.size(), qsizetype(expected.size()));
    qsizetype index = 0;
    for (const auto &[start, end, title] : expected) {
        EXPECT_DOUBLE_EQ(list[index]->start(), start) << index;
        EXPECT_DOUBLE_EQ(list[index]->end(), end) << index;
        EXPECT_EQ(list[index]->string(), QString::fromUtf8(title)) << index;
        ++index;
    }
}

}  // namespace

TEST(ChapterMarks, ReadChapterNumbersAndEitherDecimalSymbol)
{
    for (const char *text : {"Chapter 1\n00:00:00.000 --> 00:01:00.000\nIntro\n",
                             "chapter 1\n00:00:00,000 --> 00:01:00,000\nIntro\n"}) {
        expectMarks(VXVideoText::chapterMarksFromVideoTextTracks(QString::fromUtf8(text)), {{0, 60, "Intro"}});
    }
    // Carriage returns end lines too.
    expectMarks(VXVideoText::chapterMarksFromVideoTextTracks(QStringLiteral("Chapter 1\r00:00:00.000 --> 00:01:00.000\rIntro")),
                {{0, 60, "Intro"}});
    LogCapture log;
    EXPECT_TRUE(VXVideoText::chapterMarksFromVideoTextTracks(QStringLiteral("Chapter 1\nIntro\n")).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Parsing SRT fails in line (2) 'Intro'")));
}

TEST(ChapterMarks, CorrectionCoversTheWholeMovie)
{
    // The first start moves from 10 to 0 and its end becomes the next start, 60. The last end is
    // the movie's length, but not before the mark's own start: a length of 30 leaves the second
    // mark at 60 to 60.
    const struct {
        double length;
        double secondEnd;
    } cases[] = {{100, 100}, {30, 60}};
    for (const auto &entry : cases) {
        VXVideoTextList list = marks({{10, "Intro"}, {60, "Main"}});
        VXVideoText::correctChapterMarks(list, entry.length);
        expectMarks(list, {{0, 60, "Intro"}, {60, entry.secondEnd, "Main"}});
    }
    // An empty list gains one untitled mark over the whole length.
    VXVideoTextList empty;
    VXVideoText::correctChapterMarks(empty, 50);
    expectMarks(empty, {{0, 50, ""}});

    // Marks out of order are clamped, not sorted.
    VXVideoTextList unordered = marks({{50, "b"}, {20, "a"}});
    // The first mark goes to 0 and ends where its neighbour starts, at 20; the second runs from 20
    // to the length, 40. Titles keep their places in the list.
    VXVideoText::correctChapterMarks(unordered, 40);
    expectMarks(unordered, {{0, 20, "b"}, {20, 40, "a"}});
}

TEST(ChapterMarks, EveryTimeChangeIsPosted)
{
    VXVideoText mark(QStringLiteral("x"), 2, 4);
    QStringList names;
    // The empty name matches notifications of every name, and the sender limits them to this mark.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        {}, static_cast<const QObject *>(&mark), [&names](const Notification &notification) { names.append(notification.name()); });
    mark.setStart(1);
    // The start moves the end too, through the mark's own setEnd.
    EXPECT_EQ(names, (QStringList{QStringLiteral("VXSubtitleStartReduced"), QStringLiteral("VXVideoTextTimeChanged"),
                                  QStringLiteral("VXVideoTextTimeChanged")}));
    // The default centre outlives the test and the observer writes to a local list, so it has to
    // be removed before that list is gone.
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(ChapterMarks, WrittenAsWebVTTAndReadBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapters.vtt"));
    VXVideoTextList one = marks({{0, "Intro"}});
    // 62.5 seconds must appear as 00:01:02.500 in the file, with the dot that WebVTT requires.
    one[0]->setEnd(62.5);
    ASSERT_TRUE(VXVideoText::writeVideoText(one, helptest::urlOf(path)));
    EXPECT_EQ(helptest::readFile(path), QByteArray("WEBVTT\n\nChapter 1\n00:00:00.000 --> 00:01:02.500\nIntro\n\n"));

    VXVideoTextList two = marks({{0, "Intro"}, {62.5, "Main"}});
    // Supplies the ends 62.5 and 120, which the file needs for its timing lines.
    VXVideoText::correctChapterMarks(two, 120);
    // The last argument selects carriage return plus line feed as line ending; the call above
    // shows the plain line feed as default.
    ASSERT_TRUE(VXVideoText::writeVideoText(two, helptest::urlOf(path), StringEncoding::utf8, true));
    EXPECT_TRUE(helptest::readFile(path).startsWith("WEBVTT\r\n\r\nChapter 1\r\n"));

    // The header reads as cue number 0, with one warning; the marks come back whole.
    LogCapture log;
    expectMarks(VXVideoText::videoTextsFromFileAtURL(helptest::urlOf(path), 120, 0, true),
                {{0, 62.5, "Intro"}, {62.5, 120, "Main"}});
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing Warning: Line 0 followed line 0")));

    // The folder "no" does not exist, so the file cannot be created. The failure is reported by
    // the return value and in the log.
    EXPECT_FALSE(VXVideoText::writeVideoText(two, helptest::urlOf(folder.filePath(QStringLiteral("no/such.vtt")))));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not save file, because: ")));
}

TEST(ChapterMarks, AFileWithoutMarksGivesNothing)
{
    QTemporaryDir folder;
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("empty.vtt"), "WEBVTT\n\n");
    LogCapture log;
    // The result stays empty, unlike correctChapterMarks, which turns an empty list into one
    // untitled mark.
    EXPECT_TRUE(VXVideoText::videoTextsFromFileAtURL(helptest::urlOf(path), 100, 0, true).isEmpty());
}

TEST(ChapterMarks, WebVTTHeadersAndCueIdentifiersAreSkipped)
{
    LogCapture quiet;
    // The titles come from the text below the times. "Opening titles" and "Chapter 2" above them
    // are identifiers and must not end up in a title, with or without a number.
    expectMarks(VXVideoText::chapterMarksFromVideoTextTracks(QStringLiteral(
                    "WEBVTT\nKind: chapters\nLanguage: en\n\n"
                    "Opening titles\n00:00:00.000 --> 00:00:30.000\nIntro\n\n"
                    "Chapter 2\n00:00:30.000 --> 00:01:00.000\nMain part\n")),
                {{0, 30, "Intro"}, {30, 60, "Main part"}});
}
