#include "HelpTestFiles.h"
#include "SubtitleCues.h"

#include "library/foundation/VXAlert.h"
#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextFile.h"
#include "library/subtitles/VXEncodingPopupButton.h"
#include "library/subtitles/VXSubtitle.h"
#include "platform/foundation/LogCapture.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include <sys/stat.h>

using platform::foundation::LogCapture;

using helptest::expectSubtitles;
using helptest::ExpectedCue;

namespace {

VXSubtitleList readFixture(const char *name, double fps = 0, double length = 0)
{
    return VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(testsupport::testDataPath(QString::fromUtf8(name))), fps,
                                              length);
}

const QString ssaHeader = QStringLiteral(
    "[Script Info]\nTitle: x\n\n[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");

// Answers the alert that asks for an encoding: picks the next answer in the pop-up button and
// presses "Use Selected", or presses "Cancel" when no answer is left. Remembers what was asked
// and which encoding the pop-up button showed.
struct EncodingQuestions {
    struct Question {
        VXAlertRequest request;
        quint64 shownEncoding = 0;
        QSize accessorySize;
    };
    QList<Question> asked;
    QList<quint64> answers;

    EncodingQuestions()
    {
        VXSetAlertPresenter([this](const VXAlertRequest &request) {
            auto *encodings = qobject_cast<VXEncodingPopupButton *>(request.accessoryView.data());
            asked.append({request, encodings ? encodings->selectedEncoding() : 0,
                          encodings ? encodings->size() : QSize()});
            if (!encodings || answers.isEmpty()) {
                request.completion(1);
                return;
            }
            encodings->entrySelected(encodings->itemAtIndex(encodings->indexOfItemWithTag(qint64(answers.takeFirst()))));
            request.completion(0);
        });
    }
    ~EncodingQuestions() { VXSetAlertPresenter({}); }
};

}  // namespace

TEST(SubViewerReading, ReadsCuesAfterTheSubtitleMarker)
{
    expectSubtitles(VXSubtitle::subtitlesFromSubViewerString(
                        QStringLiteral("[SUBTITLE]\n00:00:01.50,00:00:03.00\nHello[br]World")),
                    {{1.5, 3.0, "Hello\nWorld"}});
    // As an editor writes it: an information block, style line and CRLF line ends.
    expectSubtitles(readFixture("tutorial.sub"), {{1.5, 3.0, "Hello\nWorld"}, {4.0, 6.25, "Second line"}});
    EXPECT_TRUE(VXSubtitle::subtitlesFromSubViewerString(QStringLiteral("00:00:01.50,00:00:03.00")).isEmpty());
}

TEST(MicroDVDReading, FramesBecomeSecondsAtTheFrameRate)
{
    expectSubtitles(readFixture("tutorial-microdvd.sub"),
                    {{1, 3, "Hello\nthere"}, {4, 6, "{y:i}Second"}, {8, 10, "Third"}});
    expectSubtitles(readFixture("tutorial-microdvd.sub", 50),
                    {{0.5, 1.5, "Hello\nthere"}, {2, 3, "{y:i}Second"}, {4, 5, "Third"}});
    // The end is never before the start.
    expectSubtitles(VXSubtitle::subtitlesFromMicroDVDString(QStringLiteral("{50}{25}x"), 25), {{2, 2, "x"}});
}

TEST(MicroDVDReading, AMalformedLineEndsTheReadingWithWhatWasRead)
{
    const struct {
        const char *badLine;
        const char *logLine;
    } cases[] = {
        {"no braces", "Warning: Parsing fails, in line no braces (-1, -1)"},
        {"}10{20}x", "Warning: Parsing fails, in line }10{20}x (3, 0)"},
        {"{10}20}x", "Warning: Parsing fails, in line {10}20}x (-1, 2)"},  // positions in the rest
    };
    for (const auto &entry : cases) {
        LogCapture log;
        const QString text = QStringLiteral("{25}{50}Hi|there\n\n") + QString::fromUtf8(entry.badLine)
            + QStringLiteral("\n{75}{100}never read\n");
        expectSubtitles(VXSubtitle::subtitlesFromMicroDVDString(text, 25), {{1, 2, "Hi\nthere"}});
        EXPECT_TRUE(log.contains(QString::fromUtf8(entry.logLine))) << log.lines().join(u'\n').toStdString();
    }
}

