#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// What the bytes of a file say about its text before any encoding is tried: whether it is text at
// all, Unicode written without a byte-order mark, ISO 2022 shifting by escape sequences, or UTF-8
// that is whole but for a few damaged sequences. NUL bytes outside a UTF-16 or UTF-32 pattern are
// padding (some tools fill a file to a block size), not text.
namespace TextByteSniffer {

// False for files that are not text: nothing but NUL bytes, or, NUL bytes aside, more than one
// byte in a hundred a control character that no text file holds.
bool looksLikeText(const QByteArray &bytes);

// UTF-32 without a byte-order mark: every unit is a character other than NUL, with three zero
// bytes or two for characters beyond the Basic Multilingual Plane. Answers the little- or
// big-endian encoding number.
std::optional<quint64> unmarkedUTF32(const QByteArray &bytes);

// UTF-16 without a byte-order mark, recognised by its zero bytes: text in a Latin or Cyrillic
// script has a zero high byte in many units and a zero low byte in almost none. Answers the
// little- or big-endian encoding number.
std::optional<quint64> unmarkedUTF16(const QByteArray &bytes);

// Seven-bit text with the escape sequences that ISO-2022-JP switches character sets with, or the
// one ISO-2022-KR announces its Korean set with: answers that encoding number.
std::optional<quint64> iso2022Encoding(const QByteArray &bytes);

// The bytes without their NUL padding.
QByteArray withoutNulBytes(const QByteArray &bytes);

// UTF-8 that reads whole once a few damaged sequences are replaced: the only damage is a
// character cut at the end, or bad sequences are at most one in fifty of the valid multi-byte
// ones. Text in an 8-bit encoding has next to no valid multi-byte sequences, so it never passes.
bool isMostlyUTF8(const QByteArray &bytes);

// The number of bytes before a UTF-8 character cut off by the end of the bytes (all of them when
// the last character is whole).
qsizetype lengthBeforeCutUTF8Character(const QByteArray &bytes);

}  // namespace TextByteSniffer
