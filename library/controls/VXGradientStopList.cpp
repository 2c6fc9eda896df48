/*
 * Holds the stops as two parallel lists, colours and locations, in which one index stands for one
 * stop, so each insertion or removal has to touch both. The editing methods check the index or
 * location first and leave the lists alone when they refuse. Interpolation and the search for an
 * insertion place both rely on the locations being in ascending order.
 */
#include "library/controls/VXGradientStopList.h"

#include "library/resources/ColorNames.h"

#include "platform/foundation/Log.h"

#include <algorithm>

using platform::foundation::Color;
using platform::foundation::GradientStops;

VXGradientStopList::VXGradientStopList()
    : m_colors{Color::calibratedRGB(1, 1, 1, 1), Color::calibratedRGB(0, 0, 0, 1)}, m_locations{0, 1}
{
}

Color VXGradientStopList::working(const Color &color)
{
    const Color converted = color.converted(Color::Space::calibratedRGB);
    // A colour that has no RGB form becomes opaque black, so the mixing always has components to
    // work with.
    return converted.isValid() ? converted : Color::calibratedRGB(0, 0, 0, 1);
}

GradientStops VXGradientStopList::gradient() const
{
    GradientStops stops;
    for (int i = 0; i < count(); ++i)
        stops.append({m_locations[i], m_colors[i]});
    return stops;
}

void VXGradientStopList::setGradient(const GradientStops &gradient)
{
    m_colors.clear();
    m_locations.clear();
    // A shorter gradient is taken whole, and an empty one leaves the list without stops.
    for (const auto &stop : gradient.mid(0, maximumCount)) {
        m_colors.append(working(stop.color));
        m_locations.append(stop.location);
    }
}

Color VXGradientStopList::interpolatedColorAt(double location) const
{
    if (count() == 0)
        return {};
    if (location <= m_locations.first())
        return m_colors.first();
    for (int i = 1; i < count(); ++i) {
        if (location <= m_locations[i]) {
            const double span = m_locations[i] - m_locations[i - 1];
            // Between white at 0 and black at 1, location 0.25 gives t = 0.25 and components of
            // 0.75. A span that is not positive takes the later stop's colour instead of dividing
            // by it.
            const double t = span > 0 ? (location - m_locations[i - 1]) / span : 1;
            const Color &a = m_colors[i - 1];
            const Color &b = m_colors[i];
            const auto mix = [t](double p, double q) { return p + (q - p) * t; };
            return Color::calibratedRGB(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                                        mix(a.alpha(), b.alpha()));
        }
    }
    // Past the last stop its colour simply continues, as the first stop's does before the first.
    return m_colors.last();
}

int VXGradientStopList::addColorAt(double location)
{
    if (count() >= maximumCount) {
        platform::foundation::Log::warning(QStringLiteral("Trying to add more than a hundred colors to an array"));
        return 0;
    }
    // Written as a negated test so that a NaN, for which each comparison is false, is refused too.
    if (!(location > 0 && location < 1)) {
        platform::foundation::Log::warning(QStringLiteral("Cannot add color at location %1").arg(location, 0, 'f', 6));
        return 0;
    }
    // Taken before the insertion, while the lists still describe the gradient whose look is to be
    // kept.
    const Color color = interpolatedColorAt(location);
    // Finds the first stop at or after the location: among 0, 0.5 and 1, a stop at 0.25 gets index
    // 1, and one at 0.5 also gets 1, in front of the existing stop.
    const int index = int(std::lower_bound(m_locations.begin(), m_locations.end(), location) - m_locations.begin());
    m_locations.insert(index, location);
    m_colors.insert(index, color);
    return index;
}

bool VXGradientStopList::changeLocation(double location, int index)
{
    if (!isInner(index))
        return false;
    // The inner-stop check above guarantees that both neighbours exist. Equality is refused, so a
    // moved stop never lands on a neighbour.
    if (!(m_locations[index - 1] < location && location < m_locations[index + 1]))
        return false;
    m_locations[index] = location;
    return true;
}

bool VXGradientStopList::changeColor(const Color &color, int index)
{
    if (index < 0 || index >= count())
        return false;
    m_colors[index] = working(color);
    return true;
}

bool VXGradientStopList::removeColorAtIndex(int index)
{
    if (!isInner(index))
        return false;
    m_colors.removeAt(index);
    m_locations.removeAt(index);
    return true;
}

QVariantMap VXGradientStopList::saveDescription() const
{
    QVariantList colors;
    QVariantList locations;
    for (int i = 0; i < count(); ++i) {
        // Written in stop order, so entry i of both arrays belongs to the same stop; loading pairs
        // them the same way.
        colors.append(QVXExtension::name(m_colors[i]));
        locations.append(m_locations[i]);
    }
    return {{QStringLiteral("Colors"), colors}, {QStringLiteral("Locations"), locations}};
}

bool VXGradientStopList::loadDescription(const QVariantMap &description)
{
    const QVariantList colors = description.value(QStringLiteral("Colors")).toList();
    const QVariantList locations = description.value(QStringLiteral("Locations")).toList();
    // Five colours with four locations give four stops; the surplus colour is dropped.
    const int n = int(std::min({colors.size(), locations.size(), qsizetype(maximumCount)}));
    if (n < 3)
        return false;
    QList<double> read;
    for (int i = 0; i < n; ++i)
        read.append(locations[i].toDouble());
    m_locations = read;
    m_colors.clear();
    for (int i = 0; i < n; ++i)
        m_colors.append(working(QVXExtension::colorWithName(colors[i].toString())));
    return true;
}
