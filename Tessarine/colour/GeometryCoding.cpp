#include "Tessarine/colour/GeometryCoding.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;

namespace Tessarine::GeometryCoding {

namespace {

QList<double> decodeNumbers(const ArchiveDecoder &decoder, const QString &key, qsizetype count, const char *what)
{
    const QList<double> numbers = decoder.decodeNumbers(key);
    if (numbers.size() != count) {
        const QString path = decoder.pathFor(key);
        throw ArchiveError(ArchiveError::Kind::TypeMismatch, path,
                           QStringLiteral("expected %1 of %2 numbers at \"%3\", found %4 numbers")
                               .arg(QLatin1String(what)).arg(count).arg(path).arg(numbers.size()));
    }
    return numbers;
}

}  // namespace

void encodePoint(ArchiveEncoder &encoder, const QString &key, QPointF point)
{
    encoder.encodeNumbers(key, {point.x(), point.y()});
}

QPointF decodePoint(const ArchiveDecoder &decoder, const QString &key)
{
    const QList<double> numbers = decodeNumbers(decoder, key, 2, "a point");
    return QPointF(numbers[0], numbers[1]);
}

void encodeSize(ArchiveEncoder &encoder, const QString &key, QSizeF size)
{
    encoder.encodeNumbers(key, {size.width(), size.height()});
}

QSizeF decodeSize(const ArchiveDecoder &decoder, const QString &key)
{
    const QList<double> numbers = decodeNumbers(decoder, key, 2, "a size");
    return QSizeF(numbers[0], numbers[1]);
}

void encodeRect(ArchiveEncoder &encoder, const QString &key, const QRectF &rect)
{
    // Both halves go through the encoder's number lists, which refuse what cannot be stored.
    ArchiveEncoder halves(encoder.userInfo());
    encodePoint(halves, QStringLiteral("origin"), rect.topLeft());
    encodeSize(halves, QStringLiteral("size"), rect.size());
    encoder.encodeList(key, {halves.values().value(QStringLiteral("origin")), halves.values().value(QStringLiteral("size"))});
}

QRectF decodeRect(const ArchiveDecoder &decoder, const QString &key)
{
    const QVariantList halves = decoder.decodeList(key);
    if (halves.size() != 2) {
        const QString path = decoder.pathFor(key);
        throw ArchiveError(ArchiveError::Kind::TypeMismatch, path,
                           QStringLiteral("expected a rectangle of two lists at \"%1\", found %2 elements")
                               .arg(path).arg(halves.size()));
    }
    // Each half is read by the point reader, under its indexed path.
    const QString originKey = key + QStringLiteral("[0]");
    const QString sizeKey = key + QStringLiteral("[1]");
    const ArchiveDecoder elements(QVariantMap{{originKey, halves[0]}, {sizeKey, halves[1]}}, decoder.userInfo(),
                                  decoder.path());
    const QPointF origin = decodePoint(elements, originKey);
    return QRectF(origin, decodeSize(elements, sizeKey));
}

void encodeTransform(ArchiveEncoder &encoder, const QString &key, const QTransform &transform)
{
    encoder.encodeNumbers(key, {transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                                transform.dx(), transform.dy()});
}

QTransform decodeTransform(const ArchiveDecoder &decoder, const QString &key)
{
    const QList<double> n = decodeNumbers(decoder, key, 6, "an affine transform");
    return QTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
}

}  // namespace Tessarine::GeometryCoding
