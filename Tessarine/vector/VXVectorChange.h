#pragma once

#include "Tessarine/colour/VXRGBColor.h"

#include <QList>

#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

// One entry of a change list: nothing changed at this position, the changes inside a group
// (one entry per child), or a new fill colour of a path. Entries match children by position.
class VXVectorChange {
public:
    enum class Kind { none, group, color };

    static VXVectorChange none() { return VXVectorChange(Kind::none, {}, std::nullopt); }
    static VXVectorChange group(const QList<VXVectorChange> &changes) { return VXVectorChange(Kind::group, changes, std::nullopt); }
    static VXVectorChange color(const VXRGBColor &color) { return VXVectorChange(Kind::color, {}, color); }

    Kind kind() const { return m_kind; }
    // The entries of a group change; empty for the other kinds.
    const QList<VXVectorChange> &changes() const { return m_changes; }
    // The colour of a colour change.
    const std::optional<VXRGBColor> &colorValue() const { return m_color; }

    // The coded form: a keyed object with one key, "none" (true), "group" (the list of entries)
    // or "color" (a signed 32-bit integer whose bytes are red, green, blue and alpha, each
    // times 255, held to 0 to 255 and cut toward zero). Reading tries "group", then "color", and
    // gives none when neither reads: a change that is a keyed object always decodes.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXVectorChange decode(const platform::foundation::ArchiveDecoder &decoder);
    // The colour packed as the coded form writes it.
    static qint32 packedColor(const VXRGBColor &color);
    // A readable outline: "Group {" with the entries indented by two blanks and "}" on lines of
    // their own, "Color(#RRGGBB)" without a line feed, "-" for no change.
    QString debugDescription(const QString &prefix = QString()) const;

private:
    VXVectorChange(Kind kind, const QList<VXVectorChange> &changes, const std::optional<VXRGBColor> &color)
        : m_kind(kind), m_changes(changes), m_color(color) {}

    Kind m_kind;
    QList<VXVectorChange> m_changes;
    std::optional<VXRGBColor> m_color;
};

bool operator==(const VXVectorChange &left, const VXVectorChange &right);

}  // namespace Tessarine
