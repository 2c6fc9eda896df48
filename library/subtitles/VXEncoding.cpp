/*
 * Keeps the list of encodings known by name and looks a name up by encoding number. The list is
 * one shared table, built on first use and constant from then on; the lookup walks it from the
 * front. TextFileError uses that lookup to name the encoding in its messages.
 */
#include "library/subtitles/VXEncoding.h"

#include "library/subtitles/StringEncoding.h"

// The reference stays valid for the rest of the run, so callers need no copy. An entry may be
// empty, so it has to be tested before it is used.
const std::vector<std::optional<VXEncoding>> &VXEncoding::encodingTable()
{
    using StringEncoding::fromCoreFoundation;
    // C++ runs this initialisation once, even when several threads make the first call together.
    // The order of the entries carries meaning: the empty one at index 23 divides the Unicode,
    // Latin and other general encodings from those grouped by language, and adding or removing an
    // entry shifts the index of those after it.
    static const std::vector<std::optional<VXEncoding>> table = {
        VXEncoding(QStringLiteral("Automatic"), 0),
        VXEncoding(QStringLiteral("UTF-7"), fromCoreFoundation(0x04000100)),
        VXEncoding(QStringLiteral("UTF-8"), StringEncoding::utf8),
        VXEncoding(QStringLiteral("UTF-16"), StringEncoding::unicode),
        VXEncoding(QStringLiteral("UTF-16 Big Endian"), StringEncoding::utf16BigEndian),
        VXEncoding(QStringLiteral("UTF-16 Little Endian"), StringEncoding::utf16LittleEndian),
        VXEncoding(QStringLiteral("UTF-32"), StringEncoding::utf32),
        VXEncoding(QStringLiteral("UTF-32 Big Endian"), StringEncoding::utf32BigEndian),
        VXEncoding(QStringLiteral("UTF-32 Little Endian"), StringEncoding::utf32LittleEndian),
        VXEncoding(QStringLiteral("ISO Latin 1"), StringEncoding::isoLatin1),
        VXEncoding(QStringLiteral("ISO Latin 2"), StringEncoding::isoLatin2),
        VXEncoding(QStringLiteral("ISO Latin 3"), fromCoreFoundation(0x0203)),
        VXEncoding(QStringLiteral("ISO Latin 4"), fromCoreFoundation(0x0204)),
        VXEncoding(QStringLiteral("ISO Latin 5"), fromCoreFoundation(0x0209)),
        VXEncoding(QStringLiteral("Window Latin 1"), fromCoreFoundation(0x0500)),
        VXEncoding(QStringLiteral("Window Latin 2"), fromCoreFoundation(0x0501)),
        VXEncoding(QStringLiteral("Window Latin 5"), fromCoreFoundation(0x0504)),
        VXEncoding(QStringLiteral("Mac Roman"), StringEncoding::macOSRoman),
        VXEncoding(QStringLiteral("Windows CP1250"), StringEncoding::windowsCP1250),
        VXEncoding(QStringLiteral("Windows CP1252"), StringEncoding::windowsCP1252),
        VXEncoding(QStringLiteral("Windows CP1254"), StringEncoding::windowsCP1254),
        VXEncoding(QStringLiteral("Next Step"), StringEncoding::nextStep),
        VXEncoding(QStringLiteral("Non Lossy ASCII"), StringEncoding::nonLossyASCII),
        std::nullopt,
        VXEncoding(QStringLiteral("Chinese GB 18030"), fromCoreFoundation(0x0632)),
        VXEncoding(QStringLiteral("Chinese Simp. (DOS)"), fromCoreFoundation(0x0421)),
        VXEncoding(QStringLiteral("Chinese Simp. (Mac)"), fromCoreFoundation(0x0019)),
        VXEncoding(QStringLiteral("Chinese Trad. (DOS)"), fromCoreFoundation(0x0423)),
        VXEncoding(QStringLiteral("Chinese Trad (Mac)"), fromCoreFoundation(0x0002)),
        VXEncoding(QStringLiteral("Cyrillic (DOS)"), fromCoreFoundation(0x0413)),
        VXEncoding(QStringLiteral("Cyrillic (ISO)"), fromCoreFoundation(0x0205)),
        VXEncoding(QStringLiteral("Cyrillic (Mac)"), fromCoreFoundation(0x0007)),
        VXEncoding(QStringLiteral("Cyrillic (Windows)"), fromCoreFoundation(0x0502)),
        VXEncoding(QStringLiteral("Greek (DOS)"), fromCoreFoundation(0x0405)),
        VXEncoding(QStringLiteral("Greek (ISO)"), fromCoreFoundation(0x0207)),
        VXEncoding(QStringLiteral("Greek (Mac)"), fromCoreFoundation(0x0006)),
        VXEncoding(QStringLiteral("Greek (Windows)"), fromCoreFoundation(0x0503)),
        VXEncoding(QStringLiteral("Hebrew (DOS)"), fromCoreFoundation(0x0417)),
        VXEncoding(QStringLiteral("Hebrew (ISO)"), fromCoreFoundation(0x0208)),
        VXEncoding(QStringLiteral("Hebrew (Mac)"), fromCoreFoundation(0x0005)),
        VXEncoding(QStringLiteral("Hebrew (Windows)"), fromCoreFoundation(0x0505)),
        VXEncoding(QStringLiteral("Japanese EUC"), StringEncoding::japaneseEUC),
        VXEncoding(QStringLiteral("Japanese ISO 2022"), StringEncoding::iso2022JP),
        VXEncoding(QStringLiteral("Japanese (DOS)"), fromCoreFoundation(0x0420)),
        VXEncoding(QStringLiteral("Japanese (Mac)"), fromCoreFoundation(0x0001)),
        VXEncoding(QStringLiteral("Japanese (Next Step)"), fromCoreFoundation(0x0B02)),
        VXEncoding(QStringLiteral("Korean (Mac)"), fromCoreFoundation(0x0003)),
        VXEncoding(QStringLiteral("Korean (Windows)"), fromCoreFoundation(0x0510)),
    };
    return table;
}

// Gives a text for any number, so a message can be built even for an encoding the table lacks. The
// number 0 belongs to the first entry and comes back as "Automatic".
QString VXEncoding::nameForEncoding(quint64 codePage)
{
    // A linear walk is enough for a few dozen entries. Should two entries carry the same number,
    // the earlier one supplies the name.
    for (const std::optional<VXEncoding> &entry : encodingTable()) {
        // The test for an empty entry must come first, because reading the code page of an empty
        // optional is undefined.
        if (entry && entry->codePage() == codePage)
            return entry->name();
    }
    // Having a converter does not imply having a name: converterName knows KOI8-R as 0x0A02, for
    // which the table has no entry.
    return QStringLiteral("unknown encoding");
}
