/*
 * Compares, stores, restores and prints the entries of a change tree. encode(), decode() and
 * debugDescription() call themselves for the entries of a group, so nesting is followed to its
 * full depth. A colour is stored as one packed integer with 8 bits per component, so a restored
 * colour can differ slightly from the one that was stored.
 */
#include "Tessarine/vector/VXVectorChange.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"

#include <algorithm>
#include <cmath>

namespace Tessarine {

namespace {

// NaN is handled first because clamp would pass it on, and converting it to an integer is
// undefined. A component of 0.5 becomes 127.5 and is cut to 127.
quint32 componentByte(double component)
{
    const double scaled = component * 255;
    if (std::isnan(scaled))
        return 0;
    return quint32(std::trunc(std::clamp(scaled, 0.0, 255.0)));
}

// The mask also removes the sign bits that the shift of a negative number brings in.
double byteComponent(qint64 packed, int shift) { return double((packed >> shift) & 0xFF) / 255; }

}  // namespace

// Comparing the lists leads back to this operator for the entries, so groups are compared in
// depth.
bool operator==(const VXVectorChange &left, const VXVectorChange &right)
{
    return left.kind() == right.kind() && left.changes() == right.changes() && left.colorValue() == right.colorValue();
}

qint32 VXVectorChange::packedColor(const VXRGBColor &color)
{
    // The components are unsigned, so shifting red into the top byte cannot overflow a signed int.
    // Opaque red gives 0xFF0000FF, which is -16776961 as qint32.
    const quint32 bits = componentByte(color.r) << 24 | componentByte(color.g) << 16 | componentByte(color.b) << 8
                         | componentByte(color.a);
    return qint32(bits);
}

void VXVectorChange::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    switch (m_kind) {
    case Kind::none:
        encoder.encodeBool(QStringLiteral("none"), true);
        break;
    case Kind::group: {
        QVariantList entries;
        for (const VXVectorChange &change : m_changes) {
            // Each entry gets its own encoder, so its single key does not collide with those of
            // its siblings; the user info is handed down.
            platform::foundation::ArchiveEncoder entry(encoder.userInfo());
            change.encode(entry);
            entries.append(entry.values());
        }
        encoder.encodeList(QStringLiteral("group"), entries);
        break;
    }
    case Kind::color:
        // The colour is present here because only color() makes this kind.
        encoder.encodeInteger(QStringLiteral("color"), packedColor(*m_color));
        break;
    }
}

VXVectorChange VXVectorChange::decode(const platform::foundation::ArchiveDecoder &decoder)
{
    using platform::foundation::ArchiveError;
    // A nested entry that has neither key becomes none inside its own call, so it keeps its
    // position and does not fail the group.
    try {
        QList<VXVectorChange> changes;
        for (const auto &entry : decoder.decodeObjectList(QStringLiteral("group")))
            changes.append(decode(entry));
        return group(changes);
    } catch (const ArchiveError &) {
    }
    try {
        const qint64 packed = decoder.decodeInteger(QStringLiteral("color"));
        return color(VXRGBColor(byteComponent(packed, 24), byteComponent(packed, 16), byteComponent(packed, 8),
                                byteComponent(packed, 0)));
    } catch (const ArchiveError &) {
    }
    // The "none" key itself is never read; this result follows from the failure of the other two.
    return none();
}

QString VXVectorChange::debugDescription(const QString &prefix) const
{
    switch (m_kind) {
    case Kind::group: {
        QString text = prefix + QStringLiteral("Group {\n");
        // The prefix grows by two blanks per level, while the closing brace uses the group's own
        // prefix.
        for (const VXVectorChange &change : m_changes)
            text += change.debugDescription(prefix + QStringLiteral("  "));
        return text + prefix + QStringLiteral("}\n");
    }
    case Kind::color:
        return prefix + QStringLiteral("Color(") + m_color->webColor() + QLatin1Char(')');
    case Kind::none:
        break;
    }
    return prefix + QStringLiteral("-\n");
}

}  // namespace Tessarine
