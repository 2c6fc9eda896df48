#include "Tessarine/foundation/VXLayoutMirror.h"

#include "Tessarine/foundation/RectOperations.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

namespace Tessarine {

namespace {
const QString typeKey = QStringLiteral("type");
const QString valueKey = QStringLiteral("value");
}

QRectF VXLayoutMirror::mirrored(const QRectF& rect) const
{
    switch (m_kind) {
    case Kind::horizontal:
        return {m_value - rect.x() - rect.width(), rect.y(), rect.width(), rect.height()};
    case Kind::vertical:
        return {rect.x(), m_value - rect.y() - rect.height(), rect.width(), rect.height()};
    case Kind::none:
        break;
    }
    return rect;
}

QRectF VXLayoutMirror::mirror(const VXFrameEditable& item) const { return mirrored(item.editFrame()); }

void VXLayoutMirror::setMirrored(const QRectF& rect, VXFrameEditable& item) const { item.setEditFrame(mirrored(rect)); }

QTransform VXLayoutMirror::mirror(const QPointF& offset, const VXFrameRotatable& item) const
{
    return rotation(offset, item, -item.editRotation());
}

QTransform VXLayoutMirror::inverseMirror(const QPointF& offset, const VXFrameRotatable& item) const
{
    return rotation(offset, item, item.editRotation());
}

QTransform VXLayoutMirror::rotation(const QPointF& offset, const VXFrameRotatable& item, double angle) const
{
    return rotationAbout(center(mirror(item)) + offset, angle);
}

void VXLayoutMirror::encode(platform::foundation::ArchiveEncoder& encoder) const
{
    switch (m_kind) {
    case Kind::vertical:
        encoder.encodeString(typeKey, QStringLiteral("Vertical"));
        encoder.encodeDouble(valueKey, m_value);
        break;
    case Kind::horizontal:
        encoder.encodeString(typeKey, QStringLiteral("Horizontal"));
        encoder.encodeDouble(valueKey, m_value);
        break;
    case Kind::none:
        encoder.encodeString(typeKey, QStringLiteral("None"));
        break;
    }
}

VXLayoutMirror VXLayoutMirror::decode(const platform::foundation::ArchiveDecoder& decoder)
{
    const QString type = decoder.decodeString(typeKey);
    const std::optional<double> value = decoder.decodeDoubleIfPresent(valueKey);
    if (!value)
        return none();
    if (type == QLatin1String("Vertical"))
        return vertical(*value);
    return horizontal(*value);
}

} // namespace Tessarine
