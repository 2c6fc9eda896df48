// Subtitle files in the encodings people write them in, read through the program's own loading:
// a few lines of dialogue per language, saved in each legacy encoding of its script, come back as
// written, and where no detector can tell the encoding the language descriptions or the person
// decide, never a wrong text without a word.
#include "HelpTestFiles.h"

#include "library/foundation/VXAlert.h"
#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextEncodingConverter.h"
#include "library/subtitles/VXEncoding.h"
#include "library/subtitles/VXSubtitle.h"
#include "platform/foundation/LogCapture.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

using platform::foundation::LogCapture;
using StringEncoding::fromCoreFoundation;

namespace {

// The sample as a SubRip file: one cue a sentence, CRLF line ends as editors write them.
QString subRipOf(const QString &sample)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?;\u3002\uff1b])\\s*"));
    QString text;
    int number = 0;
    for (const QString &sentence : sample.split(sentenceEnd, Qt::SkipEmptyParts)) {
        text += QStringLiteral("%1\r\n00:00:%2,000 --> 00:00:%3,000\r\n%4\r\n\r\n")
                    .arg(number + 1)
                    .arg(2 * number + 1, 2, 10, QLatin1Char('0'))
                    .arg(2 * number + 2, 2, 10, QLatin1Char('0'))
                    .arg(sentence);
        ++number;
    }
    return text;
}

// The sample in the encoding, with plain apostrophes where the encoding has no typographic ones.
std::optional<QByteArray> encodedSubRip(const QString &sample, quint64 encoding, QString &written)
{
    written = subRipOf(sample);
    if (!TextEncodingConverter::encode(written, encoding))
        written.replace(u'\u2019', u'\'');
    return TextEncodingConverter::encode(written, encoding);
}

// Records the alerts that ask for an encoding and cancels them.
struct CancelledQuestions {
    int asked = 0;
    CancelledQuestions()
    {
        VXSetAlertPresenter([this](const VXAlertRequest &request) {
            ++asked;
            request.completion(1);
        });
    }
    ~CancelledQuestions() { VXSetAlertPresenter({}); }
};

enum class Reader {
    // The detection tells the encoding: the file reads back without anybody asked.
    detection,
    // No detector tells it: detection stands aside, and the language descriptions read the file
    // or the person is asked.
    chooserOrPerson,
};

struct EncodedLanguages {
    quint64 encoding;
    const char *languages;
    Reader reader;
};