TEST(SubStationAlphaReading, FieldsAreFoundThroughTheFormatLine)
{
    expectSubtitles(VXSubtitle::subtitlesFromSubStationAlphaString(
                        ssaHeader + QStringLiteral("Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0,0,0,,{\\i1}Hi\n")),
                    {{1.5, 4.0, "{\\i1}Hi"}});
    // The last Dialogue line counts without a line break, and every kind of line end ends a line.
    for (const QString &lineEnd : {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        QString text = ssaHeader + QStringLiteral("Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0,0,0,,{\\i1}Hi\n")
            + QStringLiteral("Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Last");
        text.replace(QStringLiteral("\n"), lineEnd);
        expectSubtitles(VXSubtitle::subtitlesFromSubStationAlphaString(text), {{1.5, 4.0, "{\\i1}Hi"}, {5, 6, "Last"}});
    }
    // Styles, override tags, commas in the text, another field order, CRLF line ends.
    expectSubtitles(readFixture("styled.ssa"),
                    {{1.5, 4.0, "{\\i1}Hello{\\i0}, world"}, {62.25, 65.0, "Line one\\NLine two"}});
}

// Renderers' test files name only the fields they use; each Dialogue line has those fields, the
// last one taking the rest of the line.
TEST(SubStationAlphaReading, DialogueLinesHaveTheFieldsTheirFormatLineNames)
{
    const struct {
        const char *format;
        const char *dialogue;
        ExpectedCue cue;
    } cases[] = {
        {"Layer, Start, End, Style, Text", "0,0:00:01.00,0:00:02.50,Default,Hello, world", {1, 2.5, "Hello, world"}},
        {"Start, End, Text", "0:00:03.00,0:00:04.00,Hi", {3, 4, "Hi"}},
        {"Start,End,Style,Text", "0:00:05.00,0:00:06.00,Default,{\\b1}Bold{\\b0}, then not", {5, 6, "{\\b1}Bold{\\b0}, then not"}},
        {"Text, Start, End", "First,0:00:07.00,0:00:08.00", {7, 8, "First"}},
        {"Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text", "0,0:00:09.00,0:00:10.00,Default,,0,0,0,,Ten",
         {9, 10, "Ten"}},
        {"Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Extra, Text",
         "0,0:00:11.00,0:00:12.00,Default,,0,0,0,,x,Eleven", {11, 12, "Eleven"}},
    };
    QTemporaryDir folder;
    int index = 0;
    for (const auto &entry : cases) {
        const QString text = QStringLiteral("[Script Info]\r\nTitle: x\r\n\r\n[Events]\r\nFormat: %1\r\nDialogue: %2\r\n")
                                 .arg(QString::fromUtf8(entry.format), QString::fromUtf8(entry.dialogue));
        const QString path = helptest::writeFile(folder.path(), QStringLiteral("%1.ssa").arg(index++), text.toUtf8());
        SCOPED_TRACE(entry.format);
        expectSubtitles(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(path)), {entry.cue});
    }
}

TEST(SubStationAlphaReading, TextsWithoutUsableFieldsGiveNothing)
{
    const QString dialogue = QStringLiteral("Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0,0,0,,Hi\n");
    const QString texts[] = {
        QStringLiteral("Format: Start, End, Text\n") + dialogue,                            // no [Events]
        QStringLiteral("[Events]\n") + dialogue,                                             // no Format line
        QStringLiteral("[Events]\nFormat: Layer, Start, End, Style, Text\n") + dialogue.left(20),
        QStringLiteral("[Events]\nFormat: Layer, Start, Style, Text\n") + dialogue,          // no End field
        // Text as eleventh field: a Dialogue line has only ten.
        QStringLiteral("[Events]\nFormat: A, Start, End, B, C, D, E, F, G, H, Text\n") + dialogue,
        QStringLiteral("[Events]\nFormat: A, Start, End, B, C, D, E, F, G, Text\n") + QStringLiteral("Dialogue: 1,2,3\n"),
        // A Format line of more fields than any writer uses is not read.
        QStringLiteral("[Events]\nFormat: Start, End, Text") + QStringLiteral(", x").repeated(30) + QStringLiteral("\n")
            + QStringLiteral("Dialogue: 0:00:01.00,0:00:02.00,Hi") + QStringLiteral(",x").repeated(30) + QStringLiteral("\n"),
    };
    for (const QString &text : texts)
        EXPECT_TRUE(VXSubtitle::subtitlesFromSubStationAlphaString(text).isEmpty()) << text.toStdString();
}

