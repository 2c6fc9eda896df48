#include "Tessarine/foundation/Alignment.h"

#include "Tessarine/foundation/RectOperations.h"
#include "platform/foundation/ArchiveError.h"

namespace Tessarine {

namespace {

double placed(VXAlignment alignment, double origin, double space, double extent)
{
    switch (alignment) {
    case VXAlignment::start:
        return origin;
    case VXAlignment::center:
        return origin + (space - extent) / 2;
    case VXAlignment::end:
        return origin + space - extent;
    }
    return origin;
}

} // namespace

VXSizeAlignment VXSizeAlignment::fromImageAlignment(Qt::Alignment imageAlignment)
{
    std::optional<VXAlignment> horizontal;
    switch (int(imageAlignment & Qt::AlignHorizontal_Mask)) {
    case 0:
    case Qt::AlignHCenter:
        horizontal = VXAlignment::center;
        break;
    case Qt::AlignLeft:
        horizontal = VXAlignment::start;
        break;
    case Qt::AlignRight:
        horizontal = VXAlignment::end;
        break;
    }
    std::optional<VXAlignment> vertical;
    switch (int(imageAlignment & Qt::AlignVertical_Mask)) {
    case 0:
    case Qt::AlignVCenter:
        vertical = VXAlignment::center;
        break;
    case Qt::AlignTop:
        vertical = VXAlignment::start;
        break;
    case Qt::AlignBottom:
        vertical = VXAlignment::end;
        break;
    }
    if (!horizontal || !vertical)
        return {};
    return {*horizontal, *vertical};
}

std::optional<VXVerticalAlignment> verticalAlignmentFromRawValue(qint64 rawValue)
{
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return VXVerticalAlignment(rawValue);
}

QVariant encode(VXVerticalAlignment alignment)
{
    return QVariant::fromValue(qint64(alignment));
}

VXVerticalAlignment decodeVerticalAlignment(const QVariant& value)
{
    using platform::foundation::ArchiveError;
    bool isInteger = false;
    const qint64 rawValue = value.toLongLong(&isInteger);
    const bool isNumber = value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray
        && value.typeId() != QMetaType::Bool;
    if (!isInteger || !isNumber || value.toDouble() != double(rawValue))
        throw ArchiveError(ArchiveError::Kind::TypeMismatch, QString(), QStringLiteral("expected an integer"));
    const auto alignment = verticalAlignmentFromRawValue(rawValue);
    if (!alignment)
        throw ArchiveError(ArchiveError::Kind::InvalidValue, QString(),
            QStringLiteral("no vertical alignment has the raw value ") + QString::number(rawValue));
    return *alignment;
}

QRectF rect(const QSizeF& size, const QRectF& inside, VXSizeAlignment aligned)
{
    return {placed(aligned.horizontal, inside.x(), inside.width(), size.width()),
        placed(aligned.vertical, inside.y(), inside.height(), size.height()), size.width(), size.height()};
}

QRectF align(const QRectF& receiver, const QSizeF& size, Qt::Alignment horizontal, VXVerticalAlignment vertical)
{
    double x = minX(receiver);
    if (horizontal & Qt::AlignHCenter)
        x = midX(receiver) - size.width() / 2;
    else if (horizontal & Qt::AlignRight)
        x = maxX(receiver) - size.width();
    double y = minY(receiver);
    switch (vertical) {
    case VXVerticalAlignment::top:
        y = maxY(receiver) - size.height();
        break;
    case VXVerticalAlignment::middle:
        y = midY(receiver) - size.height() / 2;
        break;
    case VXVerticalAlignment::bottom:
        break;
    }
    return {x, y, size.width(), size.height()};
}

} // namespace Tessarine
