/*
 * Tests how the text of a subtitle file is turned into Unicode, from single conversions up to the
 * choice of an encoding for a whole file. TextEncodingConverter converts strictly with a given
 * encoding, or detects Unicode forms and ISO-2022 by their bytes. A VXEncodingTester, read from a
 * description with good and bad characters, decodes a file in its encoding and scores the result.
 * VXEncodingChooser holds testers in the order they were added, takes the one with the highest
 * score above 0, and returns the text only if the score is high enough for its length. The last
 * tests run the shipped descriptions over real sentences.
 */
#include "HelpTestFiles.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextEncodingConverter.h"
#include "library/subtitles/VXEncoding.h"
#include "library/subtitles/VXEncodingChooser.h"
#include "library/subtitles/VXEncodingTester.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

using platform::foundation::LogCapture;

namespace {

// The smallest useful description: key lines first, then sections whose lines hold a character, a
// tab and a weight. Under encoding 12, Windows Latin 1, byte E9 is the good character and adds 1,
// while byte 99 is the bad one and takes away 5. The scoring tests below rest on these numbers.
const QString westernDescription = QStringLiteral("name: Western\nnsstring: 12\ngood:\n\u00e9\t1.0\nbad:\n\u2122\t5\n");

// Gives a shared pointer, so a test can add the tester to a chooser and later compare it with the
// one chosen.
std::shared_ptr<VXEncodingTester> tester(const QString &text)
{
    return VXEncodingTester::encodingTesterFromText(text);
}

// Serves both to build a chooser and to know how many testers it should hold, so the two can be
// compared.
QStringList shippedDescriptions()
{
    return platform::foundation::Bundle::main().pathsForResources(QStringLiteral("encoding"), QStringLiteral("Encodings"));
}

// Builds a chooser of its own for the caller, apart from the shared one. Testers are added in the
// order of the paths, and that order settles equal scores.
VXEncodingChooser chooserWithShippedDescriptions()
{
    VXEncodingChooser chooser;
    for (const QString &path : shippedDescriptions())
        chooser.addEncodingTester(VXEncodingTester::encodingTesterFor(path));
    return chooser;
}

}  // namespace

