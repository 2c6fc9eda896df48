/*
 * Moves whole text files between disk and QString, leaving the conversion to
 * TextEncodingConverter. Both readers get their bytes from the same size-limited routine and
 * differ in whether the caller names the encoding or has it detected. Failures come back as an
 * empty optional or false, with the details in an error object the caller may leave out.
 */
#include "library/subtitles/TextFile.h"

#include "library/subtitles/TextEncodingConverter.h"
#include "platform/foundation/RegularFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

void report(std::optional<TextFileError> *error, TextFileError value)
{
    // Success does not touch the caller's error, so the return value is what tells the outcome.
    if (error)
        *error = std::move(value);
}

}  // namespace

std::optional<QByteArray> TextFile::readBytes(const QString &path, std::optional<TextFileError> *error)
{
    QString reason;
    std::optional<QByteArray> bytes = platform::foundation::RegularFile::read(path, maximumSize, &reason);
    if (!bytes) {
        // The read has already failed; this look at the path only picks the code. A path that
        // exists but cannot be read, such as a directory, gives readUnknown.
        const int code = QFileInfo::exists(path) ? TextFileError::readUnknown : TextFileError::readNoSuchFile;
        report(error, {code, path, 0, reason});
    }
    return bytes;
}

std::optional<QString> TextFile::read(const QString &path, quint64 encoding, std::optional<TextFileError> *error)
{
    // On failure readBytes has already filled in the error, so it is not reported again.
    const std::optional<QByteArray> bytes = readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    std::optional<QString> text = TextEncodingConverter::decode(*bytes, encoding);
    // Text files hold no NUL characters: a text that has them was read in the wrong encoding.
    if (text && text->contains(QChar(0)))
        text.reset();
    if (!text)
        report(error, {TextFileError::readInapplicableStringEncoding, path, encoding, {}});
    return text;
}

std::optional<QString> TextFile::readDetecting(const QString &path, quint64 *usedEncoding,
                                               std::optional<TextFileError> *error)
{
    const std::optional<QByteArray> bytes = readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    std::optional<TextEncodingConverter::Detected> detected = TextEncodingConverter::decodeDetecting(*bytes);
    if (!detected) {
        report(error, {TextFileError::readUnknown, path, 0, QStringLiteral("unknown text encoding")});
        return std::nullopt;
    }
    // Set on success only; after a failure the caller's variable keeps its old value.
    if (usedEncoding)
        *usedEncoding = detected->encoding;
    return std::move(detected->text);
}

bool TextFile::write(const QString &path, const QString &text, quint64 encoding, std::optional<TextFileError> *error)
{
    // Encoding comes before the file is opened, so a character the encoding lacks leaves the
    // existing file alone.
    const std::optional<QByteArray> bytes = TextEncodingConverter::encode(text, encoding);
    if (!bytes) {
        report(error, {TextFileError::writeInapplicableStringEncoding, path, encoding, {}});
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the target in commit. The conditions run
    // left to right, so a short write never reaches commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        report(error, {TextFileError::writeUnknown, path, encoding, file.errorString()});
        return false;
    }
    return true;
}
