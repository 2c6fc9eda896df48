/*
 * Turns bytes into text and text into bytes through ICU converters picked by encoding number, with
 * a hand-written codec for the backslash-escaped ASCII form. Plain decoding and detection share
 * one routine that drops a partial last unit, opens a converter, measures the result and then
 * converts into a buffer of that size; encoding mirrors these two passes. Detection goes from the
 * strongest evidence to the weakest: byte-order marks, zero-byte patterns, NUL padding, escape
 * sequences, UTF-8 and last the legacy detector. A converter lives for one call, so calls share no
 * state.
 */
#include "library/subtitles/TextEncodingConverter.h"

#include "library/subtitles/LegacyEncodingDetector.h"
#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextByteSniffer.h"
#include "platform/foundation/HexDigit.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <limits>
#include <memory>

namespace {

// Looks first among the named constants, then among the flagged numbers. A null result means there
// is no converter, which openConverter passes on as a null Converter.
const char *converterName(quint64 encoding)
{
    using namespace StringEncoding;
    switch (encoding) {
    case ascii: return "US-ASCII";
    // NeXTSTEP's own Latin set has no converter here; Latin 1 shares its ASCII half.
    case nextStep: return "ISO-8859-1";
    case japaneseEUC: return "EUC-JP";
    case utf8: return "UTF-8";
    case isoLatin1: return "ISO-8859-1";
    case shiftJIS: return "windows-932";
    case isoLatin2: return "ISO-8859-2";
    case unicode: return "UTF-16";
    case windowsCP1251: return "windows-1251";
    case windowsCP1252: return "windows-1252";
    case windowsCP1253: return "windows-1253";
    case windowsCP1254: return "windows-1254";
    case windowsCP1250: return "windows-1250";
    case iso2022JP: return "ISO-2022-JP";
    case macOSRoman: return "macintosh";
    case utf16BigEndian: return "UTF-16BE";
    case utf16LittleEndian: return "UTF-16LE";
    case utf32: return "UTF-32";
    case utf32BigEndian: return "UTF-32BE";
    case utf32LittleEndian: return "UTF-32LE";
    default: break;
    }
    // Clears bit 31 and no other, so 0x80000632 is looked up as 0x0632 and gives GB18030.
    switch (encoding & ~quint64(0x80000000u)) {
    case 0x04000100: return "UTF-7";
    case 0x0203: return "ISO-8859-3";
    case 0x0204: return "ISO-8859-4";
    case 0x0209: return "ISO-8859-9";
    case 0x0632: return "GB18030";
    case 0x0421: return "windows-936";
    case 0x0019: return "GB2312";        // Mac Chinese Simplified
    case 0x0423: return "windows-950";
    case 0x0002: return "Big5";          // Mac Chinese Traditional
    case 0x0413: return "ibm-855";
    case 0x041B: return "ibm-866";       // DOS Russian
    case 0x0205: return "ISO-8859-5";
    case 0x0007: return "x-mac-cyrillic";
    case 0x0A02: return "KOI8-R";
    case 0x0A08: return "KOI8-U";
    case 0x0405: return "ibm-737";
    case 0x0207: return "ISO-8859-7";
    case 0x0006: return "x-mac-greek";
    case 0x0417: return "ibm-862";
    case 0x0208: return "ISO-8859-8";
    case 0x0005: return "windows-1255";  // Mac Hebrew: same letter positions
    case 0x0505: return "windows-1255";
    case 0x0001: return "Shift_JIS";     // Mac Japanese
    case 0x0B02: return "EUC-JP";        // NeXTSTEP Japanese
    case 0x0003: return "EUC-KR";        // Mac Korean
    case 0x0840: return "ISO-2022-KR";
    case 0x0510: return "windows-949";   // Johab has no converter; the Windows Korean form
    default: return nullptr;
    }
}

// Tells decodeWith where a leading U+FEFF is a signature to strip. UTF-7 has no named constant
// here, so its flagged number is spelled out.
bool isUnicodeForm(quint64 encoding)
{
    using namespace StringEncoding;
    return encoding == utf8 || encoding == unicode || encoding == utf16BigEndian
        || encoding == utf16LittleEndian || encoding == utf32 || encoding == utf32BigEndian
        || encoding == utf32LittleEndian || encoding == (0x80000000u | 0x04000100u);
}

// Lets unique_ptr own the ICU handle, so that the early returns in this file close it too.
struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// With fails, conversion stops at the first bad sequence or unrepresentable character. With
// isReplaced, ICU keeps its default callbacks, which put U+FFFD in place of damaged UTF-8.
enum class Damage { fails, isReplaced };

Converter openConverter(quint64 encoding, Damage damage = Damage::fails)
{
    const char *name = converterName(encoding);
    if (!name)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    if (damage == Damage::fails) {
        // ICU substitutes by default, so strictness has to be asked for in both directions; the
        // stop callbacks leave the error in the status that the conversion returns.
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

// The bytes that make whole code units: a file cut after an odd byte of UTF-16 (or inside a
// unit of UTF-32) still reads, without its last incomplete character.
QByteArray wholeCodeUnits(const QByteArray &bytes, quint64 encoding)
{
    using namespace StringEncoding;
    int unitSize = 1;
    if (encoding == unicode || encoding == utf16BigEndian || encoding == utf16LittleEndian)
        unitSize = 2;
    else if (encoding == utf32 || encoding == utf32BigEndian || encoding == utf32LittleEndian)
        unitSize = 4;
    // Seven bytes of UTF-16 keep 7 - 7 % 2 = 6, and ten of UTF-32 keep 8. A unit size of 1 leaves
    // no remainder, so nothing is dropped.
    return bytes.first(bytes.size() - bytes.size() % unitSize);
}

// ASCII in which a backslash starts "\\", "\uXXXX" (hexadecimal) or "\ooo" (octal).
std::optional<QString> decodeNonLossyASCII(const QByteArray &bytes)
{
    QString text;
    // A byte or an escape yields at most one UTF-16 unit, so the text cannot outgrow this
    // reservation.
    text.reserve(bytes.size());
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const char byte = bytes[index];
        if (byte & 0x80)
            return std::nullopt;
        if (byte != '\\') {
            text += QChar(char16_t(byte));
            continue;
        }
        if (index + 1 < bytes.size() && bytes[index + 1] == '\\') {
            text += u'\\';
            ++index;
        } else if (index + 5 < bytes.size() && bytes[index + 1] == 'u') {
            int value = 0;
            for (int digit = 2; digit < 6; ++digit) {
                const int digitValue = platform::foundation::hexDigitValue(uchar(bytes[index + digit]));
                if (digitValue < 0)
                    return std::nullopt;
                value = value * 16 + digitValue;
            }
            text += QChar(char16_t(value));
            // Together with the loop's own step this passes the six characters of the escape.
            index += 5;
        } else if (index + 3 < bytes.size()) {
            int value = 0;
            // For "\351" the value goes 3, 29, then 29 * 8 + 1 = 233.
            for (int digit = 1; digit < 4; ++digit) {
                const char octal = bytes[index + digit];
                if (octal < '0' || octal > '7')
                    return std::nullopt;
                value = value * 8 + (octal - '0');
            }
            // Three octal digits reach 511, but the escape stands for one byte: "\400" is 256 and
            // fails.
            if (value > 0xFF)
                return std::nullopt;
            text += QChar(char16_t(value));
            index += 3;
        } else {
            return std::nullopt;
        }
    }
    return text;
}

QByteArray encodeNonLossyASCII(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit == u'\\')
            bytes += "\\\\";
        else if (unit < 0x80)
            bytes += char(unit);
        else
            bytes += QByteArray("\\u") + QByteArray::number(unit, 16).rightJustified(4, '0');
    }
    return bytes;
}

