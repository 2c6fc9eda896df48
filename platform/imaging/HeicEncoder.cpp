#include "platform/imaging/HeicEncoder.h"

#include "platform/foundation/Log.h"

#include "platform/imaging/HeifLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform::imaging {

using platform::foundation::Log;

namespace {

heif_error appendToByteArray(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

std::optional<QByteArray> failed(const heif_error &error)
{
    Log::warning(QStringLiteral("Could not encode the image as HEIC: %1").arg(QString::fromUtf8(error.message)));
    return std::nullopt;
}

}  // namespace

bool HeicEncoder::isAvailable()
{
    const HeifLibrary *heif = HeifLibrary::get();
    return heif && heif->heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

std::optional<QByteArray> HeicEncoder::encode(const QImage &bitmap, double quality)
{
    if (bitmap.isNull()) {
        Log::warning(QStringLiteral("Could not encode an empty image as HEIC"));
        return std::nullopt;
    }
    const HeifLibrary *heif = HeifLibrary::get();
    if (!heif) {
        Log::warning(QStringLiteral("Could not encode the image as HEIC: no HEIF library"));
        return std::nullopt;
    }
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif->heif_context_alloc(), heif->heif_context_free);
    heif_encoder *rawEncoder = nullptr;
    heif_error error = heif->heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder);
    if (error.code != heif_error_Ok)
        return failed(error);
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, heif->heif_encoder_release);
    heif->heif_encoder_set_lossy_quality(rawEncoder, int(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0)));

    const bool alpha = bitmap.hasAlphaChannel();
    const QImage source = bitmap.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image *rawImage = nullptr;
    error = heif->heif_image_create(source.width(), source.height(), heif_colorspace_RGB,
                                    alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage);
    if (error.code != heif_error_Ok)
        return failed(error);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif->heif_image_release);
    error = heif->heif_image_add_plane(rawImage, heif_channel_interleaved, source.width(), source.height(), 8);
    if (error.code != heif_error_Ok)
        return failed(error);
    int stride = 0;
    uint8_t *plane = heif->heif_image_get_plane(rawImage, heif_channel_interleaved, &stride);
    const size_t rowBytes = size_t(source.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(plane + size_t(y) * size_t(stride), source.constScanLine(y), rowBytes);

    error = heif->heif_context_encode_image(context.get(), rawImage, rawEncoder, nullptr, nullptr);
    if (error.code != heif_error_Ok)
        return failed(error);
    QByteArray data;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = appendToByteArray;
    error = heif->heif_context_write(context.get(), &writer, &data);
    if (error.code != heif_error_Ok)
        return failed(error);
    return data;
}

}  // namespace platform::imaging
