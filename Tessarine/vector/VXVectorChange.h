#pragma once

#include "Tessarine/colour/VXRGBColor.h"

#include <QList>

#include <optional>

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

private:
    VXVectorChange(Kind kind, const QList<VXVectorChange> &changes, const std::optional<VXRGBColor> &color)
        : m_kind(kind), m_changes(changes), m_color(color) {}

    Kind m_kind;
    QList<VXVectorChange> m_changes;
    std::optional<VXRGBColor> m_color;
};

bool operator==(const VXVectorChange &left, const VXVectorChange &right);

}  // namespace Tessarine