const EncodedLanguages encodedLanguages[] = {
    {StringEncoding::windowsCP1251, "ru uk bg sr", Reader::detection},
    {fromCoreFoundation(0x0205), "ru uk bg sr", Reader::detection},             // ISO 8859-5
    {fromCoreFoundation(0x0007), "ru uk bg sr", Reader::detection},             // Mac Cyrillic
    {fromCoreFoundation(0x0413), "ru uk bg sr", Reader::detection},             // DOS Cyrillic
    {StringEncoding::koi8R, "ru bg", Reader::detection},
    {StringEncoding::dosRussian, "ru bg", Reader::detection},                   // IBM866
    {StringEncoding::windowsCP1253, "el", Reader::detection},
    {fromCoreFoundation(0x0207), "el", Reader::detection},                      // ISO 8859-7
    {fromCoreFoundation(0x0505), "he", Reader::detection},                      // Windows Hebrew
    {fromCoreFoundation(0x0208), "he", Reader::detection},                      // ISO 8859-8
    {fromCoreFoundation(0x0005), "he", Reader::detection},                      // Mac Hebrew
    {StringEncoding::windowsCP1250, "pl cs sk hu sl hr", Reader::detection},
    {StringEncoding::isoLatin2, "pl cs sk hu sl hr", Reader::detection},
    {StringEncoding::japaneseEUC, "ja", Reader::detection},
    {StringEncoding::shiftJIS, "ja", Reader::detection},
    {StringEncoding::iso2022JP, "ja", Reader::detection},
    {fromCoreFoundation(0x0001), "ja", Reader::detection},                      // Mac Japanese
    {fromCoreFoundation(0x0B02), "ja", Reader::detection},                      // NeXTSTEP Japanese
    {fromCoreFoundation(0x0632), "zh", Reader::detection},                      // GB 18030
    {fromCoreFoundation(0x0421), "zh", Reader::detection},                      // DOS Chinese Simplified
    {fromCoreFoundation(0x0019), "zh", Reader::detection},                      // Mac Chinese Simplified
    {fromCoreFoundation(0x0423), "zh-Hant", Reader::detection},                 // DOS Chinese Traditional
    {fromCoreFoundation(0x0002), "zh-Hant", Reader::detection},                 // Mac Chinese Traditional
    {fromCoreFoundation(0x0510), "ko", Reader::detection},                      // Windows Korean
    {fromCoreFoundation(0x0003), "ko", Reader::detection},                      // Mac Korean
    {StringEncoding::iso2022KR, "ko", Reader::detection},
    {fromCoreFoundation(0x0006), "el", Reader::chooserOrPerson},                // Mac Greek
    {fromCoreFoundation(0x0405), "el", Reader::chooserOrPerson},                // DOS Greek
    {fromCoreFoundation(0x0417), "he", Reader::chooserOrPerson},                // DOS Hebrew
    {StringEncoding::windowsCP1250, "ro", Reader::chooserOrPerson},
    {StringEncoding::windowsCP1252, "en fr de es it pt nl sv da no fi is", Reader::chooserOrPerson},
    {StringEncoding::isoLatin1, "fr de", Reader::chooserOrPerson},
    {StringEncoding::macOSRoman, "fr de es", Reader::chooserOrPerson},
    {StringEncoding::windowsCP1254, "tr", Reader::chooserOrPerson},
    {fromCoreFoundation(0x0209), "tr", Reader::chooserOrPerson},                // ISO Latin 5
    {fromCoreFoundation(0x0203), "mt eo", Reader::chooserOrPerson},             // ISO Latin 3
    {fromCoreFoundation(0x0204), "et lv lt", Reader::chooserOrPerson},          // ISO Latin 4
};

}  // namespace

TEST(SubtitleEncodings, EachLanguageComesBackFromEveryEncodingOfItsScript)
{
    const QHash<QString, QString> samples = helptest::languageSamples();
    QTemporaryDir folder;
    int files = 0;
    QStringList faults;
    for (const EncodedLanguages &entry : encodedLanguages) {
        for (const QString &language : QString::fromLatin1(entry.languages).split(u' ')) {
            ASSERT_TRUE(samples.contains(language)) << language.toStdString();
            const QString name = QStringLiteral("%1 in %2 (%3)")
                                     .arg(language, VXEncoding::nameForEncoding(entry.encoding))
                                     .arg(entry.encoding, 0, 16);
            QString written;
            const std::optional<QByteArray> bytes = encodedSubRip(samples.value(language), entry.encoding, written);
            ASSERT_TRUE(bytes.has_value()) << name.toStdString();
            const QString path = helptest::writeFile(folder.path(), QStringLiteral("%1.srt").arg(++files), *bytes);

            const std::optional<TextEncodingConverter::Detected> detected = TextEncodingConverter::decodeDetecting(*bytes);
            CancelledQuestions questions;
            LogCapture quiet;
            const std::optional<QString> read = VXSubtitle::stringWithContentsOfURL(helptest::urlOf(path), 0, true);
            if (entry.reader == Reader::detection) {
                if (!detected || detected->text != written)
                    faults << name + QStringLiteral(": not detected");
                if (read != written || questions.asked != 0)
                    faults << name + QStringLiteral(": read as \"%1\"").arg(read.value_or(QStringLiteral("nothing")).left(60));
            } else {
                if (detected && detected->text != written)
                    faults << name + QStringLiteral(": detected wrongly as \"%1\"").arg(detected->text.left(60));
                if (read != written && questions.asked == 0)
                    faults << name + QStringLiteral(": read without a word as \"%1\"").arg(read.value_or(QString()).left(60));
            }
        }
    }
    EXPECT_EQ(files, 78);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << files << ":\n" << faults.join(u'\n').toStdString();
}

