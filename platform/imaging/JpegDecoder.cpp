#include "platform/imaging/JpegDecoder.h"

#include "platform/imaging/ImageFile.h"

#include <QByteArrayView>
#include <QFile>

#include <algorithm>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace platform::imaging {

struct JpegDecoder::State {
    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf escape;
        char message[JMSG_LENGTH_MAX] = {};
    };
    jpeg_decompress_struct info{};
    Errors errors{};
    QFile file;
    QByteArray contents;   // when the file cannot be mapped, or given in memory
    QByteArrayView data;   // the whole file
    bool created = false;
    bool started = false;
    QString error;
    std::vector<JSAMPLE> cmykRow;

    // Runs libjpeg calls; an error inside them jumps back here. The calls must hold nothing with
    // a destructor in their own frames, so that the jump skips no clean-up.
    template <typename Calls>
    bool guarded(Calls calls)
    {
        if (!error.isEmpty())
            return false;
        if (setjmp(errors.escape)) {
            fail(QString::fromLocal8Bit(errors.message));
            return false;
        }
        calls();
        return true;
    }

    void fail(const QString &reason)
    {
        if (error.isEmpty())
            error = reason.isEmpty() ? QStringLiteral("not a readable JPEG file") : reason;
    }

    bool isCmyk() const { return info.out_color_space == JCS_CMYK; }
};

bool JpegDecoder::isJpeg(const QByteArray &start)
{
    // The start-of-image marker, as Qt's reader takes it.
    return start.startsWith("\xFF\xD8");
}

JpegDecoder::JpegDecoder(const QString &path) : m_state(std::make_unique<State>())
{
    State &state = *m_state;
    state.file.setFileName(path);
    if (!state.file.open(QIODevice::ReadOnly)) {
        state.fail(state.file.errorString());
        return;
    }
    const qint64 length = state.file.size();
    const uchar *mapped = length > 0 ? state.file.map(0, length) : nullptr;
    if (mapped)
        state.data = QByteArrayView(mapped, qsizetype(length));
    else
        state.contents = state.file.readAll(), state.data = state.contents;
    open();
}

JpegDecoder::JpegDecoder(const QByteArray &contents) : m_state(std::make_unique<State>())
{
    m_state->contents = contents;
    m_state->data = m_state->contents;
    open();
}

QByteArrayView JpegDecoder::contents() const
{
    return m_state->data;
}

void JpegDecoder::open()
{
    State &state = *m_state;
    const auto *data = reinterpret_cast<const uchar *>(state.data.data());
    const auto size = static_cast<unsigned long>(state.data.size());
    if (size == 0) {
        state.fail(QStringLiteral("the file is empty"));
        return;
    }
    // libjpeg fills a file cut short with grey and reports success; a whole JPEG ends in its EOI
    // marker, which cannot occur inside the compressed data.
    const unsigned long tail = std::min<unsigned long>(size, 4096);
    if (!QByteArrayView(data + (size - tail), qsizetype(tail)).contains(QByteArrayView("\xFF\xD9", 2))) {
        state.fail(QStringLiteral("the file is cut short"));
        return;
    }
    state.info.err = jpeg_std_error(&state.errors.manager);
    state.errors.manager.error_exit = [](j_common_ptr info) {
        auto *errors = reinterpret_cast<State::Errors *>(info->err);
        (*info->err->format_message)(info, errors->message);
        std::longjmp(errors->escape, 1);
    };
    // Corrupt data inside a scan is only a warning to libjpeg, as to Qt's reader; the cut-off
    // check above stands for its common case.
    state.errors.manager.output_message = [](j_common_ptr) {};
    state.guarded([&state, data, size] {
        jpeg_create_decompress(&state.info);
        state.created = true;
        jpeg_mem_src(&state.info, data, size);
        jpeg_read_header(&state.info, TRUE);
    });
    if (!isValid())
        return;
    const qint64 width = state.info.image_width, height = state.info.image_height;
    if (width <= 0 || height <= 0 || width * height > ImageFile::maximumPixelCount) {
        state.fail(QStringLiteral("%1 by %2 pixels is more than allowed").arg(width).arg(height));
        return;
    }
    switch (state.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        state.info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        state.info.out_color_space = JCS_CMYK;
        break;
    default:
        // The bytes of RGB32 in memory.
        state.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        break;
    }
    state.guarded([&state] { jpeg_calc_output_dimensions(&state.info); });
}