TEST(EncodingTable, OffersTheNamedEncodingsWithOneSeparator)
{
    const auto &table = VXEncoding::encodingTable();
    // Must hold before the entries are read by index. The 48 places are 47 named encodings and the
    // separator at 23.
    ASSERT_EQ(table.size(), 48u);
    EXPECT_FALSE(table[23].has_value());
    EXPECT_EQ(table[22]->name(), QStringLiteral("Non Lossy ASCII"));
    EXPECT_EQ(table[47]->name(), QStringLiteral("Korean (Windows)"));

    // A lookup by code page returns the first entry that has it, and a fixed text when there is
    // none, as for 99. Code page 0 is a real entry, "Automatic", and not a failure.
    const struct {
        quint64 codePage;
        const char *name;
    } cases[] = {
        {12, "Window Latin 1"},  // before "Windows CP1252", which has the same code page
        {15, "Window Latin 2"},
        {14, "Window Latin 5"},
        {0, "Automatic"},
        {99, "unknown encoding"},
        {StringEncoding::utf16LittleEndian, "UTF-16 Little Endian"},
        {0x80000502u, "unknown encoding"},  // Windows Cyrillic has a platform number of its own: 11
        {11, "Cyrillic (Windows)"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(VXEncoding::nameForEncoding(entry.codePage), QString::fromUtf8(entry.name)) << entry.codePage;
}

TEST(EncodingConversion, EveryOfferedEncodingConvertsPlainText)
{
    const QString text = QStringLiteral("Subtitle 1, 00:00:01,000");
    for (const auto &entry : VXEncoding::encodingTable()) {
        // Leaves out the separator and "Automatic". Code page 0 names no encoding to convert with,
        // as the last line of this test confirms.
        if (!entry || entry->codePage() == 0)
            continue;
        const std::optional<QByteArray> bytes = TextEncodingConverter::encode(text, entry->codePage());
        // The bytes are dereferenced next, so a failed conversion has to end the test here.
        ASSERT_TRUE(bytes.has_value()) << entry->name().toStdString();
        EXPECT_EQ(TextEncodingConverter::decode(*bytes, entry->codePage()), text) << entry->name().toStdString();
    }
    EXPECT_FALSE(TextEncodingConverter::decode("text", 0).has_value());
}

TEST(EncodingConversion, IsStrictBothWays)
{
    // In UTF-8 the byte E9 opens a sequence of three bytes, but the text ends right after it.
    // Strict decoding refuses the whole text and does not put in a replacement character.
    EXPECT_FALSE(TextEncodingConverter::decode("caf\xE9", StringEncoding::utf8).has_value());
    EXPECT_FALSE(TextEncodingConverter::decode("\xE6\x97", StringEncoding::utf8).has_value());  // cut short
    // Latin 1 has no Greek letters, so encoding fails as a whole instead of dropping the character
    // or writing "?".
    EXPECT_FALSE(TextEncodingConverter::encode(QStringLiteral("Ω"), StringEncoding::isoLatin1).has_value());
    EXPECT_EQ(TextEncodingConverter::decode("caf\xE9", StringEncoding::isoLatin1), QStringLiteral("café"));
    // Nothing converts to nothing, in converters of every kind.
    for (const quint64 encoding : {StringEncoding::utf8, StringEncoding::unicode, StringEncoding::shiftJIS})
        EXPECT_EQ(TextEncodingConverter::decode(QByteArray(), encoding), QString()) << encoding;
    // Empty text gives an empty array, not a failure, and no byte order mark is added.
    EXPECT_EQ(TextEncodingConverter::encode(QString(), StringEncoding::utf16BigEndian), QByteArray());
    EXPECT_EQ(TextEncodingConverter::decodeDetecting(QByteArray())->text, QString());
}

TEST(EncodingConversion, NonLossyASCIIEscapesEverythingElse)
{
    const QString text = QStringLiteral("a\\b é Ω");
    const std::optional<QByteArray> bytes = TextEncodingConverter::encode(text, StringEncoding::nonLossyASCII);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("a\\\\b \\u00e9 \\u03a9"));
    EXPECT_EQ(TextEncodingConverter::decode(*bytes, StringEncoding::nonLossyASCII), text);
    // Octal escapes are read as well: 351 is 3*64 + 5*8 + 1 = 233, which is é.
    EXPECT_EQ(TextEncodingConverter::decode("caf\\351", StringEncoding::nonLossyASCII), QStringLiteral("café"));
    // In turn: a raw 8-bit byte, too few hex digits, letters that are not hex digits, a digit that
    // is not octal, and a backslash with nothing after it.
    for (const char *bad : {"caf\xE9", "\\u12", "\\uZZZZ", "\\9", "end\\"})
        EXPECT_FALSE(TextEncodingConverter::decode(bad, StringEncoding::nonLossyASCII).has_value()) << bad;
}

TEST(EncodingDetection, RecognisesUnicodeFormsOnly)
{
    const QString text = QStringLiteral("Grüße 日本");
    // With a mark, both byte orders of UTF-16 are reported as the one encoding "unicode", and both
    // of UTF-32 as utf32. The little-endian UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF
    // FE, so the longer one has to win.
    const struct {
        QByteArray bytes;
        quint64 encoding;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), StringEncoding::utf8},
        {text.toUtf8(), StringEncoding::utf8},
        {*TextEncodingConverter::encode(QChar(0xFEFF) + text, StringEncoding::utf16LittleEndian), StringEncoding::unicode},
        {*TextEncodingConverter::encode(QChar(0xFEFF) + text, StringEncoding::utf16BigEndian), StringEncoding::unicode},
        {*TextEncodingConverter::encode(QChar(0xFEFF) + text, StringEncoding::utf32LittleEndian), StringEncoding::utf32},
        {*TextEncodingConverter::encode(QChar(0xFEFF) + text, StringEncoding::utf32BigEndian), StringEncoding::utf32},
    };
    for (const auto &entry : cases) {
        const auto detected = TextEncodingConverter::decodeDetecting(entry.bytes);
        ASSERT_TRUE(detected.has_value()) << entry.encoding;
        // The expected text has no U+FEFF at its start: the mark is used for detection and then
        // removed.
        EXPECT_EQ(detected->text, text);
        EXPECT_EQ(detected->encoding, entry.encoding);
    }
    // Latin 1 bytes for ü and ß are no valid UTF-8, so nothing is detected. The literal is split
    // because the letter e would otherwise be read as one more hex digit of the escape before it.
    EXPECT_FALSE(TextEncodingConverter::decodeDetecting("Gr\xFC\xDF" "e").has_value());
}

