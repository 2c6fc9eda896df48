#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace platform::imaging {

// A JPEG file decoded by libjpeg-turbo, row by row, at full size or at one of its reduced scales
// (n/8). Pixels come out as Qt's reader gives them: RGB32 for colour and CMYK files, Grayscale8
// for grey ones. Damaged or oversized files report an error instead of crashing; libjpeg's
// errors never leave this class.
class JpegDecoder {
public:
    // Reads the header. A file cut short (no end marker) or beyond ImageFile::maximumPixelCount
    // is refused here.
    explicit JpegDecoder(const QString &path);
    // The same for a file's contents in memory.
    explicit JpegDecoder(const QByteArray &contents);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder &) = delete;
    JpegDecoder &operator=(const JpegDecoder &) = delete;

    // Whether the file starts as a JPEG does.
    static bool isJpeg(const QByteArray &start);

    // False once anything has failed; errorString() says what.
    bool isValid() const;
    QString errorString() const;

    QSize storedSize() const;
    // Decodes at the smallest scale whose output still covers `wanted` on both sides; an empty
    // size, or one larger than the file, decodes at full size. Only before the first row.
    void setWantedSize(const QSize &wanted);
    // The output size setWantedSize(wanted) gives a file of the stored size.
    static QSize outputSizeFor(const QSize &stored, const QSize &wanted);
    QSize outputSize() const;
    QImage::Format outputFormat() const;

    // Decodes the next rows into the bitmap (outputFormat(), outputSize().width() wide), from
    // its row `firstRow` on, as many as fit and remain. Gives the number of rows written; 0 at
    // the end and on failure.
    int readRows(QImage &bitmap, int firstRow = 0);
    // The rows read so far.
    int nextRow() const;
    // The file's bytes, valid as long as the decoder.
    QByteArrayView contents() const;

private:
    void open();

    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::imaging
