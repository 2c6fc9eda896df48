#include "platform/appkit/Image.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/imaging/ImageFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>

#include <cmath>

namespace platform::appkit {

using platform::foundation::Bundle;
using platform::foundation::PropertyList;
using platform::imaging::ImageFile;

namespace {

double scaleOfName(const QString &baseName)
{
    return baseName.endsWith(QStringLiteral("@2x")) ? 2.0 : baseName.endsWith(QStringLiteral("@3x")) ? 3.0 : 1.0;
}

// The PDF document of the data, read from a buffer that must outlive it; false when it has no page.
bool loadPdf(QPdfDocument &document, QBuffer &buffer, const QByteArray &data)
{
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready && document.pageCount() >= 1;
}

QImage renderPdf(const QByteArray &data, const QSize &pixelSize)
{
    QBuffer buffer;
    QPdfDocument document;
    if (!loadPdf(document, buffer, data))
        return {};
    return document.render(0, pixelSize).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::optional<QSizeF> pdfPageSize(const QByteArray &data)
{
    QBuffer buffer;
    QPdfDocument document;
    if (!loadPdf(document, buffer, data))
        return std::nullopt;
    return document.pagePointSize(0);
}

// The row of the bundle's image table for the name. Each table is read once and kept while its
// file stays unchanged, so that controls loading several images do not parse it again each time.
QVariantMap tableRow(const Bundle &bundle, const QString &name)
{
    const auto path = bundle.pathForResource(QFileInfo(Image::imageTableName()).completeBaseName(),
                                             QStringLiteral("plist"));
    if (!path)
        return {};
    static QMutex mutex;
    static QHash<QString, std::pair<QDateTime, QVariantMap>> tables;
    const QDateTime modified = QFileInfo(*path).lastModified();
    QMutexLocker locker(&mutex);
    auto found = tables.find(*path);
    if (found == tables.end() || found->first != modified) {
        const auto table = PropertyList::readFile(*path);
        found = tables.insert(*path, {modified, table ? table->toMap() : QVariantMap()});
    }
    return found->second.value(name).toMap();
}

}  // namespace

Image Image::fromBitmap(const QImage &bitmap, double scale)
{
    if (bitmap.isNull() || scale <= 0)
        return Image();
    Image image(QSizeF(bitmap.width() / scale, bitmap.height() / scale));
    image.addRepresentation({bitmap, scale, {}});
    return image;
}

std::optional<Image> Image::fromPdfData(const QByteArray &data)
{
    const auto size = pdfPageSize(data);
    if (!size || size->isEmpty())
        return std::nullopt;
    Image image(*size);
    image.addRepresentation({QImage(), 1.0, data});
    return image;
}

std::optional<Image> Image::fromFile(const QString &path)
{
    if (ImageFile::isPdf(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return fromPdfData(file.readAll());
    }
    const QImage bitmap = ImageFile::decode(path);
    if (bitmap.isNull())
        return std::nullopt;
    return fromBitmap(bitmap, scaleOfName(QFileInfo(path).completeBaseName()));
}

std::optional<Image> Image::named(const QString &name, const Bundle &bundle)
{
    if (name.isEmpty())
        return std::nullopt;
    std::optional<Image> found;
    for (const QString &extension : {QStringLiteral("png"), QStringLiteral("tiff"), QStringLiteral("pdf")}) {
        if (const auto path = bundle.pathForResource(name, extension)) {
            found = fromFile(*path);
            if (found) {
                if (const auto retina = bundle.pathForResource(name + QStringLiteral("@2x"), extension)) {
                    if (const auto second = fromFile(*retina); second && !second->isEmpty())
                        found->addRepresentation(second->representations().front());
                }
                break;
            }
        }
    }
    if (!found) {
        // Only the double-size file is there: it still shows the image at its point size.
        for (const QString &extension : {QStringLiteral("png"), QStringLiteral("tiff")}) {
            if (const auto path = bundle.pathForResource(name + QStringLiteral("@2x"), extension)) {
                if ((found = fromFile(*path)))
                    break;
            }
        }
    }
    if (!found)
        return std::nullopt;
    const QVariantMap row = tableRow(bundle, name);
    found->setTemplate(row.value(QStringLiteral("template")).toBool());
    const QVariantList insets = row.value(QStringLiteral("capInsets")).toList();
    if (insets.size() == 4)
        found->setCapInsets({insets[0].toDouble(), insets[1].toDouble(), insets[2].toDouble(), insets[3].toDouble()});
    return found;
}

void Image::addRepresentation(ImageRepresentation representation)
{
    m_representations.push_back(std::move(representation));
}

const ImageRepresentation *Image::bestRepresentation(const QRectF &rect, double pixelRatio) const
{
    const ImageRepresentation *largest = nullptr;
    const ImageRepresentation *best = nullptr;
    const double wantedWidth = (rect.isEmpty() ? m_size.width() : rect.width()) * pixelRatio;
    for (const ImageRepresentation &representation : m_representations) {
        if (representation.isPdf())
            return &representation;
        if (!largest || representation.pixelSize().width() > largest->pixelSize().width())
            largest = &representation;
        if (representation.pixelSize().width() + 0.5 >= wantedWidth
            && (!best || representation.pixelSize().width() < best->pixelSize().width()))
            best = &representation;
    }
    return best ? best : largest;
}

QImage Image::cgImage(double pixelRatio) const
{
    const ImageRepresentation *representation = bestRepresentation(QRectF(QPointF(), m_size), pixelRatio);
    if (!representation || m_size.isEmpty())
        return {};
    if (!representation->isPdf())
        return representation->bitmap;
    const QSize pixels(std::max(1, int(std::lround(m_size.width() * pixelRatio))),
                       std::max(1, int(std::lround(m_size.height() * pixelRatio))));
    return renderPdf(representation->pdfData, pixels);
}

}  // namespace platform::appkit
