/*
 * Turns the bytes of a non-Unicode text into a string by trying the encoding uchardet names. The
 * name is looked up in a fixed table, which gives the encoding number and how far uchardet's word
 * counts. The bytes are then decoded, checked for signs of a wrong double-byte reading and, where
 * the table asks for it, decoded again in ICU's choice for comparison. A step that fails ends the
 * attempt without a reading.
 */
#include "library/subtitles/LegacyEncodingDetector.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextEncodingConverter.h"

#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

#include <limits>
#include <memory>

namespace LegacyEncodingDetector {

namespace {

using StringEncoding::fromCoreFoundation;

enum class Trust {
    // uchardet's word stands alone: ICU's detector does not know the encoding.
    alone,
    // ICU's detector must read the text the same.
    withSecondOpinion,
    // Only ever a second opinion (the Western encodings).
    never,
};

struct KnownEncoding {
    const char *name;  // as either detector spells it, in any case
    quint64 encoding;
    Trust trust;
};

// The Western entries are needed although read() turns them down as uchardet's answer: ICU may
// name one, and its reading can then still be compared. A name not listed here counts as no
// detection.
const KnownEncoding knownEncodings[] = {
    {"WINDOWS-1251", StringEncoding::windowsCP1251, Trust::withSecondOpinion},
    {"ISO-8859-5", fromCoreFoundation(0x0205), Trust::withSecondOpinion},
    {"KOI8-R", StringEncoding::koi8R, Trust::withSecondOpinion},
    {"MAC-CYRILLIC", fromCoreFoundation(0x0007), Trust::alone},
    {"IBM855", fromCoreFoundation(0x0413), Trust::alone},
    {"IBM866", StringEncoding::dosRussian, Trust::alone},
    {"ISO-8859-7", fromCoreFoundation(0x0207), Trust::withSecondOpinion},
    {"WINDOWS-1253", StringEncoding::windowsCP1253, Trust::withSecondOpinion},
    {"ISO-8859-8", fromCoreFoundation(0x0208), Trust::withSecondOpinion},
    {"ISO-8859-8-I", fromCoreFoundation(0x0208), Trust::withSecondOpinion},
    {"WINDOWS-1255", fromCoreFoundation(0x0505), Trust::withSecondOpinion},
    {"ISO-8859-2", StringEncoding::isoLatin2, Trust::withSecondOpinion},
    {"WINDOWS-1250", StringEncoding::windowsCP1250, Trust::withSecondOpinion},
    {"SHIFT_JIS", StringEncoding::shiftJIS, Trust::withSecondOpinion},
    {"EUC-JP", StringEncoding::japaneseEUC, Trust::withSecondOpinion},
    {"ISO-2022-JP", StringEncoding::iso2022JP, Trust::withSecondOpinion},
    {"GB18030", fromCoreFoundation(0x0632), Trust::withSecondOpinion},
    {"BIG5", fromCoreFoundation(0x0423), Trust::withSecondOpinion},
    // Windows Korean reads EUC-KR and the characters Windows added to it.
    {"EUC-KR", fromCoreFoundation(0x0510), Trust::withSecondOpinion},
    {"UHC", fromCoreFoundation(0x0510), Trust::alone},
    {"ISO-2022-KR", StringEncoding::iso2022KR, Trust::withSecondOpinion},
    {"ISO-8859-1", StringEncoding::isoLatin1, Trust::never},
    {"WINDOWS-1252", StringEncoding::windowsCP1252, Trust::never},
    {"ISO-8859-9", fromCoreFoundation(0x0209), Trust::never},
    {"WINDOWS-1254", StringEncoding::windowsCP1254, Trust::never},
};

const KnownEncoding *knownEncoding(const char *name)
{
    if (!name)
        return nullptr;
    for (const KnownEncoding &known : knownEncodings) {
        if (qstricmp(known.name, name) == 0)
            return &known;
    }
    return nullptr;
}

struct UchardetCloser {
    void operator()(uchardet *detector) const { uchardet_delete(detector); }
};
struct IcuDetectorCloser {
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};

QByteArray uchardetName(const QByteArray &bytes)
{
    std::unique_ptr<uchardet, UchardetCloser> detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size())) != 0)
        return {};
    // uchardet may settle its verdict only once it is told that the data has ended, so this comes
    // before asking for the charset.
    uchardet_data_end(detector.get());
    // Copied, because the name belongs to the detector, which is deleted on return.
    return QByteArray(uchardet_get_charset(detector.get()));
}

QByteArray icuName(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, IcuDetectorCloser> detector(ucsdet_open(&status));
    // ICU takes the length as an int32_t, so larger input is turned away before the cast below
    // could change its size.
    if (U_FAILURE(status) || bytes.size() > std::numeric_limits<int32_t>::max())
        return {};
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    const UCharsetMatch *match = ucsdet_detect(detector.get(), &status);
    // ICU calls do nothing once status holds a failure, so this one check covers setting the text
    // as well as detecting.
    if (U_FAILURE(status) || !match)
        return {};
    const char *name = ucsdet_getName(match, &status);
    return U_FAILURE(status) ? QByteArray() : QByteArray(name);
}

std::optional<QString> readingIn(const QByteArray &bytes, quint64 encoding)
{
    std::optional<QString> text = TextEncodingConverter::decode(bytes, encoding);
    // A decoding that succeeds but yields a NUL character is refused too.
    if (text && text->contains(QChar(0)))
        return std::nullopt;
    return text;
}

bool isAsciiLetter(const QString &text, qsizetype index)
{
    // The caller asks for the neighbours of the first and last characters, so -1 and size() are
    // ordinary input.
    if (index < 0 || index >= text.size())
        return false;
    const char16_t unit = text[index].unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

// A Latin text in an 8-bit encoding can pass for a double-byte one: each accented letter pairs
// with the ASCII letter after it into an ideograph, which then stands between Latin letters, as it
// seldom does in East Asian text.
bool hasIdeographsAmidLatinLetters(const QString &text)
{
    qsizetype wide = 0;
    qsizetype amidLatin = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index].unicode() < 0x2E80)
            continue;
        ++wide;
        if (isAsciiLetter(text, index - 1) && isAsciiLetter(text, index + 1))
            ++amidLatin;
    }
    // More than a quarter must stand between letters: 1 of 4 passes, since 4 > 4 is false, while 2
    // of 7 is caught by 8 > 7. Text without wide characters gives 0 > 0 and passes.
    return amidLatin * 4 > wide;
}

}  // namespace

std::optional<Reading> read(const QByteArray &bytes)
{
    const KnownEncoding *named = knownEncoding(uchardetName(bytes).constData());
    if (!named || named->trust == Trust::never)
        return std::nullopt;
    std::optional<QString> text = readingIn(bytes, named->encoding);
    if (!text || hasIdeographsAmidLatinLetters(*text))
        return std::nullopt;
    if (named->trust == Trust::withSecondOpinion) {
        const KnownEncoding *second = knownEncoding(icuName(bytes).constData());
        // Compares the decoded texts, not the names: ISO-8859-2 and ISO-8859-1 agree on a text
        // whose only accented letter is 0xE9, "é" in both. A failed second decoding is unequal to
        // the text and so rejects it.
        if (!second || readingIn(bytes, second->encoding) != text)
            return std::nullopt;
    }
    return Reading{std::move(*text), named->encoding};
}

}  // namespace LegacyEncodingDetector
