#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace Tessarine {

// Which contact details changed: a set over address, e-mail and phone with the usual algebra.
class VXContactsDropViewOptions {
public:
    static const VXContactsDropViewOptions address;
    static const VXContactsDropViewOptions email;
    static const VXContactsDropViewOptions phone;

    constexpr VXContactsDropViewOptions() = default;
    constexpr explicit VXContactsDropViewOptions(qint64 rawValue) : m_rawValue(rawValue) {}
    // The union of the members.
    VXContactsDropViewOptions(std::initializer_list<VXContactsDropViewOptions> members)
    {
        for (const auto member : members)
            m_rawValue |= member.m_rawValue;
    }

    constexpr qint64 rawValue() const { return m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    constexpr bool contains(VXContactsDropViewOptions member) const { return (m_rawValue & member.m_rawValue) == member.m_rawValue; }

    constexpr VXContactsDropViewOptions operator|(VXContactsDropViewOptions other) const { return VXContactsDropViewOptions(m_rawValue | other.m_rawValue); }
    constexpr VXContactsDropViewOptions operator&(VXContactsDropViewOptions other) const { return VXContactsDropViewOptions(m_rawValue & other.m_rawValue); }
    constexpr VXContactsDropViewOptions operator^(VXContactsDropViewOptions other) const { return VXContactsDropViewOptions(m_rawValue ^ other.m_rawValue); }
    constexpr VXContactsDropViewOptions operator-(VXContactsDropViewOptions other) const { return VXContactsDropViewOptions(m_rawValue & ~other.m_rawValue); }
    void insert(VXContactsDropViewOptions member) { m_rawValue |= member.m_rawValue; }
    void remove(VXContactsDropViewOptions member) { m_rawValue &= ~member.m_rawValue; }
    constexpr bool operator==(const VXContactsDropViewOptions &) const = default;

private:
    qint64 m_rawValue = 0;
};

inline constexpr VXContactsDropViewOptions VXContactsDropViewOptions::address{1};
inline constexpr VXContactsDropViewOptions VXContactsDropViewOptions::email{2};
inline constexpr VXContactsDropViewOptions VXContactsDropViewOptions::phone{4};

}  // namespace Tessarine
