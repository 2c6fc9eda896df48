#pragma once

#include "Tessarine/foundation/VXFrameRotatable.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}

namespace Tessarine {

// Whether a layout is mirrored, along which axis, and the extent of the space it is mirrored in.
// Mirroring twice with the same value gives the rectangle back.
class VXLayoutMirror {
public:
    enum class Kind { vertical, horizontal, none };

    VXLayoutMirror() = default;
    static VXLayoutMirror vertical(double height) { return {Kind::vertical, height}; }
    static VXLayoutMirror horizontal(double width) { return {Kind::horizontal, width}; }
    static VXLayoutMirror none() { return {}; }

    Kind kind() const { return m_kind; }
    // The extent along the mirrored axis; 0 for none.
    double value() const { return m_value; }

    QRectF mirrored(const QRectF& rect) const;
    // The item's frame, mirrored.
    QRectF mirror(const VXFrameEditable& item) const;
    // Sets the item's frame to the rectangle mirrored.
    void setMirrored(const QRectF& rect, VXFrameEditable& item) const;
    // The rotation by minus the item's rotation about the centre of its mirrored frame moved by
    // the offset; inverseMirror() turns by plus the rotation and undoes it.
    QTransform mirror(const QPointF& offset, const VXFrameRotatable& item) const;
    QTransform inverseMirror(const QPointF& offset, const VXFrameRotatable& item) const;

    // "type" ("Vertical", "Horizontal", "None") and, unless none, "value".
    void encode(platform::foundation::ArchiveEncoder& encoder) const;
    // Throws platform::foundation::ArchiveError for a missing or non-text "type" or a "value"
    // that is no number. Without a value the mirror is none; with one, every type but
    // "Vertical" reads as horizontal.
    static VXLayoutMirror decode(const platform::foundation::ArchiveDecoder& decoder);

    bool operator==(const VXLayoutMirror& other) const = default;

private:
    VXLayoutMirror(Kind kind, double value) : m_kind(kind), m_value(value) {}
    QTransform rotation(const QPointF& offset, const VXFrameRotatable& item, double angle) const;

    Kind m_kind = Kind::none;
    double m_value = 0;
};

} // namespace Tessarine
