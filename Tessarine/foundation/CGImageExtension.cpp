#include "Tessarine/foundation/CGImageExtension.h"

#include "Tessarine/foundation/BlendModePainter.h"
#include "Tessarine/foundation/FileError.h"

#include "platform/appkit/Image.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/HeicEncoder.h"
#include "platform/imaging/ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace Tessarine {

using platform::foundation::Log;
using platform::imaging::HeicEncoder;
using platform::imaging::ImageFile;

namespace {

std::atomic<bool> &heicFlag()
{
    static std::atomic<bool> flag{HeicEncoder::isAvailable()};
    return flag;
}

// 8 bits a component, premultiplied alpha last, in the colour space (sRGB when invalid).
QImage newBitmap(const QSize &size, const QColorSpace &colorSpace)
{
    if (size.isEmpty())
        return {};
    QImage bitmap(size, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return {};
    bitmap.setColorSpace(colorSpace.isValid() ? colorSpace : QColorSpace(QColorSpace::SRgb));
    bitmap.fill(Qt::transparent);
    return bitmap;
}

std::optional<QImage> decodeData(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > ImageFile::maximumPixelCount)
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

QSize fittedSize(double aspect, const QSize &box)
{
    return QSize(int(std::min(aspect * box.height(), double(box.width()))),
                 int(std::min(box.width() / aspect, double(box.height()))));
}

}  // namespace

WriteError::WriteError(Kind kind, QString extension)
    : std::runtime_error(kind == Kind::unknownExtension ? "unknown extension " + extension.toStdString()
                                                         : std::string("could not encode the image")),
      m_kind(kind), m_extension(std::move(extension))
{
}

bool isHeicSupported() { return heicFlag().load(); }
void setHeicSupported(bool supported) { heicFlag().store(supported); }

bool hasTransparency(const QImage &image) { return image.hasAlphaChannel() && image.format() != QImage::Format_Alpha8; }
QSize pixelSize(const QImage &image) { return image.size(); }

std::optional<QImage> linearGradient(const QColorSpace &colorSpace, const QGradientStops &gradient, const QSize &size,
                                     const QPointF &start, const QPointF &end)
{
    QImage bitmap = newBitmap(size, colorSpace);
    if (bitmap.isNull())
        return std::nullopt;
    const double w = size.width();
    const double h = size.height();
    // Lower-left unit coordinates into the bitmap's top-left pixels.
    QLinearGradient fill(QPointF(w * start.x(), h - h * start.y()), QPointF(w * end.x(), h - h * end.y()));
    fill.setStops(gradient);
    fill.setSpread(QGradient::PadSpread);
    QPainter painter(&bitmap);
    // Not extended beyond its ends: only the band between the two normals is painted.
    const QLineF axis(fill.start(), fill.finalStop());
    if (axis.length() > 0) {
        const QPointF normal = QPointF(-axis.dy(), axis.dx()) / axis.length() * (w + h) * 2;
        QPolygonF band({axis.p1() + normal, axis.p2() + normal, axis.p2() - normal, axis.p1() - normal});
        painter.setClipRegion(QRegion(band.toPolygon()));
    }
    painter.fillRect(bitmap.rect(), fill);
    return bitmap;
}

std::optional<QImage> colorsImage(const QColorSpace &colorSpace, const std::vector<QColor> &colors)
{
    QImage bitmap = newBitmap(QSize(1, int(colors.size())), colorSpace);
    if (bitmap.isNull())
        return std::nullopt;
    const int height = bitmap.height();
    for (int i = 0; i < height; ++i)
        bitmap.setPixelColor(0, height - 1 - i, colors[size_t(i)]);
    return bitmap;
}

std::optional<QImage> colorsImage(const QColorSpace &colorSpace, const std::vector<QColor> &start,
                                  const std::vector<QColor> &end)
{
    if (start.size() != end.size())
        return std::nullopt;
    QImage bitmap = newBitmap(QSize(2, int(start.size())), colorSpace);
    if (bitmap.isNull())
        return std::nullopt;
    const int height = bitmap.height();
    for (int i = 0; i < height; ++i) {
        bitmap.setPixelColor(0, height - 1 - i, start[size_t(i)]);
        bitmap.setPixelColor(1, height - 1 - i, end[size_t(i)]);
    }
    return bitmap;
}

std::optional<QImage> imageNamed(const QString &name)
{
    const auto image = platform::appkit::Image::named(name, platform::foundation::Bundle::main());
    if (!image)
        return std::nullopt;
    QImage bitmap = image->cgImage(1.0);
    return bitmap.isNull() ? std::nullopt : std::optional<QImage>(bitmap);
}

std::optional<QImage> imageContentsOf(const QString &path)
{
    const QImage image = ImageFile::decode(path);
    return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

std::optional<QImage> imageFromPngData(const QByteArray &data) { return decodeData(data, "png"); }
std::optional<QImage> imageFromJpgData(const QByteArray &data) { return decodeData(data, "jpeg"); }

QImage fitting(const QImage &image, const QSize &box, const QSize &minimum)
{
    if (image.isNull() || image.height() == 0)
        return image;
    const double aspect = double(image.width()) / image.height();
    QSize size;
    if (image.width() > box.width() || image.height() > box.height())
        size = fittedSize(aspect, box);
    else if (image.width() < minimum.width() && image.height() < minimum.height())
        size = fittedSize(aspect, minimum);
    else
        return image;
    if (size.isEmpty())
        return image;
    QImage scaled(size, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (scaled.isNull())
        return image;
    scaled.setColorSpace(image.colorSpace().isValid() ? image.colorSpace() : QColorSpace(QColorSpace::SRgb));
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(), QSizeF(size)), image);
    return scaled;
}

QImage overlayed(const QImage &image, const std::optional<QImage> &overlay, BlendMode blendMode,
                 OverlayAlignment alignment)
{
    if (!overlay || overlay->isNull())
        return image;
    QImage bitmap(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || bitmap.isNull()) {
        Log::warning(QStringLiteral("Could not create context for overlayed image"));
        return image;
    }
    bitmap.setColorSpace(image.colorSpace());
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, image);
    }
    const double W = image.width();
    const double H = image.height();
    const double w = overlay->width();
    const double h = overlay->height();
    const double r = h > 0 ? w / h : 1.0;
    // Placement in lower-left coordinates.
    QRectF place;
    switch (alignment) {
    case OverlayAlignment::stretch: place = QRectF(0, 0, W, H); break;
    case OverlayAlignment::scaleToFit:
    case OverlayAlignment::scaleToFill: {
        const bool fit = alignment == OverlayAlignment::scaleToFit;
        const double pw = fit ? std::min(r * H, W) : std::max(r * H, W);
        const double ph = fit ? std::min(W / r, H) : std::max(W / r, H);
        place = QRectF((W - pw) / 2, (H - ph) / 2, pw, ph);
        break;
    }
    default: {
        double x = (W - w) / 2;
        double y = (H - h) / 2;
        switch (alignment) {
        case OverlayAlignment::topLeft: x = 0; y = H - h; break;
        case OverlayAlignment::top: y = H - h; break;
        case OverlayAlignment::topRight: x = W - w; y = H - h; break;
        case OverlayAlignment::bottomLeft: x = 0; y = 0; break;
        case OverlayAlignment::bottom: y = 0; break;
        case OverlayAlignment::bottomRight: x = W - w; y = 0; break;
        case OverlayAlignment::left: x = 0; break;
        case OverlayAlignment::right: x = W - w; break;
        default: break;
        }
        place = QRectF(x, y, w, h);
    }
    }
    const QRectF topLeftPlace(place.x(), H - place.y() - place.height(), place.width(), place.height());
    BlendModePainter::draw(bitmap, topLeftPlace, *overlay, blendMode);
    return bitmap;
}