TEST(EncodingDetection, ReadsDamagedAndUnmarkedUnicodeAndISO2022)
{
    const QString russian = QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\nПривет, как дела?\n");
    // ISO-2022-JP writes this with bytes below 80 only, which would also pass as plain ASCII or
    // UTF-8. Its escape sequences are what sets it apart.
    const QString japanese = QStringLiteral("君の隣でずっと変わらずに護るだろう");
    // Sixty letters of two bytes each. Placed on both sides of a stray byte, they make the damage
    // small enough for the text still to count as UTF-8; ten stray bytes with nothing valid around
    // them do not.
    QByteArray manyLetters;
    for (int repeat = 0; repeat < 60; ++repeat)
        manyLetters += QStringLiteral("é").toUtf8();
    const struct {
        const char *name;
        QByteArray bytes;
        // Empty where detection must decline; the text of such a case is never looked at.
        std::optional<quint64> encoding;
        QString text;
    } cases[] = {
        {"UTF-16LE, no mark", *TextEncodingConverter::encode(russian, StringEncoding::utf16LittleEndian),
         StringEncoding::utf16LittleEndian, russian},
        {"UTF-16BE, no mark", *TextEncodingConverter::encode(russian, StringEncoding::utf16BigEndian),
         StringEncoding::utf16BigEndian, russian},
        {"UTF-16 with mark and an odd last byte",
         *TextEncodingConverter::encode(QChar(0xFEFF) + russian, StringEncoding::utf16LittleEndian) + QByteArray(1, 'x'),
         StringEncoding::unicode, russian},
        {"ISO-2022-JP", *TextEncodingConverter::encode(japanese, StringEncoding::iso2022JP), StringEncoding::iso2022JP,
         japanese},
        {"UTF-8 cut inside its last letter", QStringLiteral("Привет, как дела").toUtf8().chopped(1), StringEncoding::utf8,
         QStringLiteral("Привет, как дел") + QChar(0xFFFD)},
        {"UTF-8 with one damaged byte in sixty letters", manyLetters + QByteArray(1, char(0xE9)) + manyLetters, StringEncoding::utf8,
         QString(60, QChar(0xE9)) + QChar(0xFFFD) + QString(60, QChar(0xE9))},
        {"Latin 1 letters", QByteArray(10, char(0xE9)), std::nullopt, {}},
        // NUL bytes outside a Unicode pattern pad the text; they are not read as characters.
        {"NUL padding", QByteArray("ab\0\0cd", 6), StringEncoding::utf8, QStringLiteral("abcd")},
        // Beside 8-bit letters NUL bytes are no padding the detection can trust.
        {"NUL bytes beside Windows Cyrillic", QByteArray(8, '\0') + *TextEncodingConverter::encode(russian + russian, StringEncoding::windowsCP1251),
         std::nullopt, {}},
    };
    // The expected texts show what happens to damage. An odd byte after UTF-16 is dropped, a UTF-8
    // letter cut in half becomes one U+FFFD, and a single bad byte between good letters becomes
    // one U+FFFD without harming its neighbours.
    for (const auto &entry : cases) {
        const auto detected = TextEncodingConverter::decodeDetecting(entry.bytes);
        // Compares only whether something was detected, so that the cases meant to fail are
        // checked too before the loop skips them.
        ASSERT_EQ(detected.has_value(), entry.encoding.has_value()) << entry.name;
        if (!detected)
            continue;
        EXPECT_EQ(detected->encoding, *entry.encoding) << entry.name;
        EXPECT_EQ(detected->text, entry.text) << entry.name;
    }
}

