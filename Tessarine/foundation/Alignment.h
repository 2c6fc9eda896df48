#pragma once

// The framework's three alignment types and the placement of a size inside a rectangle.

#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <Qt>

#include <cstdint>
#include <optional>

namespace Tessarine {

// Along one axis: start is the smaller coordinate (left, or minimum y).
enum class VXAlignment : std::uint8_t { start = 0, center = 1, end = 2 };

struct VXSizeAlignment {
    VXAlignment horizontal = VXAlignment::center;
    VXAlignment vertical = VXAlignment::center;

    // From an image alignment given as Qt flags: one horizontal flag (left, right, centre or
    // none) with one vertical flag (top, bottom, centre or none). Top is the start (minimum y)
    // of the image view. Any other combination gives center/center.
    static VXSizeAlignment fromImageAlignment(Qt::Alignment imageAlignment);

    bool operator==(const VXSizeAlignment&) const = default;
};

enum class VXVerticalAlignment { top = 0, middle = 1, bottom = 2 };

std::optional<VXVerticalAlignment> verticalAlignmentFromRawValue(qint64 rawValue);
// Coded as its raw value alone.
QVariant encode(VXVerticalAlignment alignment);
// Throws platform::foundation::ArchiveError for a value that is no raw value of the type.
VXVerticalAlignment decodeVerticalAlignment(const QVariant& value);

// The rectangle of the given size placed inside the rectangle.
QRectF rect(const QSizeF& size, const QRectF& inside, VXSizeAlignment aligned);
// The rectangle of the given size placed in the receiver by a text alignment (centre, right,
// anything else at minX) and a vertical alignment (top at maxY, the y axis growing upwards).
QRectF align(const QRectF& receiver, const QSizeF& size, Qt::Alignment horizontal, VXVerticalAlignment vertical);

} // namespace Tessarine
