/*
 * Keeps process-wide tables, keyed by class name, of compiled kernels, factories, input keys and
 * copied key paths, and serves each filter instance from them. Constructing a filter loads its
 * class's kernels if they are not there yet; later calls look them up again by name(), so an
 * instance holds no kernel itself. One mutex guards the tables and is held just for a lookup or
 * insert, not while a factory, the filter registry or the kernel compiler runs. The rest converts
 * rectangles, fills absent inputs and posts change notifications.
 */
#include "library/filters/VXFilter.h"

#include "library/filters/ProcessorRoutines.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::imaging::Kernel;

namespace {

// The kernels of one class: a single one, or several by routine name (in text order).
struct ClassKernels {
    // Never empty once stored, because loadKernels drops an empty set; kernel() and kernelWithName
    // rely on that when they take back().
    std::vector<std::pair<QString, std::shared_ptr<const Kernel>>> kernels;
    bool isDictionary() const { return kernels.size() > 1; }
    QString names() const
    {
        QStringList names;
        for (const auto &[name, kernel] : kernels)
            names.append(name);
        return names.join(QStringLiteral(", "));
    }
};

struct Registries {
    std::mutex mutex;
    QHash<QString, ClassKernels> kernels;
    QHash<QString, QStringList> copyKeyPaths;
    QHash<QString, QStringList> inputKeys;
    QHash<QString, platform::imaging::FilterRegistry::Factory> classes;
};

// Made on first use, so a registration during static initialisation finds the tables ready; the
// language makes that first call thread-safe.
Registries &registries()
{
    static Registries made;
    return made;
}

// A class with no usable resource stores nothing, so its next instance tries again.
void loadKernels(const QString &className, const Bundle &bundle)
{
    addProcessorRoutines();
    Registries &all = registries();
    {
        // The lock is dropped before the file is read and compiled. Two threads may therefore both
        // load a class; the later insert replaces the earlier one, and kernels already handed out
        // stay alive through their shared pointers.
        std::lock_guard lock(all.mutex);
        if (all.kernels.contains(className))
            return;
    }
    const auto path = bundle.pathForResource(className, QStringLiteral("cikernel"), QStringLiteral("Kernels"));
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    ClassKernels loaded;
    for (const auto &kernel : Kernel::compile(text, nullptr, className))
        loaded.kernels.emplace_back(kernel->name(), kernel);
    if (loaded.kernels.empty())
        return;
    std::lock_guard lock(all.mutex);
    all.kernels.insert(className, std::move(loaded));
}

// Returns a copy taken under the lock, so callers can walk it while other classes are being
// loaded.
std::optional<ClassKernels> kernelsOf(const QString &className)
{
    Registries &all = registries();
    std::lock_guard lock(all.mutex);
    const auto found = all.kernels.constFind(className);
    if (found == all.kernels.constEnd())
        return std::nullopt;
    return *found;
}

// The member pointer picks the table. The warning stops nothing: the list is stored anyway, and a
// second call for a class replaces its first list.
void registerList(QHash<QString, QStringList> Registries::*registry, const QString &className, const QStringList &list)
{
    if (className == QLatin1String("VXFilter"))
        Log::warning(QStringLiteral("cannot determing class, please use [self registerForCopying:]"));
    Registries &all = registries();
    std::lock_guard lock(all.mutex);
    (all.*registry).insert(className, list);
}

// No entry differs from an empty list: inputKeys falls back to the declared inputs only for a
// class that never registered.
std::optional<QStringList> registeredList(QHash<QString, QStringList> Registries::*registry, const QString &className)
{
    Registries &all = registries();
    std::lock_guard lock(all.mutex);
    const auto found = (all.*registry).constFind(className);
    if (found == (all.*registry).constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace

VXFilter::VXFilter(const QString &className, const Bundle &bundle) : Filter(className)
{
    loadKernels(className, bundle);
}

void VXFilter::registerClassFactory(const QString &className, platform::imaging::FilterRegistry::Factory factory)
{
    {
        Registries &all = registries();
        std::lock_guard lock(all.mutex);
        // Kept here as well as in the filter registry, where VXFilterConstructor may register the
        // same name with a factory that calls instanceOfClass; looking it up there instead could
        // loop.
        all.classes.insert(className, factory);
    }
    platform::imaging::FilterRegistry::registerFilter(className, std::move(factory));
}

std::shared_ptr<platform::imaging::Filter> VXFilter::instanceOfClass(const QString &className)
{
    platform::imaging::FilterRegistry::Factory factory;
    {
        Registries &all = registries();
        std::lock_guard lock(all.mutex);
        // Copied out so that it runs after the lock is released: the factory constructs a filter,
        // whose constructor locks the same non-recursive mutex in loadKernels and would deadlock.
        factory = all.classes.value(className);
    }
    return factory ? factory() : nullptr;
}

void VXFilter::registerInputKeys(const QString &className, const QStringList &keys)
{
    registerList(&Registries::inputKeys, className, keys);
}

void VXFilter::registerForCopying(const QString &className, const QStringList &keyPaths)
{
    registerList(&Registries::copyKeyPaths, className, keyPaths);
}

QStringList VXFilter::inputKeys() const
{
    return registeredList(&Registries::inputKeys, name()).value_or(Filter::inputKeys());
}

std::shared_ptr<const Kernel> VXFilter::kernel() const
{
    const auto entry = kernelsOf(name());
    if (!entry)
        return nullptr;
    if (entry->isDictionary())
        Log::warning(QStringLiteral("requesting single Kernel, even though the filter '%1 has multiple kernel in a "
                                    "Dictionary (%2)")
                         .arg(name(), entry->names()));
    // With several kernels the last in text order is returned after the warning: for routines a
    // then b, that is b.
    return entry->kernels.back().second;
}

std::shared_ptr<const Kernel> VXFilter::kernelWithName(const QString &kernelName) const
{
    const auto entry = kernelsOf(name());
    if (entry && entry->isDictionary()) {
        for (const auto &[routine, kernel] : entry->kernels) {
            if (routine == kernelName)
                return kernel;
        }
        Log::warning(QStringLiteral("Filter '%1' has no Kernel named '%2':\n%3").arg(name(), kernelName, entry->names()));
        return nullptr;
    }
    // Reached with one kernel or none. A lone kernel is returned whatever name was asked for.
    Log::warning(QStringLiteral("requesting named Kernel '%1' even thought '%2' has only one Kernel").arg(kernelName, name()));
    return entry ? entry->kernels.back().second : nullptr;
}

std::shared_ptr<platform::imaging::Filter> VXFilter::copy() const
{
    std::shared_ptr<Filter> copied = Filter::copy();
    auto *library = dynamic_cast<VXFilter *>(copied.get());
    if (!library)
        return copied;
    // Goes through the virtual accessors, so a subclass can carry over state that is no input.
    for (const QString &keyPath : registeredList(&Registries::copyKeyPaths, name()).value_or(QStringList()))
        library->setValueForKeyPath(keyPath, valueForKeyPath(keyPath));
    return copied;
}

QStringList VXFilter::kernelNames() const
{
    QStringList names;
    if (const auto entry = kernelsOf(name())) {
        for (const auto &[routine, kernel] : entry->kernels)
            names.append(routine);
    }
    return names;
}

double VXFilter::boundedLength(double length)
{
    // Tested first because std::clamp would hand not a number straight back. Otherwise 1500 gives
    // 1000 and -1500 gives -1000.
    if (std::isnan(length))
        return 0;
    return std::clamp(length, -maximumLength, maximumLength);
}

QVariantList VXFilter::arrayForRect(const QRectF &rect)
{
    // (-2.7, 3.9, 10.25, 8) becomes (-2, 3, 10.25, 8): toward zero, not down to -3.
    return {static_cast<qint64>(std::trunc(rect.x())), static_cast<qint64>(std::trunc(rect.y())),
            static_cast<float>(rect.width()), static_cast<float>(rect.height())};
}

QRectF VXFilter::rectFromArray(const QVariantList &array)
{
    if (array.size() != 4)
        return {};
    return QRectF(array[0].toDouble(), array[1].toDouble(), array[2].toDouble(), array[3].toDouble());
}

QVector4D VXFilter::vectorForRect(const QRectF &rect)
{
    return QVector4D(float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height()));
}

void VXFilter::storeDefaultsWhereMissing(const QStringList &keys) const
{
    for (const QString &key : keys)
        storeWhereMissing(key, attributesForKey(key).value(platform::imaging::attribute::Default));
}

void VXFilter::storeWhereMissing(const QString &key, const QVariant &fallback) const
{
    // A value already set is kept. The store below uses the virtual setValue, which
    // VXGradientMapFilter needs to render its lookup image.
    if (value(key).isValid() || !fallback.isValid())
        return;
    // One thread configures and renders a filter at a time, so a render may complete its inputs.
    const_cast<VXFilter *>(this)->setValue(key, fallback);
}

platform::imaging::Image VXFilter::applyKernel(const std::shared_ptr<const Kernel> &kernel, const QRectF &extent,
                                               const QList<Kernel::Argument> &arguments, const Kernel::ApplyOptions &options)
{
    if (!kernel)
        return {};
    return kernel->apply(rectFromArray(arrayForRect(extent)), arguments, options);
}

void VXFilter::postSettingsChanged() const
{
    // Cast to Filter first, since a void pointer keeps no type: observers must get the address
    // that a Filter pointer holds.
    NotificationCenter::defaultCenter().post(settingsNotification, static_cast<const void *>(static_cast<const Filter *>(this)));
}

void VXFilter::postOutputChanged() const
{
    NotificationCenter::defaultCenter().post(updateNotification, static_cast<const void *>(static_cast<const Filter *>(this)));
}
