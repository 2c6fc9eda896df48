#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Converts between bytes and text in a platform string encoding (StringEncoding.h). Conversion
// is strict: bytes that are not valid in the encoding, or characters it cannot represent, make
// the conversion fail instead of being replaced. Encodings this system has no converter for are
// mapped to their nearest relative (the vendor CJK forms to the national standard they extend).
class TextEncodingConverter {
public:
    struct Detected {
        QString text;
        quint64 encoding = 0;
    };

    // Without the encoding (0) or an unknown one, nothing decodes. An odd last byte of UTF-16 (or
    // a partial unit of UTF-32) is dropped.
    static std::optional<QString> decode(const QByteArray &bytes, quint64 encoding);
    static std::optional<QByteArray> encode(const QString &text, quint64 encoding);

    // Recognises the Unicode forms and ISO 2022: a byte-order mark (UTF-8, UTF-16, UTF-32), UTF-32
    // and UTF-16 by their zero bytes, ISO-2022-JP and -KR by their escape sequences, or else UTF-8,
    // also when a few of its sequences are damaged (they are replaced); other NUL bytes are padding
    // and left out. Then the legacy encodings LegacyEncodingDetector is sure of; the others are
    // left to the statistical chooser. A text holding NUL characters is never a reading.
    static std::optional<Detected> decodeDetecting(const QByteArray &bytes);
};
