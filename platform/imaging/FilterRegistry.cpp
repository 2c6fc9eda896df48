#include "platform/imaging/FilterRegistry.h"

#include "platform/imaging/BuiltinFilters.h"
#include "platform/imaging/Filter.h"

#include <QHash>

#include <mutex>

namespace platform::imaging {

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, FilterRegistry::Factory> factories;
};

Registry &registry()
{
    static Registry *made = [] {
        auto *registry = new Registry;
        registerBuiltinFilters([registry](const QString &name, FilterRegistry::Factory factory) {
            registry->factories.insert(name, std::move(factory));
        });
        return registry;
    }();
    return *made;
}

}  // namespace

void FilterRegistry::registerFilter(const QString &name, Factory factory)
{
    Registry &filters = registry();
    std::lock_guard lock(filters.mutex);
    filters.factories.insert(name, std::move(factory));
}

std::shared_ptr<Filter> FilterRegistry::make(const QString &name)
{
    Factory factory;
    {
        Registry &filters = registry();
        std::lock_guard lock(filters.mutex);
        factory = filters.factories.value(name);
    }
    return factory ? factory() : nullptr;
}

QStringList FilterRegistry::names()
{
    Registry &filters = registry();
    std::lock_guard lock(filters.mutex);
    QStringList names = filters.factories.keys();
    names.sort();
    return names;
}

}  // namespace platform::imaging
