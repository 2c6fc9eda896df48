#pragma once

#include <QObject>

namespace Tessarine {

// A catalogue of colour names, kept as a type for interface files; it holds nothing yet.
class VXColorNameCatalog : public QObject {
public:
    using QObject::QObject;
};

}  // namespace Tessarine
