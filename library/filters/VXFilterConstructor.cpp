/*
 * Maps the names in plug-in descriptions to library classes and makes filters from them, through
 * the filter registry or directly by filterWithName. Both routes end in VXFilter::instanceOfClass,
 * so a class must be registered there by the time a filter is made.
 */
#include "library/filters/VXFilterConstructor.h"

#include "library/filters/VXFilter.h"
#include "platform/imaging/FilterRegistry.h"

namespace {
const QString classKey = QStringLiteral("CIFilterClass");
}

VXFilterConstructor &VXFilterConstructor::sharedFilterConstructor()
{
    static VXFilterConstructor shared;
    return shared;
}

void VXFilterConstructor::registerFilterInDescription(const QVariantMap &description)
{
    sharedFilterConstructor().registerDescription(description);
}

void VXFilterConstructor::registerDescription(const QVariantMap &description)
{
    const QVariantMap list = description.value(QStringLiteral("CIPlugInFilterList")).toMap();
    // Descriptions add up; a filter name met again takes the newer entry.
    m_filters.insert(list);
    for (auto entry = list.cbegin(); entry != list.cend(); ++entry) {
        const QString className = entry.value().toMap().value(classKey).toString();
        if (className.isEmpty())
            continue;
        // Only the class name is captured, and the class is looked up when the filter is made, so
        // a description may be registered before its classes.
        for (const QString &name : {className, entry.key()})
            platform::imaging::FilterRegistry::registerFilter(name, [className] { return VXFilter::instanceOfClass(className); });
    }
}

QVariantMap VXFilterConstructor::descriptionForClassName(const QString &className) const
{
    for (const QVariant &entry : m_filters) {
        if (entry.toMap().value(classKey).toString() == className)
            return entry.toMap();
    }
    return {};
}

std::shared_ptr<platform::imaging::Filter> VXFilterConstructor::filterWithName(const QString &name) const
{
    QVariantMap entry = m_filters.value(name).toMap();
    // A filter name wins over an equal class name.
    if (entry.isEmpty())
        entry = descriptionForClassName(name);
    const QString className = entry.value(classKey).toString();
    return className.isEmpty() ? nullptr : VXFilter::instanceOfClass(className);
}
