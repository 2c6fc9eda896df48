/*
 * Turns a description text into per-character weights and scores files with them. The parser walks
 * the lines with one piece of state, the current section, which decides whether a weight line goes
 * to the good or the bad table. testFile() then reads a file in the described encoding and sums
 * the weights of its characters. The sum is not divided by the length, so scores grow with the
 * text and compare only between testers reading the same file.
 */
#include "library/subtitles/VXEncodingTester.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextFile.h"
#include "library/subtitles/TextNumbers.h"
#include "platform/foundation/Log.h"

using platform::foundation::Log;

namespace {

enum class Section { none, good, bad };

bool isBlankLine(const QString &line)
{
    // An empty line counts as blank, and so does the lone "\r" that splitting a CRLF text at "\n"
    // leaves behind.
    for (const QChar character : line) {
        if (!character.isSpace())
            return false;
    }
    return true;
}

// Applies a "key: value" line. Keys other than the description's leave the section as it is.
void applyKeyLine(VXEncodingTester &tester, const QString &key, const QString &value, Section &section)
{
    if (key == QLatin1String("name")) {
        tester.setName(value);
    } else if (key == QLatin1String("locale")) {
        tester.setLocale(value);
    } else if (key == QLatin1String("nsstring")) {
        // This number is the encoding testFile() reads with, and the one the chooser ranks and
        // returns.
        tester.setStringEncoding(quint64(TextNumbers::integerValue(value)));
    } else if (key == QLatin1String("goodfactor")) {
        tester.setGoodFactor(TextNumbers::decimalValue(value));
    } else if (key == QLatin1String("badfactor")) {
        tester.setBadFactor(TextNumbers::decimalValue(value));
    } else {
        if (key == QLatin1String("good"))
            section = Section::good;
        else if (key == QLatin1String("bad"))
            section = Section::bad;
        // Section headers and unknown keys leave here, before the reset below.
        return;
    }
    // A setting closes the open section: weight lines that follow "name: x" are dropped with a
    // warning until another "good:" or "bad:" line.
    section = Section::none;
}

}  // namespace

std::shared_ptr<VXEncodingTester> VXEncodingTester::encodingTesterFor(const QString &path)
{
    std::optional<TextFileError> error;
    const std::optional<QString> text = TextFile::read(path, StringEncoding::utf8, &error);
    if (!text) {
        Log::line(QStringLiteral("Could not read encoding file (%1), because '%2'")
                      .arg(path, error ? error->description() : QString()),
                  Log::Level::Warning);
        return nullptr;
    }
    return encodingTesterFromText(*text);
}

std::shared_ptr<VXEncodingTester> VXEncodingTester::encodingTesterFromText(const QString &text)
{
    auto tester = std::make_shared<VXEncodingTester>();
    Weights good;
    Weights bad;
    Section section = Section::none;
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        if (isBlankLine(line))
            continue;
        const qsizetype colon = line.indexOf(u':');
        // A colon at index 0 is no key, so the colon itself can be given a weight. Any later colon
        // makes the line a key line, so a weight line must not hold one.
        if (colon > 0) {
            applyKeyLine(*tester, line.first(colon).toLower(), line.sliced(colon + 1).trimmed(), section);
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0) {
            Log::line(QStringLiteral("Unparsable line: '%1'").arg(line), Log::Level::Warning);
            continue;
        }
        // The weighted character is the one UTF-16 unit just before the first tab; whatever
        // precedes it is ignored. testFile() looks characters up by the same unit.
        const char16_t character = line[tab - 1].unicode();
        // The weight ends at a second tab or at the line's end. In "é\t2.5\tnote" the tabs are at
        // 1 and 5, so three characters from index 2 are read: "2.5".
        const qsizetype weightEnd = line.indexOf(u'\t', tab + 1);
        const double weight = TextNumbers::decimalValue(
            QStringView(line).sliced(tab + 1, (weightEnd < 0 ? line.size() : weightEnd) - tab - 1));
        if (section == Section::good)
            good.insert(character, weight);
        else if (section == Section::bad)
            bad.insert(character, weight);
        else
            Log::line(QStringLiteral("Unparsable line (neither in 'good' or 'bad' status): '%1'").arg(line),
                      Log::Level::Warning);
    }
    for (auto entry = good.cbegin(); entry != good.cend(); ++entry) {
        // This only warns: the character stays in both tables, and testFile() applies both
        // weights.
        if (bad.contains(entry.key()))
            Log::line(QStringLiteral("Good Unicode is also bad: %1").arg(QChar(entry.key())), Log::Level::Warning);
    }
    tester->setGood(good);
    tester->setBad(bad);
    return tester;
}

double VXEncodingTester::testFile(const QString &path) const
{
    const std::optional<QString> text = TextFile::read(path, m_stringEncoding);
    if (!text)
        return 0.0;
    double goodSum = 0.0;
    double badSum = 0.0;
    qsizetype badCount = 0;
    for (const QChar character : *text) {
        // A character without an entry adds 0. With weight 1 and factor 2, three good characters
        // give 6; one bad character of weight 4 and factor 0.5 takes 2 away, which leaves 4.
        goodSum += m_good.value(character.unicode()) * m_goodFactor;
        const auto badEntry = m_bad.constFind(character.unicode());
        if (badEntry != m_bad.cend()) {
            badSum += *badEntry * m_badFactor;
            ++badCount;
        }
    }
    // One line per description and file: a line per character flooded the log with millions.
    if (badCount > 0)
        Log::line(QStringLiteral("Characters against '%1' in '%2': %3").arg(m_name, path).arg(badCount));
    return goodSum - badSum;
}

QString VXEncodingTester::description() const
{
    return QStringLiteral("Encoding '%1' (%2) <VXEncodingTester: 0x%3>")
        .arg(m_name, QString::number(m_stringEncoding), QString::number(quintptr(this), 16));
}
