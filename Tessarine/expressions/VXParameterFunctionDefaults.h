#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace Tessarine {

// How one filter input is driven by default: the parameter function that drives it, the proxy
// names to exchange in that function, and the value range attached to the input, if any.
struct VXParameterFunctionDefaults {
    QString name;
    // Each key is replaced by its value.
    QMap<QString, QString> substitutes;
    // Lower and upper end, both included.
    std::optional<std::pair<double, double>> limits;

    bool operator==(const VXParameterFunctionDefaults&) const = default;
};

} // namespace Tessarine
