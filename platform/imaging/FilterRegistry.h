#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::imaging {

class Filter;

// Filters by name: the engine's built-in filters and whatever other classes register. Safe to
// use from any thread.
class FilterRegistry {
public:
    using Factory = std::function<std::shared_ptr<Filter>()>;

    // A later registration under the same name replaces the earlier one.
    static void registerFilter(const QString &name, Factory factory);
    // A new filter of that name, or null when none is registered (not logged: callers decide).
    static std::shared_ptr<Filter> make(const QString &name);
    static QStringList names();
};

}  // namespace platform::imaging
