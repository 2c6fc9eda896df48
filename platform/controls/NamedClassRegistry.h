#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace platform::controls {

// Makes objects of a base class by the class names interface files give (cells, formatters).
template <typename Base> class NamedClassRegistry {
public:
    using Factory = std::function<Base *()>;

    static void add(const QString &className, Factory factory) { factories().insert(className, std::move(factory)); }
    static bool contains(const QString &className) { return factories().contains(className); }
    // A new object of the named class, or null when none is registered under that name.
    static Base *create(const QString &className)
    {
        const auto factory = factories().constFind(className);
        return factory == factories().constEnd() ? nullptr : (*factory)();
    }

private:
    static QHash<QString, Factory> &factories()
    {
        static QHash<QString, Factory> registry;
        return registry;
    }
};

}  // namespace platform::controls
