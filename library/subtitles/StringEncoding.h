#pragma once

#include <QtGlobal>

// The platform's string-encoding numbers, which encoding description files and callers name
// encodings by. Encodings without a number of their own are the Core Foundation number with
// the high bit set (fromCoreFoundation).
namespace StringEncoding {

inline constexpr quint64 none = 0;
inline constexpr quint64 ascii = 1;
inline constexpr quint64 nextStep = 2;
inline constexpr quint64 japaneseEUC = 3;
inline constexpr quint64 utf8 = 4;
inline constexpr quint64 isoLatin1 = 5;
inline constexpr quint64 nonLossyASCII = 7;
inline constexpr quint64 shiftJIS = 8;
inline constexpr quint64 isoLatin2 = 9;
// UTF-16; a byte-order mark decides, big-endian without one.
inline constexpr quint64 unicode = 10;
inline constexpr quint64 windowsCP1251 = 11;
inline constexpr quint64 windowsCP1252 = 12;
inline constexpr quint64 windowsCP1253 = 13;
inline constexpr quint64 windowsCP1254 = 14;
inline constexpr quint64 windowsCP1250 = 15;
inline constexpr quint64 iso2022JP = 21;
inline constexpr quint64 macOSRoman = 30;
inline constexpr quint64 utf16BigEndian = 0x90000100;
inline constexpr quint64 utf16LittleEndian = 0x94000100;
inline constexpr quint64 utf32 = 0x8C000100;
inline constexpr quint64 utf32BigEndian = 0x98000100;
inline constexpr quint64 utf32LittleEndian = 0x9C000100;
// Encodings the detection reads that no platform number names: the Core Foundation number with
// the high bit set (see fromCoreFoundation).
inline constexpr quint64 iso2022KR = 0x80000840;
inline constexpr quint64 dosRussian = 0x8000041B;  // IBM866
inline constexpr quint64 koi8R = 0x80000A02;

// The platform number of a Core Foundation encoding number.
constexpr quint64 fromCoreFoundation(quint32 encoding)
{
    switch (encoding) {
    case 0x0000: return macOSRoman;
    case 0x0100: return unicode;
    case 0x0201: return isoLatin1;
    case 0x0202: return isoLatin2;
    case 0x0420: return shiftJIS;
    case 0x0500: return windowsCP1252;
    case 0x0501: return windowsCP1250;
    case 0x0502: return windowsCP1251;
    case 0x0503: return windowsCP1253;
    case 0x0504: return windowsCP1254;
    case 0x0600: return ascii;
    case 0x0820: return iso2022JP;
    case 0x0920: return japaneseEUC;
    case 0x0B01: return nextStep;
    case 0x0BFF: return nonLossyASCII;
    case 0x08000100: return utf8;
    default: return 0x80000000u | quint64(encoding);
    }
}

}  // namespace StringEncoding
