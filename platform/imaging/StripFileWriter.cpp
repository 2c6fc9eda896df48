/*
 * Writes TIFF and JPEG files row by row behind one interface. create() picks the writer and opens
 * the file, write() checks each strip and hands its rows to writeRow(), and finish() has close()
 * complete the file once the row count matches. A failure in write() or finish() is final: later
 * calls answer false. The derived destructors release the file handle before the base destructor
 * removes a file that was not finished.
 */
#include "platform/imaging/StripFileWriter.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <tiffio.h>

using platform::foundation::Log;

namespace platform::imaging {

namespace {

enum class StripKind { None, Tiff, Jpeg };

StripKind kindOf(const QString &path, const QByteArray &format)
{
    // A given format wins over the suffix: "a.png" with format "JPG" is a JPEG. Both are compared
    // in lower case.
    const QByteArray name = format.isEmpty() ? QFileInfo(path).suffix().toLower().toLatin1() : format.toLower();
    if (name == "tif" || name == "tiff")
        return StripKind::Tiff;
    if (name == "jpg" || name == "jpeg")
        return StripKind::Jpeg;
    return StripKind::None;
}

// Shared by stripFormatFor() and the writers' stripFormat(), so strips prepared before a writer
// exists match what write() demands.
constexpr QImage::Format tiffStrips = QImage::Format_RGBA8888_Premultiplied;
constexpr QImage::Format jpegStrips = QImage::Format_ARGB32_Premultiplied;

// Premultiplied RGBA, uncompressed, with associated alpha: what Qt's TIFF writer makes of a
// premultiplied bitmap.
class TiffWriter final : public StripFileWriter {
public:
    // Takes over the open handle. The tags describe the layout of the rows, so they are set before
    // the first scanline goes out. At a width of 1000 a strip holds 1048576 / 4000 = 262 rows.
    TiffWriter(const QString &path, const QSize &size, TIFF *file) : StripFileWriter(path, size), m_file(file)
    {
        const uint16_t extraSamples[] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(m_file, TIFFTAG_IMAGEWIDTH, uint32_t(size.width()));
        TIFFSetField(m_file, TIFFTAG_IMAGELENGTH, uint32_t(size.height()));
        TIFFSetField(m_file, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(m_file, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(m_file, TIFFTAG_EXTRASAMPLES, 1, extraSamples);
        TIFFSetField(m_file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(m_file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(m_file, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(m_file, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // Strips of about a megabyte: few enough for a short strip table, small enough to read in part.
        TIFFSetField(m_file, TIFFTAG_ROWSPERSTRIP, uint32_t(std::max(1, (1 << 20) / (4 * size.width()))));
    }
    // Closes the handle of an abandoned file before the base destructor removes it; after finish()
    // the handle is already null and this does nothing.
    ~TiffWriter() override { close(); }

    QImage::Format stripFormat() const override { return tiffStrips; }

protected:
    bool writeRow(const uchar *pixels) override
    {
        return TIFFWriteScanline(m_file, const_cast<uchar *>(pixels), uint32_t(m_row++), 0) == 1;
    }
    bool close() override
    {
        if (!m_file)
            return true;
        // TIFFClose() reports no result, so the flush before it is what tells whether the data was
        // written.
        const bool flushed = TIFFFlush(m_file) == 1;
        TIFFClose(m_file);
        m_file = nullptr;
        return flushed;
    }

private:
    TIFF *m_file;
    int m_row = 0;
};

// Baseline JPEG at Qt's default quality, the premultiplied colour of each pixel taken as it is
// (so translucent pixels come out over black), as Qt writes it.
class JpegWriter final : public StripFileWriter {
public:
    // The error handlers and the jump target are in place before the first libjpeg call that can
    // fail. A constructor cannot answer failure, so an error here leaves m_broken set and the
    // first writeRow() answers false.
    JpegWriter(const QString &path, const QSize &size, FILE *file, const QByteArray &exifSegment)
        : StripFileWriter(path, size), m_file(file)
    {
        m_compress.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = [](j_common_ptr compress) {
            // The cast holds because manager is the first member of Errors.
            auto *errors = reinterpret_cast<Errors *>(compress->err);
            (*compress->err->format_message)(compress, errors->message);
            // error_exit must not return to libjpeg, and its default ends the program; the jump
            // lands in the setjmp of the method now running.
            std::longjmp(errors->escape, 1);
        };
        m_errors.manager.output_message = [](j_common_ptr) {};
        if (setjmp(m_errors.escape)) {
            fail();
            return;
        }
        jpeg_create_compress(&m_compress);
        // Tells the destructor that there is a compressor to destroy.
        m_created = true;
        jpeg_stdio_dest(&m_compress, m_file);
        m_compress.image_width = JDIMENSION(size.width());
        m_compress.image_height = JDIMENSION(size.height());
        m_compress.input_components = 4;
        // Blue, green, red and a fourth byte that is ignored: ARGB32 in memory.
        m_compress.in_color_space = JCS_EXT_BGRX;
        // The defaults depend on the input colour space, so that is set first; the quality comes
        // after, since the defaults would overwrite it. Markers may only go between the start and
        // the first scanline.
        jpeg_set_defaults(&m_compress);
        jpeg_set_quality(&m_compress, 75, TRUE);
        jpeg_start_compress(&m_compress, TRUE);
        // The metadata goes in with the picture, so that the file is written once.
        if (!exifSegment.isEmpty())
            jpeg_write_marker(&m_compress, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exifSegment.constData()),
                              unsigned(exifSegment.size()));
    }
    ~JpegWriter() override
    {
        if (m_created)
            jpeg_destroy_compress(&m_compress);
        if (m_file)
            std::fclose(m_file);
    }

    QImage::Format stripFormat() const override { return jpegStrips; }

protected:
    bool writeRow(const uchar *pixels) override
    {
        if (m_broken)
            return false;
        // Each method that calls libjpeg sets the target anew, as one set in a method that has
        // returned is no longer valid.
        if (setjmp(m_errors.escape))
            return fail();
        JSAMPROW row = const_cast<JSAMPROW>(pixels);
        return jpeg_write_scanlines(&m_compress, &row, 1) == 1;
    }
    bool close() override
    {
        if (m_broken)
            return false;
        if (setjmp(m_errors.escape))
            return fail();
        jpeg_finish_compress(&m_compress);
        // Buffered data may fail to reach the disk only now, so the flush, the stream's error flag
        // and the close all count.
        const bool written = std::fflush(m_file) == 0 && !std::ferror(m_file);
        const bool closed = std::fclose(m_file) == 0;
        // The stream is gone even when fclose() fails, so the destructor must not close it again.
        m_file = nullptr;
        return written && closed;
    }

private:
    // Called after a jump, when error_exit has filled in the message. Answers false so that
    // callers can return it directly.
    bool fail()
    {
        m_broken = true;
        Log::warning(QStringLiteral("could not write %1: %2").arg(path(), QString::fromLocal8Bit(m_errors.message)));
        return false;
    }

    struct Errors {
        // Has to stay first: error_exit gets back to Errors from a pointer to it.
        jpeg_error_mgr manager;
        std::jmp_buf escape;
        char message[JMSG_LENGTH_MAX] = {};
    };
    jpeg_compress_struct m_compress{};
    Errors m_errors{};
    FILE *m_file;
    bool m_created = false;
    bool m_broken = false;
};

}  // namespace

bool StripFileWriter::supports(const QString &path, const QByteArray &format)
{
    return kindOf(path, format) != StripKind::None;
}

QImage::Format StripFileWriter::stripFormatFor(const QString &path, const QByteArray &format)
{
    switch (kindOf(path, format)) {
    case StripKind::Tiff:
        return tiffStrips;
    case StripKind::Jpeg:
        return jpegStrips;
    case StripKind::None:
        break;
    }
    return QImage::Format_Invalid;
}

// Opening empties a file already at the path, so after an unfinished write the old contents are
// gone too. A format without a writer returns before any file is touched.
std::unique_ptr<StripFileWriter> StripFileWriter::create(const QString &path, const QByteArray &format,
                                                         const QSize &size, const QByteArray &exifSegment)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kindOf(path, format)) {
    case StripKind::Tiff:
        if (TIFF *file = TIFFOpen(name.constData(), "w"))
            return std::make_unique<TiffWriter>(path, size, file);
        break;
    case StripKind::Jpeg:
        if (FILE *file = std::fopen(name.constData(), "wb"))
            return std::make_unique<JpegWriter>(path, size, file, exifSegment);
        break;
    case StripKind::None:
        Log::warning(QStringLiteral("could not write %1: no strip writer for its format").arg(path));
        return nullptr;
    }
    Log::warning(QStringLiteral("could not create %1").arg(path));
    return nullptr;
}

StripFileWriter::~StripFileWriter()
{
    // The derived destructor has run by now, so the file is closed when it is removed.
    if (!m_finished)
        QFile::remove(m_path);
}

bool StripFileWriter::write(const QImage &strip)
{
    // The whole strip is checked before any row is written: with 96 of 100 rows done, a strip of 8
    // is refused entirely. The warning is given only for the first failure.
    if (m_failed || strip.format() != stripFormat() || strip.width() != m_size.width()
        || m_rowsWritten + strip.height() > m_size.height()) {
        if (!m_failed)
            Log::warning(QStringLiteral("could not write %1: a strip does not fit the image").arg(m_path));
        m_failed = true;
        return false;
    }
    for (int row = 0; row < strip.height(); ++row) {
        if (!writeRow(strip.constScanLine(row))) {
            Log::warning(QStringLiteral("could not write %1").arg(m_path));
            m_failed = true;
            return false;
        }
    }
    m_rowsWritten += strip.height();
    return true;
}

bool StripFileWriter::finish()
{
    // A second call after success answers false, yet the file stays, since the destructor looks
    // only at m_finished.
    if (m_failed || m_finished || m_rowsWritten != m_size.height()) {
        if (!m_failed)
            Log::warning(QStringLiteral("could not write %1: rows are missing").arg(m_path));
        m_failed = true;
        return false;
    }
    if (!close()) {
        Log::warning(QStringLiteral("could not write %1").arg(m_path));
        m_failed = true;
        return false;
    }
    // Set only after close() succeeds; from here on the destructor keeps the file.
    m_finished = true;
    return true;
}

}  // namespace platform::imaging
