#include "library/subtitles/TextByteSniffer.h"

#include "library/subtitles/StringEncoding.h"

namespace TextByteSniffer {

namespace {

// Control characters that text files do not hold; tab, line ends, form feed, and the escape and
// shifts of ISO 2022 are text.
bool isForeignControl(unsigned char byte)
{
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1B && byte != 0x0E
        && byte != 0x0F;
}

struct UTF8Census {
    qsizetype validMultiByte = 0;
    qsizetype damaged = 0;
    // Where a character cut off by the end starts, -1 when there is none.
    qsizetype cutAt = -1;
};

// The length of the valid sequence at `index`, 0 when it is damaged; sets `cut` when the bytes end
// inside an otherwise valid sequence.
int validSequenceLength(const QByteArray &bytes, qsizetype index, bool &cut)
{
    const auto at = [&bytes](qsizetype position) { return static_cast<unsigned char>(bytes[position]); };
    const unsigned char lead = at(index);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (int offset = 1; offset < length; ++offset) {
        if (index + offset >= bytes.size()) {
            cut = true;
            return 0;
        }
        const unsigned char next = at(index + offset);
        if (next < (offset == 1 ? low : 0x80) || next > (offset == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

UTF8Census takeUTF8Census(const QByteArray &bytes)
{
    UTF8Census census;
    for (qsizetype index = 0; index < bytes.size();) {
        if (static_cast<unsigned char>(bytes[index]) < 0x80) {
            ++index;
            continue;
        }
        bool cut = false;
        const int length = validSequenceLength(bytes, index, cut);
        if (cut) {
            census.cutAt = index;
            break;
        }
        if (length == 0) {
            ++census.damaged;
            ++index;
        } else {
            ++census.validMultiByte;
            index += length;
        }
    }
    return census;
}

}  // namespace

bool looksLikeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4))
        || unmarkedUTF32(bytes) || unmarkedUTF16(bytes))
        return true;
    qsizetype nulBytes = 0;
    qsizetype controls = 0;
    for (const char byte : bytes) {
        if (byte == 0)
            ++nulBytes;
        else if (isForeignControl(static_cast<unsigned char>(byte)))
            ++controls;
    }
    const qsizetype others = bytes.size() - nulBytes;
    if (others == 0)
        return nulBytes == 0;
    return controls * 100 <= others;
}

std::optional<quint64> unmarkedUTF32(const QByteArray &bytes)
{
    const qsizetype units = bytes.size() / 4;
    if (units < 2)
        return std::nullopt;
    const auto at = [&bytes](qsizetype position) { return static_cast<unsigned char>(bytes[position]); };
    // The bytes of each unit from the most significant one: a character up to U+10FFFF, not NUL.
    const auto isCharacter = [](unsigned char top, unsigned char plane, unsigned char high, unsigned char low) {
        return top == 0 && plane <= 0x10 && (plane | high | low) != 0;
    };
    bool little = true;
    bool big = true;
    for (qsizetype unit = 0; unit < units && (little || big); ++unit) {
        const qsizetype first = 4 * unit;
        little = little && isCharacter(at(first + 3), at(first + 2), at(first + 1), at(first));
        big = big && isCharacter(at(first), at(first + 1), at(first + 2), at(first + 3));
    }
    if (little)
        return StringEncoding::utf32LittleEndian;
    if (big)
        return StringEncoding::utf32BigEndian;
    return std::nullopt;
}

std::optional<quint64> unmarkedUTF16(const QByteArray &bytes)
{
    const qsizetype units = bytes.size() / 2;
    if (units < 2)
        return std::nullopt;
    qsizetype zeroLow = 0;
    qsizetype zeroHigh = 0;
    for (qsizetype unit = 0; unit < units; ++unit) {
        zeroLow += bytes[2 * unit] == 0;
        zeroHigh += bytes[2 * unit + 1] == 0;
    }
    // A quarter of the units with a zero byte on one side, hardly any on the other.
    const auto pattern = [units](qsizetype zeros, qsizetype otherZeros) {
        return zeros * 4 >= units && otherZeros * 50 <= units;
    };
    if (pattern(zeroHigh, zeroLow))
        return StringEncoding::utf16LittleEndian;
    if (pattern(zeroLow, zeroHigh))
        return StringEncoding::utf16BigEndian;
    return std::nullopt;
}

std::optional<quint64> iso2022Encoding(const QByteArray &bytes)
{
    bool japanese = false;
    bool korean = false;
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        if (byte >= 0x80)
            return std::nullopt;
        if (byte == 0x1B && index + 2 < bytes.size()) {
            const char first = bytes[index + 1];
            const char second = bytes[index + 2];
            japanese = japanese || (first == '$' && (second == '@' || second == 'B' || second == '('))
                || (first == '(' && (second == 'B' || second == 'J' || second == 'I'));
            // ESC $ ) C puts KS X 1001 into G1, which SO and SI then shift to and from.
            korean = korean || (first == '$' && second == ')' && index + 3 < bytes.size() && bytes[index + 3] == 'C');
        }
    }
    if (korean)
        return StringEncoding::iso2022KR;
    if (japanese)
        return StringEncoding::iso2022JP;
    return std::nullopt;
}

QByteArray withoutNulBytes(const QByteArray &bytes)
{
    QByteArray text = bytes;
    text.removeIf([](char byte) { return byte == 0; });
    return text;
}

bool isMostlyUTF8(const QByteArray &bytes)
{
    const UTF8Census census = takeUTF8Census(bytes);
    if (census.damaged == 0)
        return true;
    return census.validMultiByte > 0 && census.damaged * 50 <= census.validMultiByte;
}

qsizetype lengthBeforeCutUTF8Character(const QByteArray &bytes)
{
    const qsizetype cutAt = takeUTF8Census(bytes).cutAt;
    return cutAt < 0 ? bytes.size() : cutAt;
}

}  // namespace TextByteSniffer
