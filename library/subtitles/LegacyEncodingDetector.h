#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Tells the encoding of a text that is not Unicode, where a detector can tell it: Cyrillic, Greek
// and Hebrew 8-bit encodings, the Central European ones, and the Japanese, Chinese and Korean
// multi-byte ones. uchardet names the encoding from the language statistics of each script; ICU's
// detector gives a second opinion, and a reading both do not agree on is left alone. Western
// 8-bit encodings differ only in a few letters, which neither detector tells apart reliably: the
// language descriptions of VXEncodingChooser read those.
namespace LegacyEncodingDetector {

struct Reading {
    QString text;
    quint64 encoding = 0;
};

// Nothing when the detectors are unsure, disagree or name an encoding outside those above.
std::optional<Reading> read(const QByteArray &bytes);

}  // namespace LegacyEncodingDetector
