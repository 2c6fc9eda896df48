/*
 * Keeps two process-wide tables of maker functions, one for colours and one for gradients, behind
 * a single mutex. Registering stores a maker under a key joined from kit and name. A colour or
 * gradient lookup copies the maker out under the lock and runs it afterwards; nothing is cached,
 * so each call makes its value anew.
 */
#include "library/resources/VXStyleKitRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Entries {
    QMutex mutex;
    QHash<QString, VXStyleKitRegistry::ColorMaker> colors;
    QHash<QString, VXStyleKitRegistry::GradientMaker> gradients;
};

Entries &entries()
{
    static Entries shared;
    return shared;
}

QString entryKey(const QString &kit, const QString &name)
{
    // The line break keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share
    // the key "abc".
    return kit + QLatin1Char('\n') + name;
}

template <typename Maker>
Maker find(const QHash<QString, Maker> &table, const QString &kit, const QString &name)
{
    QMutexLocker locker(&entries().mutex);
    // A copy, so it stays usable if another thread replaces the entry. A missing key gives an
    // empty function, which callers test as false.
    return table.value(entryKey(kit, name));
}

}  // namespace

void VXStyleKitRegistry::registerColor(const QString &kit, const QString &name, ColorMaker maker)
{
    QMutexLocker locker(&entries().mutex);
    // A second registration under the same key replaces the first.
    entries().colors.insert(entryKey(kit, name), std::move(maker));
}

void VXStyleKitRegistry::registerGradient(const QString &kit, const QString &name, GradientMaker maker)
{
    QMutexLocker locker(&entries().mutex);
    entries().gradients.insert(entryKey(kit, name), std::move(maker));
}

std::optional<platform::foundation::Color> VXStyleKitRegistry::color(const QString &kit, const QString &name)
{
    // Called outside the lock: a maker may itself ask the registry.
    const ColorMaker maker = find(entries().colors, kit, name);
    if (!maker)
        return std::nullopt;
    const platform::foundation::Color made = maker();
    return made.isValid() ? std::optional(made) : std::nullopt;
}

std::optional<platform::foundation::GradientStops> VXStyleKitRegistry::gradient(const QString &kit, const QString &name)
{
    const GradientMaker maker = find(entries().gradients, kit, name);
    if (!maker)
        return std::nullopt;
    const platform::foundation::GradientStops made = maker();
    return made.isEmpty() ? std::nullopt : std::optional(made);
}

bool VXStyleKitRegistry::hasColor(const QString &kit, const QString &name)
{
    return bool(find(entries().colors, kit, name));
}

bool VXStyleKitRegistry::hasGradient(const QString &kit, const QString &name)
{
    return bool(find(entries().gradients, kit, name));
}
