#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// What the bytes of a file say about its text before any encoding is tried: whether it is text at
// all, Unicode written without a byte-order mark, ISO 2022 shifting by escape sequences, or UTF-8
// that is whole but for a few damaged sequences.
namespace TextByteSniffer {

// False for files that are not text: NUL bytes outside a UTF-16 or UTF-32 pattern, or more than
// one byte in a hundred a control character that no text file holds.
bool looksLikeText(const QByteArray &bytes);

// UTF-16 without a byte-order mark, recognised by its zero bytes: text in a Latin or Cyrillic
// script has a zero high byte in many units and a zero low byte in almost none. Answers the
// little- or big-endian encoding number.
std::optional<quint64> unmarkedUTF16(const QByteArray &bytes);

// Seven-bit text with the escape sequences that ISO-2022-JP switches character sets with.
bool hasISO2022Escapes(const QByteArray &bytes);

// UTF-8 that reads whole once a few damaged sequences are replaced: the only damage is a
// character cut at the end, or bad sequences are at most one in fifty of the valid multi-byte
// ones. Text in an 8-bit encoding has next to no valid multi-byte sequences, so it never passes.
bool isMostlyUTF8(const QByteArray &bytes);

// The number of bytes before a UTF-8 character cut off by the end of the bytes (all of them when
// the last character is whole).
qsizetype lengthBeforeCutUTF8Character(const QByteArray &bytes);

}  // namespace TextByteSniffer
