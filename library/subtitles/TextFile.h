#pragma once

#include "library/subtitles/TextFileError.h"

#include <QString>

#include <optional>

// Whole text files read and written in a string encoding. A write replaces the file atomically:
// the old content stays whole when the write fails.
class TextFile {
public:
    // The largest file read: subtitles, chapter texts and encoding descriptions of tutorials are
    // a few hundred kilobytes at most. Only regular files are read (see RegularFile).
    static constexpr qint64 maximumSize = 4 * 1024 * 1024;

    static std::optional<QByteArray> readBytes(const QString &path, std::optional<TextFileError> *error = nullptr);
    // Fails also for a text that decodes into NUL characters: it was read in the wrong encoding.
    static std::optional<QString> read(const QString &path, quint64 encoding, std::optional<TextFileError> *error = nullptr);
    // Reads with the encoding detection of TextEncodingConverter and tells which encoding it used.
    static std::optional<QString> readDetecting(const QString &path, quint64 *usedEncoding,
                                                std::optional<TextFileError> *error = nullptr);
    static bool write(const QString &path, const QString &text, quint64 encoding,
                      std::optional<TextFileError> *error = nullptr);
};