TEST(EncodingTester, ReadsDescriptions)
{
    const auto western = tester(westernDescription);
    EXPECT_EQ(western->name(), QStringLiteral("Western"));
    EXPECT_EQ(western->stringEncoding(), 12u);
    EXPECT_EQ(western->good(), (VXEncodingTester::Weights{{u'é', 1.0}}));
    EXPECT_EQ(western->bad(), (VXEncodingTester::Weights{{u'\u2122', 5.0}}));
    // The description names no factors, and both are then 1.
    EXPECT_DOUBLE_EQ(western->goodFactor(), 1.0);
    EXPECT_DOUBLE_EQ(western->badFactor(), 1.0);
    EXPECT_TRUE(western->description().startsWith(QStringLiteral("Encoding 'Western' (12) ")));

    // Has to exist before the text is parsed, since the complaints are logged during parsing.
    LogCapture log;
    // Goes through the parser's rules in one text: keys are accepted with capitals, a carriage
    // return before the line end is not part of the value, and the section opened by "good:" lasts
    // until another section or a factor. That is why "b" after the unknown key "comment" still
    // counts as good, while "c" after "badfactor" belongs nowhere.
    const auto other = tester(QStringLiteral(
        "Name: Other\nlocale: fr\r\nGoodFactor: 2.5\n  \t \ngood:\n"
        "\u00e8\t1.0\t remark: with a colon\n"   // a key line, ignored
        ":\t0.5\n"                               // the character ":"
        "a\t1.0\na\t3\n"                          // the later line wins
        "nothing\n\t2\n"                          // unparsable
        "comment: ignored\nb\t2\n"                // an unknown key keeps the section
        "badfactor: 0.5\nc\t1\n"                  // a factor ends the section
        "bad:\nb\t1\n"));
    EXPECT_EQ(other->name(), QStringLiteral("Other"));
    EXPECT_EQ(other->locale(), QStringLiteral("fr"));
    EXPECT_DOUBLE_EQ(other->goodFactor(), 2.5);
    EXPECT_DOUBLE_EQ(other->badFactor(), 0.5);
    // "a" has weight 3 from its second line, and è is missing because its line was taken for a key
    // line.
    EXPECT_EQ(other->good(), (VXEncodingTester::Weights{{u':', 0.5}, {u'a', 3.0}, {u'b', 2.0}}));
    // "b" stands in both sections and stays in both; the overlap is only logged.
    EXPECT_EQ(other->bad(), (VXEncodingTester::Weights{{u'b', 1.0}}));
    EXPECT_TRUE(log.contains(QStringLiteral("Unparsable line: 'nothing'")));
    EXPECT_TRUE(log.contains(QStringLiteral("Unparsable line: '\t2'")));
    EXPECT_TRUE(log.contains(QStringLiteral("Unparsable line (neither in 'good' or 'bad' status): 'c\t1'")));
    EXPECT_TRUE(log.contains(QStringLiteral("Good Unicode is also bad: b")));

    // Clears the earlier messages, so the next check can be met only by the missing file.
    log.clear();
    EXPECT_EQ(VXEncodingTester::encodingTesterFor(QStringLiteral("/nonexistent/x.encoding")), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Could not read encoding file (/nonexistent/x.encoding), because '")));
}

TEST(EncodingTester, ScoresGoodMinusBadCharacters)
{
    QTemporaryDir folder;
    const auto western = tester(westernDescription);
    // 100 characters, ten of them é, in Windows Latin 1.
    const QString tenGood = helptest::writeFile(folder.path(), QStringLiteral("ten.txt"),
                                                QByteArray(10, '\xE9') + QByteArray(90, 'x'));
    // Ten é at weight 1 give 10. The ninety x are in neither section and count nothing.
    EXPECT_DOUBLE_EQ(western->testFile(tenGood), 10.0);

    LogCapture log;
    const QString withBad = helptest::writeFile(folder.path(), QStringLiteral("bad.txt"), "\xE9\xE9\x99");
    // Two é and one ™ give 2*1 - 1*5 = -3. The score is a plain sum, not divided by the length of
    // the text, and it may be negative.
    EXPECT_DOUBLE_EQ(western->testFile(withBad), 2.0 - 5.0);
    // One line for the file, however many characters count against it.
    EXPECT_EQ(log.lines(), QStringList({QStringLiteral("Characters against 'Western' in '%1': 1").arg(withBad)}));

    // Factors multiply the two sums separately: 2*2 - 0.5*5 = 1.5. They are applied when a file is
    // tested, so a change takes effect on an existing tester.
    western->setGoodFactor(2);
    western->setBadFactor(0.5);
    EXPECT_DOUBLE_EQ(western->testFile(withBad), 4.0 - 2.5);

    // Unreadable in the described encoding, or not there: 0.
    western->setStringEncoding(StringEncoding::utf8);
    // E9 followed by another E9 is no valid UTF-8. A file that cannot be decoded scores 0, neither
    // for nor against, and since only scores above 0 can win, the tester is out of the running.
    EXPECT_DOUBLE_EQ(western->testFile(withBad), 0.0);
    EXPECT_DOUBLE_EQ(western->testFile(folder.filePath(QStringLiteral("none"))), 0.0);
}

TEST(EncodingChooser, AcceptsTheBestReadingOnlyAboveTheRatio)
{
    QTemporaryDir folder;
    VXEncodingChooser chooser;
    chooser.addEncodingTester(tester(westernDescription));

    // The score is 10 for 100 characters, or 0.1, well below the 0.6 asked for, so no text is
    // returned although this tester is the best.
    const QString tenGood = helptest::writeFile(folder.path(), QStringLiteral("ten.txt"),
                                                QByteArray(10, '\xE9') + QByteArray(90, 'x'));
    std::optional<TextFileError> error;
    EXPECT_FALSE(chooser.contentOfFile(tenGood, 0.6, &error).has_value());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, TextFileError::readInapplicableStringEncoding);
    EXPECT_EQ(error->path, tenGood);
    // The error names the encoding of the best tester, the one whose reading was turned down.
    EXPECT_EQ(error->encoding, 12u);

    const QString seventyGood = helptest::writeFile(folder.path(), QStringLiteral("seventy.txt"),
                                                    QByteArray(70, '\xE9') + QByteArray(30, 'x'));
    // Here 70 points for 100 characters make 0.7, which is enough. The caller may pass null when
    // it does not want the error.
    EXPECT_EQ(chooser.contentOfFile(seventyGood, 0.6, nullptr), QString(70, u'é') + QString(30, u'x'));

    // An error already there is kept; without any tester above 0 nothing is read.
    error = TextFileError{TextFileError::readNoSuchFile, QStringLiteral("earlier"), 0, {}};
    const QString plain = helptest::writeFile(folder.path(), QStringLiteral("plain.txt"), "xxxx");
    EXPECT_FALSE(chooser.contentOfFile(plain, 0.6, &error).has_value());
    EXPECT_EQ(error->path, QStringLiteral("earlier"));
    // The four x score 0, and a score has to be above 0 to be chosen.
    EXPECT_EQ(chooser.chooseEncodingFor(plain), nullptr);
}

