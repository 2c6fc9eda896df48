#pragma once

#include "Tessarine/colour/VXGradientType.h"
#include "Tessarine/colour/VXRGBColor.h"

#include <QGradientStops>
#include <QList>
#include <QTransform>
#include <QUuid>

#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

// A colour gradient as a plain value: colours from the first stop to the last, optional stop
// positions (none: evenly spaced), its geometry and an optional transform of that geometry.
// Every newly made gradient has a new identifier, which is never compared and never coded;
// copies share it.
class VXGradient {
public:
    VXGradient(const QList<VXRGBColor> &colors, const VXGradientType &type,
               const std::optional<QList<double>> &locations = std::nullopt,
               const std::optional<QTransform> &transform = std::nullopt);

    QUuid id() const { return m_id; }

    // The stops the platform draws: the colours at the locations, or evenly from 0 to 1. No
    // stops when the locations do not match the colours one to one, or there are no colours.
    // The geometry and the transform are applied by whoever draws.
    std::optional<QGradientStops> cgGradient() const;

    // The coded form: a keyed object with "colors" (a list of [r, g, b, a] lists), "type" (the
    // geometry's object), and "locations" and "transform" ([a, b, c, d, tx, ty]) only when
    // present. No identifier is coded: a decoded gradient has a new one. Decoding throws
    // ArchiveError for a missing "colors" or "type" or a value of the wrong kind.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXGradient decode(const platform::foundation::ArchiveDecoder &decoder);

    QList<VXRGBColor> colors;
    std::optional<QList<double>> locations;
    VXGradientType type;
    std::optional<QTransform> transform;

private:
    QUuid m_id;
};

// Same geometry, transform, colours (transparent colours all alike) and locations, where no
// locations and an empty list count as the same.
bool operator==(const VXGradient &left, const VXGradient &right);

}  // namespace Tessarine