std::optional<QByteArray> heicData(const QImage &image, double compression)
{
    if (!isHeicSupported())
        return std::nullopt;
    return HeicEncoder::encode(image, compression);
}

std::optional<QByteArray> jpegData(const QImage &image, double compression)
{
    return ImageFile::encode(image, ImageFile::Format::Jpeg, {}, compression);
}

std::optional<QByteArray> pngData(const QImage &image) { return ImageFile::encode(image, ImageFile::Format::Png); }

void write(const QImage &image, const QString &path, double compression)
{
    const QString extension = QFileInfo(path).suffix();
    const QString lower = extension.toLower();
    std::optional<QByteArray> data;
    if (lower == QStringLiteral("jpg")) {
        if (!(data = jpegData(image, compression)))
            throw WriteError(WriteError::Kind::failedCreatingJPEGData);
    } else if (lower == QStringLiteral("png")) {
        if (!(data = pngData(image)))
            throw WriteError(WriteError::Kind::failedCreatingPNGData);
    } else if (lower == QStringLiteral("heic")) {
        if (!(data = heicData(image, compression)))
            throw WriteError(WriteError::Kind::failedCreatingHEICData);
    } else {
        throw WriteError(WriteError::Kind::unknownExtension, extension);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size())
        throw FileError(QStringLiteral("Could not write the image"), path, int(file.error()));
}

std::optional<RGBAColor> colorAt(const QImage &image, const QPoint &point)
{
    RGBAColor color;
    color.isPremultiplied = true;
    const int row = image.height() - 1 - point.y();
    if (image.isNull() || !image.rect().contains(point.x(), row))
        return color;
    const QRgb pixel = image.pixelColor(point.x(), row).rgba();
    const QRgb premultiplied = qPremultiply(pixel);
    color.red = quint8(qRed(premultiplied));
    color.green = quint8(qGreen(premultiplied));
    color.blue = quint8(qBlue(premultiplied));
    color.alpha = quint8(qAlpha(premultiplied));
    return color;
}

}  // namespace Tessarine