TEST(EncodingChooser, EqualScoresGoToTheTesterAddedFirst)
{
    QTemporaryDir folder;
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("x.txt"), "\xE9\xE9");
    VXEncodingChooser chooser;
    const auto first = tester(westernDescription);
    // Byte E9 is é in Latin 1 as well, so both testers reach 2 for this file and only their order
    // can decide.
    const auto second = tester(QStringLiteral("name: Latin 1\nnsstring: 5\ngood:\n\u00e9\t1.0\n"));
    chooser.addEncodingTester(first);
    chooser.addEncodingTester(second);
    EXPECT_EQ(chooser.chooseEncodingFor(path), first);
}

TEST(EncodingDescriptions, EveryShippedDescriptionIsWellFormed)
{
    // Opened before the chooser is built, because problems in a description are logged while it is
    // read.
    LogCapture log;
    const VXEncodingChooser chooser = chooserWithShippedDescriptions();
    const QStringList files = shippedDescriptions();
    // Guards against an empty folder, with which the loop below would check nothing and pass.
    ASSERT_GE(files.size(), 20);
    EXPECT_EQ(chooser.encodingTesters().size(), files.size());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
    // KOI8-R and KOI8-U are found by detection only: the pop-up button offers the table's encodings.
    const QList<quint64> detectedOnly{0x80000A02u, 0x80000A08u};
    for (const auto &description : chooser.encodingTesters()) {
        EXPECT_TRUE(detectedOnly.contains(description->stringEncoding())
                    || VXEncoding::nameForEncoding(description->stringEncoding()) != QStringLiteral("unknown encoding"))
            << description->name().toStdString();
        // The encoding must also have a converter here; a tester without one could not decode any
        // file.
        EXPECT_TRUE(TextEncodingConverter::decode("text", description->stringEncoding()).has_value())
            << description->name().toStdString();
        // Good characters are what raises a score, and a tester at 0 is not chosen.
        EXPECT_FALSE(description->good().isEmpty());
    }
    EXPECT_EQ(VXEncodingChooser::sharedEncodingChooser().encodingTesters().size(), files.size());
}