TEST(SubStationAlphaReading, ManyShortDialogueLinesAreReadInOnePass)
{
    // Each of these lines lacks commas; the reader must not rescan the text for each of them.
    QString text = ssaHeader;
    for (int index = 0; index < 200000; ++index)
        text += QStringLiteral("Dialogue: x\n");
    text += QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Last\n");
    // As the pattern would: the first short line's fields run on to the commas of the last one.
    expectSubtitles(VXSubtitle::subtitlesFromSubStationAlphaString(text), {{1, 2, "Last"}});
}

TEST(PlainTextReading, LinesAreSpreadEvenly)
{
    const QString threeLines = QStringLiteral("a\nb\nc");
    expectSubtitles(VXSubtitle::subtitlesFromText(threeLines, 9), {{0, 3, "a"}, {3, 6, "b"}, {6, 9, "c"}});
    expectSubtitles(VXSubtitle::subtitlesFromText(threeLines, 0), {{0, 4, "a"}, {4, 8, "b"}, {8, 12, "c"}});
    // Empty lines count; the line break that ends the file starts no line.
    expectSubtitles(VXSubtitle::subtitlesFromText(QStringLiteral("a\n\nc\n"), 9), {{0, 3, "a"}, {3, 6, ""}, {6, 9, "c"}});
    expectSubtitles(readFixture("notes.txt", 0, 6), {{0, 2, "First line"}, {2, 4, "Second line"}, {4, 6, "Third line"}});
}

TEST(SubtitleFileLoading, TriesTheFormatsInOrder)
{
    QTemporaryDir folder;
    // Valid SubRip that also matches the SubViewer pattern is read as SubRip.
    const QString both = helptest::writeFile(folder.path(), QStringLiteral("both.srt"),
                                             "1\n00:00:01,000 --> 00:00:02,000\n00:00:05.00,00:00:06.00\nText\n");
    expectSubtitles(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(both)),
                    {{1, 2, "00:00:05.00,00:00:06.00\nText"}});

    // Plain text only for the extension "txt", in any case.
    const QString notes = helptest::writeFile(folder.path(), QStringLiteral("notes.TXT"), "one\ntwo\n");
    expectSubtitles(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(notes)), {{0, 4, "one"}, {4, 8, "two"}});
    const QString other = helptest::writeFile(folder.path(), QStringLiteral("notes.srt"), "one\ntwo\n");
    EXPECT_TRUE(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(other)).isEmpty());

    // MicroDVD through the file reader (frame rate 0 means 25) stops at a line without braces.
    const QString microDVD = helptest::writeFile(folder.path(), QStringLiteral("m.sub"), "{25}{50}Hi|there\nplain\n");
    expectSubtitles(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(microDVD)), {{1, 2, "Hi\nthere"}});

    // The result is corrected: overlapping cues are cut.
    const QString overlapping = helptest::writeFile(folder.path(), QStringLiteral("o.sub"), "{0}{100}a\n{50}{75}b\n");
    expectSubtitles(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(overlapping)), {{0, 2, "a"}, {2, 3, "b"}});
}

TEST(SubtitleFileLoading, ReadsUnicodeFilesThroughTheirByteOrderMark)
{
    expectSubtitles(readFixture("movie-crlf-bom.srt"), {{1, 3.5, "Welcome to the tour."},
                                                        {4, 6, "Drag a photo\nonto the canvas.", true},
                                                        {7.25, 9, "First part\nsecond part"}});
    expectSubtitles(readFixture("utf16le.srt"), {{1, 2, "Grüße aus Köln"}, {3, 4, "日本語の字幕"}});
}