// The subtitles come out of the file as cues, in each of the detected scripts.
TEST(SubtitleEncodings, ALegacyEncodedFileGivesItsCues)
{
    const struct {
        quint64 encoding;
        const char *text;
    } cases[] = {
        {StringEncoding::dosRussian, "Ни фига себе.\nВсё хорошо, спасибо."},
        {StringEncoding::windowsCP1253, "Καλημέρα σε όλους.\nΤι κάνεις σήμερα;"},
        {fromCoreFoundation(0x0505), "שלום לכולם.\nמה שלומך היום?"},
        {StringEncoding::shiftJIS, "こんにちは、写真をドラッグしてください。\nありがとうございます。"},
    };
    QTemporaryDir folder;
    int index = 0;
    for (const auto &entry : cases) {
        const QString text = QString::fromUtf8(entry.text);
        QString cues;
        int number = 0;
        for (const QString &line : text.split(u'\n')) {
            ++number;
            cues += QStringLiteral("%1\n00:00:0%2,000 --> 00:00:0%3,000\n%4\n\n").arg(number).arg(2 * number - 1).arg(2 * number).arg(line);
        }
        const QString path = helptest::writeFile(folder.path(), QStringLiteral("%1.srt").arg(index++),
                                                 *TextEncodingConverter::encode(cues, entry.encoding));
        CancelledQuestions questions;
        const VXSubtitleList subtitles = VXSubtitle::subtitlesFromFileAtURL(helptest::urlOf(path));
        QStringList strings;
        for (const auto &subtitle : subtitles)
            strings << subtitle->string();
        EXPECT_EQ(strings.join(u'\n'), text) << entry.encoding;
        EXPECT_EQ(questions.asked, 0) << entry.encoding;
    }
}

// Text files that were refused as no text: Unicode without its mark, ISO-2022-KR, and a page
// padded with NUL bytes.
TEST(SubtitleEncodings, UnmarkedAndShiftedTextsAreRead)
{
    const QString russian = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nПривет, как дела?\n\n");
    const QString korean = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n안녕하세요, 사진을 끌어 놓으세요.\n\n");
    const QString beyondThePlane = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nA \U0001F600 smile\n\n");
    const QByteArray page = "<html><head><title>NOT UTF-16!</title></head><body>NOT UTF-16!</body></html>\n";
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-32LE", *TextEncodingConverter::encode(russian, StringEncoding::utf32LittleEndian), russian},
        {"UTF-32BE", *TextEncodingConverter::encode(russian, StringEncoding::utf32BigEndian), russian},
        {"UTF-32LE beyond the plane", *TextEncodingConverter::encode(beyondThePlane, StringEncoding::utf32LittleEndian),
         beyondThePlane},
        {"ISO-2022-KR", *TextEncodingConverter::encode(korean, StringEncoding::iso2022KR), korean},
        {"ASCII page after NUL padding", QByteArray(1070, '\0') + page, QString::fromLatin1(page)},
        {"ASCII page with NUL padding inside", page.left(20) + QByteArray(500, '\0') + page.mid(20), QString::fromLatin1(page)},
    };
    QTemporaryDir folder;
    int index = 0;
    for (const auto &entry : cases) {
        const QString path = helptest::writeFile(folder.path(), QStringLiteral("%1.srt").arg(index++), entry.bytes);
        CancelledQuestions questions;
        LogCapture log;
        EXPECT_EQ(VXSubtitle::stringWithContentsOfURL(helptest::urlOf(path), 0, true), entry.text) << entry.name;
        EXPECT_EQ(questions.asked, 0) << entry.name;
        EXPECT_TRUE(log.lines().isEmpty()) << entry.name << ": " << log.lines().join(u'\n').toStdString();
    }
}