// Dialogue in 31 languages, each saved in every 8-bit encoding its script has here, must come back
// exactly: the issue of mixed-up legacy encodings was measured with such a table.
TEST(EncodingDescriptions, LabelledSamplesAreReadInTheirOwnEncoding)
{
    // Each language code is tried with the encoding beside it, and a language is left out where
    // the encoding lacks its letters: Icelandic has ð and þ, which Mac OS Roman cannot write.
    const struct {
        quint64 encoding;
        const char *languages;
    } encodings[] = {
        {StringEncoding::windowsCP1252, "en fr de es it pt nl sv da no fi is"},
        {StringEncoding::isoLatin1, "en fr de es it pt nl sv da no fi is"},
        {StringEncoding::macOSRoman, "en fr de es it pt nl sv da no fi"},
        {StringEncoding::windowsCP1250, "pl cs sk hu sl hr ro"},
        {StringEncoding::isoLatin2, "pl cs sk hu sl hr ro"},
        {StringEncoding::windowsCP1251, "ru uk bg sr"},
        {StringEncoding::fromCoreFoundation(0x0205), "ru uk bg sr"},
        {StringEncoding::fromCoreFoundation(0x0007), "ru uk bg sr"},
        {StringEncoding::fromCoreFoundation(0x0413), "ru uk bg sr"},
        {StringEncoding::windowsCP1253, "el"},
        {StringEncoding::fromCoreFoundation(0x0207), "el"},
        {StringEncoding::fromCoreFoundation(0x0006), "el"},
        {StringEncoding::fromCoreFoundation(0x0405), "el"},
        {StringEncoding::fromCoreFoundation(0x0505), "he"},
        {StringEncoding::fromCoreFoundation(0x0208), "he"},
        {StringEncoding::fromCoreFoundation(0x0417), "he"},
        {StringEncoding::windowsCP1254, "tr"},
        {StringEncoding::fromCoreFoundation(0x0209), "tr"},
        {StringEncoding::fromCoreFoundation(0x0203), "mt eo"},
        {StringEncoding::fromCoreFoundation(0x0204), "et lv lt"},
    };
    const QHash<QString, QString> samples = helptest::languageSamples();
    // More samples than the 31 languages named in the table above. The lookup in the loop gives an
    // empty text for an unknown code, which would leave only the time line to test, so the set is
    // checked first.
    ASSERT_EQ(samples.size(), 35);
    QTemporaryDir folder;
    const VXEncodingChooser &chooser = VXEncodingChooser::sharedEncodingChooser();
    int tried = 0;
    QStringList misses;
    for (const auto &entry : encodings) {
        for (const QString &language : QString::fromLatin1(entry.languages).split(u' ')) {
            QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:04,000\r\n") + samples.value(language)
                + QStringLiteral("\r\n\r\n");
            // Typographic apostrophes where the encoding has them.
            if (!TextEncodingConverter::encode(text, entry.encoding))
                text.replace(u'\u2019', u'\'');
            // Encodes the text after any change of apostrophes, and the same changed text is what
            // the reading is compared with further down.
            const std::optional<QByteArray> bytes = TextEncodingConverter::encode(text, entry.encoding);
            ASSERT_TRUE(bytes.has_value()) << language.toStdString() << " " << entry.encoding;
            // The counter names the file and is also the number of samples checked at the end.
            const QString path = helptest::writeFile(folder.path(), QString::number(++tried), *bytes);
            // Testers log a line for a file with characters against them; this collects those
            // lines for each sample.
            LogCapture quiet;
            // No text at all counts as a miss, just like a wrong one.
            if (chooser.contentOfFile(path, 0.6, nullptr) != text) {
                // Choosing applies no ratio, so the message can name the best tester even when its
                // reading was refused for a low score.
                const auto chosen = chooser.chooseEncodingFor(path);
                misses << QStringLiteral("%1 in %2 read as %3").arg(language, VXEncoding::nameForEncoding(entry.encoding),
                                                                    chosen ? chosen->name() : QStringLiteral("nothing"));
            }
        }
    }
    // The encodings above have 35 western pairs, 14 central European, 16 Cyrillic, 4 Greek, 3
    // Hebrew, 2 Turkish, 2 for mt and eo and 3 Baltic, 79 in all. A changed row needs a new number
    // here.
    EXPECT_EQ(tried, 79);
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " of " << tried << " misread:\n" << misses.join(u'\n').toStdString();
}