TEST(SubtitleFileLoading, LegacyEncodingsAreGuessedFromTheirCharacters)
{
    expectSubtitles(readFixture("latin1.srt"), {{1, 3, "Ça va très bien, merci."},
                                                {4, 6, "Déjà vu à l'hôtel."},
                                                {7, 9, "Schöne Grüße aus München."}});
    expectSubtitles(readFixture("cp1251.srt"), {{1, 3, "Привет, как дела?"}, {4, 6, "Перетащите фотографию на холст."}});
    // KOI8-R puts Russian letters where ISO 8859-5 has other Cyrillic ones: read as the latter, the
    // text would be garbled throughout.
    expectSubtitles(readFixture("koi8r.srt"), {{1, 2, "Я помню чудное мгновенье:\nПередо мной явилась ты,"},
                                               {3, 4, "Как мимолетное виденье,\nКак гений чистой красоты."},
                                               {5, 6, "В томленьях грусти безнадежной,\nВ тревогах шумной суеты,"},
                                               {7, 8, "Звучал мне долго голос нежный\nИ снились милые черты."}});
    // Numbered from 0, one number with a space before it: each number starts a cue of its own.
    expectSubtitles(readFixture("big5.srt"), {{1, 2, "《靜夜思》"}, {3, 4, "床前明月光，"}, {5, 6, "疑是地上霜。"},
                                              {7, 8, "舉頭望明月，"}, {9, 10, "低頭思故鄉。"}});
}

TEST(SubtitleFileLoading, AGivenEncodingIsTriedFirstUnlessItIsOnlyAHint)
{
    const QUrl russian = helptest::urlOf(testsupport::testDataPath(QStringLiteral("cp1251.srt")));
    // Read in Latin 1 as told: every byte is valid there, so the reading succeeds, wrongly.
    const VXSubtitleList asLatin1 = VXSubtitle::subtitlesFromFileAtURL(russian, 0, 0, StringEncoding::isoLatin1, false);
    ASSERT_EQ(asLatin1.size(), 2);
    EXPECT_EQ(asLatin1[0]->string(), QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?"));
    // As a hint it comes after detection, which tells Windows Cyrillic; and before the statistical
    // guess, which would take the Russian letters for Western ones.
    EXPECT_EQ(VXSubtitle::subtitlesFromFileAtURL(russian, 0, 0, StringEncoding::isoLatin1, true)[0]->string(),
              QStringLiteral("Привет, как дела?"));
    // Western letters are left to the guess: the hint comes first and reads them as told.
    const QUrl french = helptest::urlOf(testsupport::testDataPath(QStringLiteral("latin1.srt")));
    EXPECT_EQ(VXSubtitle::subtitlesFromFileAtURL(french, 0, 0, StringEncoding::macOSRoman, true)[0]->string(),
              QStringLiteral("«a va trËs bien, merci."));
    EXPECT_EQ(VXSubtitle::subtitlesFromFileAtURL(russian, 0, 0, StringEncoding::windowsCP1251, false)[0]->string(),
              QStringLiteral("Привет, как дела?"));
}

TEST(SubtitleFileLoading, TheUserIsAskedWhenNoEncodingFits)
{
    QTemporaryDir folder;
    // Bytes that are not UTF-8 and that no encoding description rates as text.
    const QByteArray garbled("\xB1\x95\xB1\x95\xB1\x95", 6);
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("garbled.srt"), garbled);
    {
        LogCapture log;
        EncodingQuestions questions;
        EXPECT_TRUE(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(path)).isEmpty());
        ASSERT_EQ(questions.asked.size(), 1);
        const VXAlertRequest &request = questions.asked[0].request;
        EXPECT_EQ(request.messageText, QStringLiteral("File language problem:"));
        EXPECT_EQ(request.informativeText,
                  QStringLiteral("Could not open subtitle file using 'Automatic' encoding. Please select a different encoding:"));
        EXPECT_EQ(request.buttonTitles, QStringList({QStringLiteral("Use Selected"), QStringLiteral("Cancel")}));
        EXPECT_EQ(questions.asked[0].shownEncoding, 0u);
        EXPECT_EQ(questions.asked[0].accessorySize, QSize(200, 26));
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not load subtitle '") + path + QStringLiteral("', because: ")));
    }
    {
        // The pop-up button shows the encoding that failed; the chosen one is tried first in the
        // next round, with the same hint flag.
        EncodingQuestions questions;
        questions.answers = {StringEncoding::isoLatin1};
        const std::optional<QString> text =
            VXSubtitle::stringWithContentsOfURL(helptest::urlOf(path), StringEncoding::utf8, true);
        ASSERT_EQ(questions.asked.size(), 1);
        EXPECT_TRUE(questions.asked[0].request.informativeText.contains(QStringLiteral("'UTF-8'")));
        EXPECT_EQ(questions.asked[0].shownEncoding, StringEncoding::utf8);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromLatin1(garbled));
    }
    {
        // An encoding that fails again is asked about again, under its own name.
        EncodingQuestions questions;
        questions.answers = {StringEncoding::utf8};
        LogCapture log;
        EXPECT_FALSE(VXSubtitle::stringWithContentsOfURL(helptest::urlOf(path), 0, false).has_value());
        ASSERT_EQ(questions.asked.size(), 2);
        EXPECT_TRUE(questions.asked[1].request.informativeText.contains(QStringLiteral("'UTF-8'")));
        EXPECT_EQ(questions.asked[1].shownEncoding, StringEncoding::utf8);
    }
    {
        // A file that is no text is refused before any encoding is tried: nobody is asked.
        EncodingQuestions questions;
        LogCapture log;
        QByteArray binary;
        for (int byte = 0; byte < 4096; ++byte)
            binary += char((byte * 7919) % 251);
        const QString binaryPath = helptest::writeFile(folder.path(), QStringLiteral("binary.srt"), binary);
        EXPECT_FALSE(VXSubtitle::stringWithContentsOfURL(helptest::urlOf(binaryPath), 0, true).has_value());
        EXPECT_TRUE(questions.asked.isEmpty());
        EXPECT_EQ(log.lines(), QStringList({QStringLiteral("Warning: Could not load subtitle '%1', because: the file holds no text")
                                                .arg(binaryPath)}));
    }
    // An alert closed without a choice counts as "Cancel"; a missing file is asked about too.
    VXSetAlertPresenter([](const VXAlertRequest &) {});
    LogCapture log;
    EXPECT_FALSE(VXSubtitle::stringWithContentsOfURL(helptest::urlOf(path), 0, true).has_value());
    EXPECT_FALSE(VXSubtitle::stringWithContentsOfURL(helptest::urlOf(folder.filePath(QStringLiteral("none.srt"))), 0, true)
                     .has_value());
    VXSetAlertPresenter({});
}

