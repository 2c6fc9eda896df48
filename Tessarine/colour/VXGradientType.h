#pragma once

#include <QPointF>

#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

// The geometry of a gradient: radial (centre and radius) or linear (start and end point).
// Equal when the same kind with exactly equal numbers.
class VXGradientType {
public:
    enum class Kind { radial, linear };
    // The coded kind.
    enum class CodeType : int { radial = 1, linear = 2 };

    static VXGradientType radial(QPointF center, double radius);
    static VXGradientType linear(QPointF start, QPointF end);

    Kind kind() const { return m_kind; }
    CodeType codeType() const;
    // No value for a code other than 1 or 2.
    static std::optional<CodeType> codeTypeFromRawValue(qint64 rawValue);

    // Radial geometry; meaningful only for the radial kind.
    QPointF center() const { return m_first; }
    double radius() const { return m_radius; }
    // Linear geometry; meaningful only for the linear kind.
    QPointF start() const { return m_first; }
    QPointF end() const { return m_second; }

    bool operator==(const VXGradientType &other) const;

    // The coded form: a keyed object with "type" (1 radial, 2 linear) and the two keys of that
    // kind, "center" and "radius" or "start" and "end"; points are [x, y]. Decoding throws
    // ArchiveError for another "type" or a missing key.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXGradientType decode(const platform::foundation::ArchiveDecoder &decoder);

private:
    VXGradientType(Kind kind, QPointF first, QPointF second, double radius)
        : m_kind(kind), m_first(first), m_second(second), m_radius(radius) {}

    Kind m_kind;
    QPointF m_first;
    QPointF m_second;
    double m_radius;
};

}  // namespace Tessarine
