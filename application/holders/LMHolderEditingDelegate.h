#pragma once

#include <QPointF>

#include <cstddef>
#include <limits>
#include <span>

class LMPlaceholderView;

// Where a set of points would snap: the target in canvas fractions (y up) and which of the points
// lines up horizontally and which vertically, `none` where no point does.
struct LMSnapTarget {
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    QPointF target;
    std::size_t horizontalIndex = none;
    std::size_t verticalIndex = none;
};

// The theme-wide services a holder's drags and keys call on: snapping to the other holders and
// the canvas marks with its guide lines, and copying or duplicating the holder. A holder asks the
// delegate it was given, else its theme when the theme offers these services; without either it
// moves freely and copies nothing.
class LMHolderEditingDelegate {
public:
    virtual ~LMHolderEditingDelegate() = default;
    virtual LMSnapTarget closestSnap(std::span<const QPointF> points) = 0;
    virtual void showSnaps(std::span<const QPointF> points) = 0;
    virtual void doneSnapping() = 0;
    // Adds a copy of the holder centred at the position (canvas fractions).
    virtual void duplicateAt(LMPlaceholderView *holder, QPointF position) = 0;
    virtual void copyPlaceholder(LMPlaceholderView *holder) = 0;
};
