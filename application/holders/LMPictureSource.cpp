#include "application/holders/LMPictureSource.h"

#include <algorithm>

bool LMPictureSource::operator==(const LMPictureSource &other) const
{
    // Objects are told apart by what owns them, which no other object takes while either is held.
    const auto sameObject = [](const std::weak_ptr<const void> &a, const std::weak_ptr<const void> &b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    return m_settings == other.m_settings
           && std::equal(m_objects.begin(), m_objects.end(), other.m_objects.begin(), other.m_objects.end(), sameObject);
}
