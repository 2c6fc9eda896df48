#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"

#include <QList>
#include <QVariantMap>

// The stops of the gradient editor and the rules that keep them sound: at most 100 stops in
// increasing order, colours in the working RGB space; the first and the last stop stay where
// they are; an inner stop moves only strictly between its neighbours and a new stop goes
// strictly between 0 and 1. A new list holds white at 0 and black at 1.
class VXGradientStopList {
public:
    static constexpr int maximumCount = 100;

    VXGradientStopList();

    int count() const { return int(m_locations.size()); }
    double locationAt(int index) const { return m_locations.at(index); }
    const platform::foundation::Color &colorAt(int index) const { return m_colors.at(index); }
    bool isInner(int index) const { return index > 0 && index < count() - 1; }

    platform::foundation::GradientStops gradient() const;
    // Keeps the first 100 stops.
    void setGradient(const platform::foundation::GradientStops &gradient);
    // The colour the gradient shows at a location, between the stops around it.
    platform::foundation::Color interpolatedColorAt(double location) const;

    // The new stop's index, or 0 after a logged warning when the list is full or the location
    // is not strictly inside 0 … 1. The new stop takes the colour the gradient already shows
    // there, so the gradient looks the same.
    int addColorAt(double location);
    // False for an end stop, an index out of range, or a location not strictly between the
    // neighbours.
    bool changeLocation(double location, int index);
    // False for an index out of range.
    bool changeColor(const platform::foundation::Color &color, int index);
    // False for an end stop or an index out of range.
    bool removeColorAtIndex(int index);

    // "Colors" (colour descriptions) and "Locations" (numbers).
    QVariantMap saveDescription() const;
    // Replaces every stop when both arrays hold at least 3 entries (the shorter one counts, at
    // most 100); otherwise changes nothing and answers false.
    bool loadDescription(const QVariantMap &description);

private:
    static platform::foundation::Color working(const platform::foundation::Color &color);

    QList<platform::foundation::Color> m_colors;
    QList<double> m_locations;
};
