#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace platform::foundation {
class Bundle;
}

namespace platform::appkit {

// Parts of an image that keep their size when it is stretched, in points.
struct CapInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const CapInsets &) const = default;
};

// One way of showing an image: a bitmap with its scale (pixels per point), or one PDF page.
struct ImageRepresentation {
    QImage bitmap;
    double scale = 1.0;
    QByteArray pdfData;

    bool isPdf() const { return !pdfData.isEmpty(); }
    bool isBitmap() const { return !isPdf() && !bitmap.isNull(); }
    bool hasAlpha() const { return isPdf() || bitmap.hasAlphaChannel(); }
    QSize pixelSize() const { return bitmap.size(); }
};

// The one image object of the view layer: a size in points and the representations that show
// it (bitmaps at several scales, or a PDF page drawn at any scale), with a template flag and cap
// insets for stretching. An image without representations is empty and draws nothing.
class Image {
public:
    // The table beside a bundle's images that gives their template flag and cap insets:
    // { name: { "template": bool, "capInsets": [top, left, bottom, right] } }.
    static QString imageTableName() { return QStringLiteral("ImageTable.plist"); }

    Image() = default;
    explicit Image(const QSizeF &size) : m_size(size) {}
    // A bitmap shown at `scale` pixels per point.
    static Image fromBitmap(const QImage &bitmap, double scale = 1.0);
    // A PDF document's first page; none when it is no readable PDF.
    static std::optional<Image> fromPdfData(const QByteArray &data);
    // A PNG, TIFF, JPEG, HEIC or PDF file; a file name ending in "@2x" is taken at scale 2. None
    // when the file is unreadable, damaged or too large.
    static std::optional<Image> fromFile(const QString &path);
    // The bundle's image of that name: "<name>.png", "<name>.tiff" or "<name>.pdf" with its
    // "<name>@2x" variant as a second representation, and the template flag and cap insets from
    // the bundle's image table. None when the bundle has no such image.
    static std::optional<Image> named(const QString &name, const platform::foundation::Bundle &bundle);

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size) { m_size = size; }
    bool isEmpty() const { return m_representations.empty() || m_size.isEmpty(); }

    const std::vector<ImageRepresentation> &representations() const { return m_representations; }
    void addRepresentation(ImageRepresentation representation);

    // The representation that shows the rectangle (points) best at that many pixels per point:
    // a PDF page, else the smallest bitmap with enough pixels, else the largest one.
    const ImageRepresentation *bestRepresentation(const QRectF &rect, double pixelRatio = 1.0) const;
    // The image as one bitmap at that many pixels per point: the best bitmap as it is, or the
    // PDF page rendered; a null image when the image is empty.
    QImage cgImage(double pixelRatio = 1.0) const;

    bool isTemplate() const { return m_template; }
    void setTemplate(bool isTemplate) { m_template = isTemplate; }
    CapInsets capInsets() const { return m_capInsets; }
    void setCapInsets(const CapInsets &insets) { m_capInsets = insets; }

private:
    QSizeF m_size;
    std::vector<ImageRepresentation> m_representations;
    bool m_template = false;
    CapInsets m_capInsets;
};

}  // namespace platform::appkit
