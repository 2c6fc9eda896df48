#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace platform::imaging {

// Writes an image file a strip of rows at a time, top row first, so that no more than one strip
// of a large image need be in memory. TIFF (8-bit RGBA, premultiplied alpha, uncompressed) and
// JPEG (baseline, the alpha dropped) are written so, with the same pixels and settings as Qt's
// writers give them for a premultiplied ARGB32 bitmap. A file that is not finished, whatever
// the reason, is removed: it is either whole or absent.
class StripFileWriter {
public:
    // Whether the format ("tif", "tiff", "jpg" or "jpeg"; the file name's suffix when empty) has
    // a strip writer.
    static bool supports(const QString &path, const QByteArray &format = {});
    // The QImage format a writer of the path and format takes its strips in; Format_Invalid
    // where the format has no strip writer.
    static QImage::Format stripFormatFor(const QString &path, const QByteArray &format = {});
    // A writer of an image of the size to the path; null, with a warning, when the file cannot
    // be created or the format has no strip writer. A JPEG file carries `exifSegment` (as
    // ImageMetadata::exifSegment makes it) when one is given; other formats take none.
    static std::unique_ptr<StripFileWriter> create(const QString &path, const QByteArray &format, const QSize &size,
                                                   const QByteArray &exifSegment = {});

    virtual ~StripFileWriter();
    StripFileWriter(const StripFileWriter &) = delete;
    StripFileWriter &operator=(const StripFileWriter &) = delete;

    // The QImage format the strips come in.
    virtual QImage::Format stripFormat() const = 0;
    // The next rows of the image, as wide as the image. False, with a warning, when writing fails.
    bool write(const QImage &strip);
    // Completes the file once every row has been written. False, with a warning, when it fails.
    bool finish();

protected:
    StripFileWriter(const QString &path, const QSize &size) : m_path(path), m_size(size) {}
    virtual bool writeRow(const uchar *pixels) = 0;
    virtual bool close() = 0;
    const QString &path() const { return m_path; }
    const QSize &size() const { return m_size; }

private:
    QString m_path;
    QSize m_size;
    int m_rowsWritten = 0;
    bool m_failed = false;
    bool m_finished = false;
};

}  // namespace platform::imaging