JpegDecoder::~JpegDecoder()
{
    if (m_state->created)
        jpeg_destroy_decompress(&m_state->info);
}

bool JpegDecoder::isValid() const
{
    return m_state->error.isEmpty();
}

QString JpegDecoder::errorString() const
{
    return m_state->error;
}

QSize JpegDecoder::storedSize() const
{
    return isValid() ? QSize(int(m_state->info.image_width), int(m_state->info.image_height)) : QSize();
}

namespace {

// libjpeg-turbo decodes at n/8 for n from 1 to 8: the smallest n whose output, the stored size
// times n/8 rounded up, still covers `wanted` on both sides; 8 for an empty wanted size.
int eighthsCovering(qint64 width, qint64 height, const QSize &wanted)
{
    const auto covers = [&](int eighths) {
        const auto scaled = [eighths](qint64 side) { return (side * eighths + 7) / 8; };
        return scaled(width) >= wanted.width() && scaled(height) >= wanted.height();
    };
    int eighths = 8;
    if (!wanted.isEmpty()) {
        while (eighths > 1 && covers(eighths - 1))
            --eighths;
    }
    return eighths;
}

}  // namespace

void JpegDecoder::setWantedSize(const QSize &wanted)
{
    State &state = *m_state;
    if (!isValid() || state.started)
        return;
    state.info.scale_num = unsigned(eighthsCovering(state.info.image_width, state.info.image_height, wanted));
    state.info.scale_denom = 8;
    state.guarded([&state] { jpeg_calc_output_dimensions(&state.info); });
}

QSize JpegDecoder::outputSizeFor(const QSize &stored, const QSize &wanted)
{
    const int eighths = eighthsCovering(stored.width(), stored.height(), wanted);
    return QSize(int((qint64(stored.width()) * eighths + 7) / 8), int((qint64(stored.height()) * eighths + 7) / 8));
}

QSize JpegDecoder::outputSize() const
{
    return isValid() ? QSize(int(m_state->info.output_width), int(m_state->info.output_height)) : QSize();
}

QImage::Format JpegDecoder::outputFormat() const
{
    return m_state->info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

int JpegDecoder::nextRow() const
{
    return int(m_state->info.output_scanline);
}

int JpegDecoder::readRows(QImage &bitmap, int firstRow)
{
    State &state = *m_state;
    if (!isValid())
        return 0;
    if (bitmap.format() != outputFormat() || bitmap.width() != outputSize().width() || firstRow < 0
        || firstRow > bitmap.height()) {
        state.fail(QStringLiteral("the bitmap does not fit the decoded rows"));
        return 0;
    }
    if (!state.started) {
        if (!state.guarded([&state] { jpeg_start_decompress(&state.info); }))
            return 0;
        state.started = true;
        if (state.isCmyk())
            state.cmykRow.resize(size_t(state.info.output_width) * 4);
    }
    const int wanted = std::min(bitmap.height() - firstRow, int(state.info.output_height - state.info.output_scanline));
    int done = 0;
    const bool read = state.guarded([&state, &bitmap, &done, firstRow, wanted] {
        while (done < wanted) {
            uchar *target = bitmap.scanLine(firstRow + done);
            JSAMPROW row = state.isCmyk() ? state.cmykRow.data() : target;
            if (jpeg_read_scanlines(&state.info, &row, 1) != 1)
                break;
            if (state.isCmyk()) {
                // Stored inverted, as Adobe writes CMYK and as Qt's reader takes it.
                auto *out = reinterpret_cast<QRgb *>(target);
                const JSAMPLE *in = state.cmykRow.data();
                for (JDIMENSION column = 0; column < state.info.output_width; ++column, in += 4) {
                    const int k = in[3];
                    out[column] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
                }
            }
            ++done;
        }
    });
    return read ? done : 0;
}

}  // namespace platform::imaging
