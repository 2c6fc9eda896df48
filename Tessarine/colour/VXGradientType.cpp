/*
 * Builds, compares and codes the geometry of a gradient. Both kinds share the same fields: m_first
 * is the centre or the start point, and the fields a kind does not use are filled with zeros by
 * its factory. Encoding writes the kind's number and then that kind's keys; decoding reads the
 * number first, because it decides which keys to ask for.
 */
#include "Tessarine/colour/VXGradientType.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;

namespace Tessarine {

namespace {

// QPointF's own comparison is fuzzy; gradients compare their numbers exactly.
bool exactlyEqual(QPointF left, QPointF right)
{
    return left.x() == right.x() && left.y() == right.y();
}

}  // namespace

VXGradientType VXGradientType::radial(QPointF center, double radius)
{
    return VXGradientType(Kind::radial, center, QPointF(), radius);
}

VXGradientType VXGradientType::linear(QPointF start, QPointF end)
{
    return VXGradientType(Kind::linear, start, end, 0);
}

// The coded numbers are kept apart from Kind, whose own values start at 0, so reordering Kind does
// not alter the coded form.
VXGradientType::CodeType VXGradientType::codeType() const
{
    return m_kind == Kind::radial ? CodeType::radial : CodeType::linear;
}

std::optional<VXGradientType::CodeType> VXGradientType::codeTypeFromRawValue(qint64 rawValue)
{
    if (rawValue == 1)
        return CodeType::radial;
    if (rawValue == 2)
        return CodeType::linear;
    return std::nullopt;
}

// Compares only the fields the kind uses. A NaN in one of them makes a value unequal even to
// itself.
bool VXGradientType::operator==(const VXGradientType &other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind == Kind::radial)
        return exactlyEqual(m_first, other.m_first) && m_radius == other.m_radius;
    return exactlyEqual(m_first, other.m_first) && exactlyEqual(m_second, other.m_second);
}

void VXGradientType::encode(ArchiveEncoder &encoder) const
{
    encoder.encodeInteger(QStringLiteral("type"), static_cast<int>(codeType()));
    if (m_kind == Kind::radial) {
        GeometryCoding::encodePoint(encoder, QStringLiteral("center"), center());
        encoder.encodeDouble(QStringLiteral("radius"), radius());
    } else {
        GeometryCoding::encodePoint(encoder, QStringLiteral("start"), start());
        GeometryCoding::encodePoint(encoder, QStringLiteral("end"), end());
    }
}

VXGradientType VXGradientType::decode(const ArchiveDecoder &decoder)
{
    // Checked as the full 64-bit number, so a large value is not cut down to 1 or 2 by narrowing.
    // The error names both the number and its path in the archive.
    const qint64 rawType = decoder.decodeInteger(QStringLiteral("type"));
    const std::optional<CodeType> code = codeTypeFromRawValue(rawType);
    if (!code) {
        const QString path = decoder.pathFor(QStringLiteral("type"));
        throw ArchiveError(ArchiveError::Kind::InvalidValue, path,
                           QStringLiteral("unknown gradient type %1 at \"%2\"").arg(rawType).arg(path));
    }
    if (*code == CodeType::radial)
        return radial(GeometryCoding::decodePoint(decoder, QStringLiteral("center")),
                      decoder.decodeDouble(QStringLiteral("radius")));
    return linear(GeometryCoding::decodePoint(decoder, QStringLiteral("start")),
                  GeometryCoding::decodePoint(decoder, QStringLiteral("end")));
}

}  // namespace Tessarine