// Subtitles come as files from outside: a file that is too large for subtitles, a device that
// never ends or a named pipe nobody writes to is refused at once, without asking for an encoding.
TEST(SubtitleFileLoading, OnlyRegularFilesOfASubtitleFilesSizeAreRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("pipe.srt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Overlapping cues, twice the size allowed.
    QByteArray cues;
    for (int number = 1; cues.size() <= 2 * TextFile::maximumSize; ++number)
        cues += QByteArray::number(number) + "\n00:00:01,000 --> 00:00:09,000\nSpeech\n\n";
    const QString large = helptest::writeFile(folder.path(), QStringLiteral("large.srt"), cues);
    for (const QString &path : {QStringLiteral("/dev/zero"), pipe, large}) {
        SCOPED_TRACE(path.toStdString());
        EncodingQuestions questions;
        LogCapture log;
        EXPECT_TRUE(VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(path)).isEmpty());
        EXPECT_TRUE(questions.asked.isEmpty());
        ASSERT_EQ(log.lines().size(), 1) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Warning: Could not load subtitle '%1', because: ").arg(path)));
    }
}

// A file of many overlapping cues logs each kind of fault once, with a count, not once per cue.
TEST(SubtitleFileLoading, FaultsRepeatedInManyCuesAreLoggedOncePerKind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    constexpr int cueCount = 20000;
    QByteArray cues;
    for (int number = 1; number <= cueCount; ++number)
        cues += QByteArray::number(number) + "\n00:00:01,000 --> 00:00:09,000\nSpeech\n\n";
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("overlapping.srt"), cues);
    LogCapture log;
    const VXSubtitleList subtitles = VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(path));
    ASSERT_EQ(subtitles.size(), cueCount);
    EXPECT_EQ(subtitles[0]->end(), 1.0);
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("Parsing Warning: Line '00:00:01,000 --> 00:00:09,000' starts 00:00:01,000 before last "
                                          "end 00:00:09,000 (and %1 more like it)")
                               .arg(cueCount - 2),
                           QStringLiteral("Warning: Correcting subtitle end from 00:00:09,000 to 00:00:01,000 (and %1 more like it)")
                               .arg(cueCount - 2)}));
}