// Measures with a first ICU call, then converts with a second. The damage choice has no effect on
// the backslash form, whose decoder is strict in either case.
std::optional<QString> decodeWith(const QByteArray &wholeBytes, quint64 encoding, Damage damage)
{
    if (encoding == StringEncoding::nonLossyASCII)
        return decodeNonLossyASCII(wholeBytes);
    // ICU counts lengths in int32_t. The limit keeps the casts below from truncating and leaves
    // headroom for the result.
    if (wholeBytes.size() > std::numeric_limits<int32_t>::max() / 2)
        return std::nullopt;
    const QByteArray bytes = wholeCodeUnits(wholeBytes, encoding);
    Converter converter = openConverter(encoding, damage);
    if (!converter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Without a destination ICU returns the length needed and sets U_BUFFER_OVERFLOW_ERROR, which
    // counts as a failure code. It is the expected outcome here, so the check below lets it
    // through.
    const int32_t needed =
        ucnv_toUChars(converter.get(), nullptr, 0, bytes.constData(), int32_t(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    if (needed == 0)
        return QString();
    // Exactly the needed room: ICU then leaves the string unterminated, which QString does not need.
    QString text(needed, Qt::Uninitialized);
    // ICU functions return at once when the status they are given holds a failure, so the overflow
    // of the measuring pass must be cleared.
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter.get());
    ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), needed, bytes.constData(),
                  int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // A byte-order mark is a signature, not text.
    if (isUnicodeForm(encoding) && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace

// NUL characters pass here; TextFile::read and decodeDetecting do their own check for them.
std::optional<QString> TextEncodingConverter::decode(const QByteArray &bytes, quint64 encoding)
{
    return decodeWith(bytes, encoding, Damage::fails);
}

std::optional<QByteArray> TextEncodingConverter::encode(const QString &text, quint64 encoding)
{
    if (encoding == StringEncoding::nonLossyASCII)
        return encodeNonLossyASCII(text);
    // A quarter leaves room for four bytes per UTF-16 unit: 536870911 * 4 = 2147483644 still fits
    // an int32_t.
    if (text.size() > std::numeric_limits<int32_t>::max() / 4)
        return std::nullopt;
    Converter converter = openConverter(encoding);
    if (!converter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const auto *source = reinterpret_cast<const UChar *>(text.constData());
    const int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source, int32_t(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    // An empty result is a success and must stay distinct from nullopt, which means failure.
    if (needed == 0)
        return QByteArray();
    QByteArray bytes(needed, Qt::Uninitialized);
    // Cleared for the same reason as in decodeWith: the measuring call normally leaves an overflow
    // behind.
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter.get());
    ucnv_fromUChars(converter.get(), bytes.data(), needed, source, int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return bytes;
}

// The order of the tests matters, because several forms also pass for a later one. Some evidence
// is final, such as a UTF-8 mark or a UTF-16 pattern, and its failure ends the search; a failed
// UTF-32 mark or ISO 2022 reading lets the search go on.
std::optional<TextEncodingConverter::Detected> TextEncodingConverter::decodeDetecting(const QByteArray &bytes)
{
    auto tryEncoding = [&bytes](quint64 encoding) -> std::optional<Detected> {
        std::optional<QString> text = decodeWith(bytes, encoding, Damage::fails);
        // A text that holds NUL characters was read in the wrong encoding.
        if (!text || text->contains(QChar(0)))
            return std::nullopt;
        return Detected{*text, encoding};
    };
    // Tries a strict reading first, so replacement characters come in only when the bytes are
    // damaged.
    const auto readUTF8 = [&] {
        if (auto detected = tryEncoding(StringEncoding::utf8))
            return detected;
        // The empty result is spelled out as std::optional<Detected> because a lambda without a
        // declared return type needs the same type from each return.
        if (!TextByteSniffer::isMostlyUTF8(bytes))
            return std::optional<Detected>();
        // A character cut off by the end of the file is replaced like a damaged one.
        const qsizetype whole = TextByteSniffer::lengthBeforeCutUTF8Character(bytes);
        // For "caf" followed by a lone 0xC3, three bytes are decoded and one U+FFFD is added for
        // the cut character.
        std::optional<QString> text = decodeWith(bytes.first(whole), StringEncoding::utf8, Damage::isReplaced);
        if (!text || text->contains(QChar(0)))
            return std::optional<Detected>();
        if (whole < bytes.size())
            *text += QChar(0xFFFD);
        return std::optional<Detected>(Detected{*text, StringEncoding::utf8});
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return readUTF8();
    // The length 4 is given because the marks contain zero bytes, at which a plain C string would
    // end. This test must precede the UTF-16 one, since FF FE also begins the little-endian UTF-32
    // mark.
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        if (auto detected = tryEncoding(StringEncoding::utf32))
            return detected;
    }
    // Both byte orders go to the same converter, which takes the order from the mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return tryEncoding(StringEncoding::unicode);
    if (const std::optional<quint64> utf32 = TextByteSniffer::unmarkedUTF32(bytes))
        return tryEncoding(*utf32);
    if (const std::optional<quint64> utf16 = TextByteSniffer::unmarkedUTF16(bytes))
        return tryEncoding(*utf16);
    // NUL bytes outside the Unicode patterns pad a text written in UTF-8 or ASCII. Only such a
    // reading is taken: other bytes beside them may be Unicode the patterns missed.
    if (bytes.contains('\0')) {
        // The recursion is one level deep, because the copy holds no NUL bytes. "abc" with two
        // NULs after it is read again as "abc" and accepted as UTF-8.
        std::optional<Detected> padded = decodeDetecting(TextByteSniffer::withoutNulBytes(bytes));
        return padded && padded->encoding == StringEncoding::utf8 ? padded : std::nullopt;
    }
    // Seven-bit, so it would pass for UTF-8 with its escape bytes left in the text.
    if (const std::optional<quint64> iso2022 = TextByteSniffer::iso2022Encoding(bytes)) {
        if (auto detected = tryEncoding(*iso2022))
            return detected;
    }
    // Plain ASCII is valid UTF-8, so it is reported as utf8 and does not reach the legacy
    // detector.
    if (auto detected = readUTF8())
        return detected;
    if (std::optional<LegacyEncodingDetector::Reading> legacy = LegacyEncodingDetector::read(bytes))
        return Detected{std::move(legacy->text), legacy->encoding};
    return std::nullopt;
}
