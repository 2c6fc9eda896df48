#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace platform::imaging {

// A JPEG decoded on a thread of its own in bands of rows, handed over in order through a short
// queue: the consumer (the GL thread uploading them) holds one band, the queue a few more, and
// the decoder waits while the queue is full, so no whole bitmap is ever in memory. Rows are the
// stored ones, EXIF orientation not applied, as RGB32 whatever the file's colours.
class JpegBandStream {
public:
    struct Band {
        QImage rows;
        int top = 0;   // the first row's index in the whole image
    };

    static constexpr int defaultBandRows = 256;
    static constexpr int defaultQueuedBands = 3;

    // Reads the header here and starts decoding at once, at the smallest libjpeg scale covering
    // `wantedAtLeast` (see JpegDecoder::setWantedSize).
    explicit JpegBandStream(const QString &path, const QSize &wantedAtLeast = {}, int bandRows = defaultBandRows,
                            int queuedBands = defaultQueuedBands);
    // Stops the decoder and waits for its thread.
    ~JpegBandStream();
    JpegBandStream(const JpegBandStream &) = delete;
    JpegBandStream &operator=(const JpegBandStream &) = delete;

    // The decoded image's size; invalid when the file could not be opened as a JPEG.
    QSize size() const;
    // The next band, waiting for it; none once all have been handed over or decoding failed.
    std::optional<Band> next();
    // Whether decoding failed (at once or midway); errorString() says why.
    bool failed() const;
    QString errorString() const;

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};

}  // namespace platform::imaging