TEST(EncodingDescriptions, ShortSubtitlesInLegacyEncodingsAreReadBack)
{
    // Each text as it would stand in a subtitle file of its language, in one of its encodings.
    const struct {
        // Used in failure messages only; it has no part in the choice.
        const char *language;
        quint64 encoding;
        const char *text;
    } cases[] = {
        {"French", StringEncoding::windowsCP1252, "C\u2019est l\u2019\u00e9t\u00e9 \u00e0 la plage, tr\u00e8s agr\u00e9able."},
        {"German", StringEncoding::isoLatin1, "Sch\u00f6ne Gr\u00fc\u00dfe aus M\u00fcnchen, sagte er."},
        {"Spanish", StringEncoding::macOSRoman, "\u00bfD\u00f3nde est\u00e1 la estaci\u00f3n? Ma\u00f1ana."},
        {"Polish", StringEncoding::windowsCP1250, "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144, prosz\u0119."},
        {"Czech", StringEncoding::isoLatin2, "P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl."},
        {"Turkish", StringEncoding::windowsCP1254, "I\u015f\u0131k a\u011fa\u00e7lar\u0131n aras\u0131ndan ge\u00e7iyor."},
        {"Russian", StringEncoding::windowsCP1251, "\u041f\u0440\u0438\u0432\u0435\u0442, \u043a\u0430\u043a \u0434\u0435\u043b\u0430? \u0412\u0441\u0451 \u0445\u043e\u0440\u043e\u0448\u043e."},
        {"Russian", StringEncoding::fromCoreFoundation(0x0007), "\u0421\u043f\u0430\u0441\u0438\u0431\u043e \u0437\u0430 \u0444\u043e\u0442\u043e\u0433\u0440\u0430\u0444\u0438\u044e."},
        {"Greek", StringEncoding::windowsCP1253, "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1, \u03c4\u03b9 \u03ba\u03ac\u03bd\u03b5\u03b9\u03c2;"},
        {"Hebrew", StringEncoding::fromCoreFoundation(0x0505), "\u05e9\u05dc\u05d5\u05dd \u05dc\u05db\u05d5\u05dc\u05dd, \u05de\u05d4 \u05e9\u05dc\u05d5\u05de\u05da?"},
        {"Chinese", StringEncoding::fromCoreFoundation(0x0632), "\u4f60\u597d\uff0c\u8fd9\u662f\u6211\u4eec\u7684\u7167\u7247\u3002"},
        {"Chinese", StringEncoding::fromCoreFoundation(0x0423), "\u4f60\u597d\uff0c\u9019\u662f\u6211\u5011\u7684\u7167\u7247\u3002"},
        {"Japanese", StringEncoding::shiftJIS, "\u3053\u3093\u306b\u3061\u306f\u3001\u5199\u771f\u3092\u30c9\u30e9\u30c3\u30b0\u3057\u3066\u304f\u3060\u3055\u3044\u3002"},
        {"Japanese", StringEncoding::japaneseEUC, "\u3053\u3093\u306b\u3061\u306f\u3001\u5199\u771f\u3092\u30c9\u30e9\u30c3\u30b0\u3057\u3066\u304f\u3060\u3055\u3044\u3002"},
        {"Korean", StringEncoding::fromCoreFoundation(0x0510), "\uc548\ub155\ud558\uc138\uc694, \uc0ac\uc9c4\uc744 \ub04c\uc5b4 \ub193\uc73c\uc138\uc694."},
        {"Portuguese", StringEncoding::windowsCP1252, "N\u00e3o, obrigado. A informa\u00e7\u00e3o est\u00e1 l\u00e1."},
        {"Hungarian", StringEncoding::isoLatin2, "\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p."},
        {"Esperanto", StringEncoding::fromCoreFoundation(0x0203), "E\u0125o\u015dan\u011do \u0109iu\u0135a\u016dde."},
        {"Latvian", StringEncoding::fromCoreFoundation(0x0204), "Lab\u0101 diena, k\u0101 jums kl\u0101jas? Paldies."},
        {"Turkish", StringEncoding::fromCoreFoundation(0x0209), "G\u00fcle g\u00fcle, yar\u0131n g\u00f6r\u00fc\u015f\u00fcr\u00fcz."},
        {"Ukrainian", StringEncoding::fromCoreFoundation(0x0205), "\u0414\u044f\u043a\u0443\u044e, \u0446\u0435 \u0457\u0457 \u0444\u043e\u0442\u043e\u0433\u0440\u0430\u0444\u0456\u044f."},
        {"Bulgarian", StringEncoding::fromCoreFoundation(0x0413), "\u0414\u043e\u0431\u044a\u0440 \u0434\u0435\u043d, \u043a\u0430\u043a \u0441\u0442\u0435?"},
        {"Greek", StringEncoding::fromCoreFoundation(0x0207), "\u0395\u03c5\u03c7\u03b1\u03c1\u03b9\u03c3\u03c4\u03ce \u03c0\u03bf\u03bb\u03cd."},
        {"Greek", StringEncoding::fromCoreFoundation(0x0405), "\u039a\u03b1\u03bb\u03ae \u03bd\u03cd\u03c7\u03c4\u03b1 \u03c3\u03b5 \u03cc\u03bb\u03bf\u03c5\u03c2."},
        {"Hebrew", StringEncoding::fromCoreFoundation(0x0208), "\u05ea\u05d5\u05d3\u05d4 \u05e8\u05d1\u05d4, \u05dc\u05d9\u05dc\u05d4 \u05d8\u05d5\u05d1."},
        {"Japanese", StringEncoding::iso2022JP, "\u3042\u308a\u304c\u3068\u3046\u3054\u3056\u3044\u307e\u3059\u3002"},
    };
    QTemporaryDir folder;
    const VXEncodingChooser chooser = chooserWithShippedDescriptions();
    int index = 0;
    for (const auto &entry : cases) {
        // The number, the time line and the line ends add 38 plain ASCII characters. They count in
        // the length of the text, which weighs heavily beside a sentence this short.
        const QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:04,000\r\n") + QString::fromUtf8(entry.text)
            + QStringLiteral("\r\n\r\n");
        const std::optional<QByteArray> bytes = TextEncodingConverter::encode(text, entry.encoding);
        // A failure here means that the text does not fit the encoding listed beside it, and says
        // nothing about the chooser.
        ASSERT_TRUE(bytes.has_value()) << entry.language;
        const QString path = helptest::writeFile(folder.path(), QString::number(index++), *bytes);
        LogCapture quiet;
        const std::optional<QString> read = chooser.contentOfFile(path, 0.6, nullptr);
        // Asked only for the message, to show which description won when the text comes back
        // wrong.
        const auto chosen = chooser.chooseEncodingFor(path);
        EXPECT_EQ(read, text) << entry.language << " " << entry.encoding << " read as "
                              << (chosen ? chosen->name().toStdString() : std::string("nothing"));
    }
}
