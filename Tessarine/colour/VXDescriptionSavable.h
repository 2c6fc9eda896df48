#pragma once

#include <QString>
#include <QVariantMap>

namespace Tessarine {

// An object that writes its state into a property-list dictionary and reads it back.
class VXDescriptionSavable {
public:
    virtual ~VXDescriptionSavable() = default;
    virtual QVariantMap saveDescription() const = 0;
    // True when the description was read as it stands, false when it had to be repaired.
    virtual bool loadDescription(const QVariantMap &description) = 0;
};

}  // namespace Tessarine
