#pragma once

#include "platform/foundation/LabeledValue.h"
#include "platform/foundation/PostalAddress.h"

#include <QList>
#include <QString>

namespace platform::foundation {

// One person or organisation read from a contact card, with its details in the card's order.
struct Contact {
    QString namePrefix;
    QString givenName;
    QString familyName;
    QString nameSuffix;
    QString organizationName;
    QList<LabeledValue<PostalAddress>> postalAddresses;
    QList<LabeledValue<QString>> emailAddresses;
    QList<LabeledValue<QString>> phoneNumbers;
};

}  // namespace platform::foundation
