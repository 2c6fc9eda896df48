#pragma once

#include <QString>

namespace platform::foundation {

// A postal address as a contact card gives it, part by part.
struct PostalAddress {
    QString street;
    QString city;
    QString state;
    QString postalCode;
    QString country;

    bool operator==(const PostalAddress &) const = default;
};

}  // namespace platform::foundation
