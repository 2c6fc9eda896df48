#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

// The coded forms of geometry values, as the platform codes them: a point is the list [x, y],
// a size the list [width, height], a rectangle the list of two lists [[x, y], [width, height]], an affine transform the list
// [a, b, c, d, tx, ty] (m11, m12, m21, m22, dx, dy). A list of another length is a decoding
// error (ArchiveError).
namespace Tessarine::GeometryCoding {

void encodePoint(platform::foundation::ArchiveEncoder &encoder, const QString &key, QPointF point);
QPointF decodePoint(const platform::foundation::ArchiveDecoder &decoder, const QString &key);

void encodeSize(platform::foundation::ArchiveEncoder &encoder, const QString &key, QSizeF size);
QSizeF decodeSize(const platform::foundation::ArchiveDecoder &decoder, const QString &key);

void encodeRect(platform::foundation::ArchiveEncoder &encoder, const QString &key, const QRectF &rect);
QRectF decodeRect(const platform::foundation::ArchiveDecoder &decoder, const QString &key);

void encodeTransform(platform::foundation::ArchiveEncoder &encoder, const QString &key, const QTransform &transform);
QTransform decodeTransform(const platform::foundation::ArchiveDecoder &decoder, const QString &key);

}  // namespace Tessarine::GeometryCoding
