#pragma once

// Bitmap services over QImage: images made from gradients and colour lists, loading, scaling
// into a box, overlaying with a blend mode and an alignment, encoding to JPEG, PNG and HEIC,
// writing by file extension and reading one pixel. Pixel coordinates have their origin at the
// lower left, as in the framework's drawing. Makers and loaders give none on failure; only
// write() throws.

#include "Tessarine/foundation/PathsAndBlendModes.h"

#include <QByteArray>
#include <QColor>
#include <QColorSpace>
#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace Tessarine {

enum class OverlayAlignment {
    stretch, scaleToFill, scaleToFit, topLeft, top, topRight, bottomLeft, bottom, bottomRight, left, center, right
};

// Why write() wrote nothing; the extension is kept as the file name spells it.
class WriteError : public std::runtime_error {
public:
    enum class Kind { unknownExtension, failedCreatingJPEGData, failedCreatingPNGData, failedCreatingHEICData };
    WriteError(Kind kind, QString extension = QString());
    Kind kind() const { return m_kind; }
    QString extension() const { return m_extension; }

private:
    Kind m_kind;
    QString m_extension;
};

struct RGBAColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 0;
    bool isPremultiplied = false;
    bool operator==(const RGBAColor &) const = default;
};

// Whether heicData() can encode: at first whether libheif has an HEVC encoder. Settable, for
// callers that must not write HEIC.
bool isHeicSupported();
void setHeicSupported(bool supported);

bool hasTransparency(const QImage &image);
QSize pixelSize(const QImage &image);

// Gradient from (width × start.x, height × start.y) to (width × end.x, height × end.y), lower
// left origin, not extended beyond its ends. An invalid colour space means sRGB.
std::optional<QImage> linearGradient(const QColorSpace &colorSpace, const QGradientStops &gradient, const QSize &size,
                                     const QPointF &start, const QPointF &end);
// One pixel wide; row i counted from the bottom holds colour i.
std::optional<QImage> colorsImage(const QColorSpace &colorSpace, const std::vector<QColor> &colors);
// Two pixels wide: the start colours in column 0, the end colours in column 1; none when the
// lists differ in length.
std::optional<QImage> colorsImage(const QColorSpace &colorSpace, const std::vector<QColor> &start,
                                  const std::vector<QColor> &end);

// The main bundle's image of that name as a bitmap.
std::optional<QImage> imageNamed(const QString &name);
std::optional<QImage> imageContentsOf(const QString &path);
std::optional<QImage> imageFromPngData(const QByteArray &data);
std::optional<QImage> imageFromJpgData(const QByteArray &data);

// Scaled down into the box when larger than it, or up to the minimum when smaller than it in
// both directions; otherwise the image itself.
QImage fitting(const QImage &image, const QSize &box, const QSize &minimum);
// A copy of the image with the overlay drawn over it by the blend mode at the alignment's place.
QImage overlayed(const QImage &image, const std::optional<QImage> &overlay, BlendMode blendMode,
                 OverlayAlignment alignment);

std::optional<QByteArray> heicData(const QImage &image, double compression);
std::optional<QByteArray> jpegData(const QImage &image, double compression);
std::optional<QByteArray> pngData(const QImage &image);
// Chooses the encoder by the path's extension: "jpg", "png" or "heic" in any case.
void write(const QImage &image, const QString &path, double compression);

// The pixel at the point (lower left origin) as premultiplied bytes; a point outside the image
// reads as transparent zeros.
std::optional<RGBAColor> colorAt(const QImage &image, const QPoint &point);

}  // namespace Tessarine
