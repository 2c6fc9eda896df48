#pragma once

#include "platform/imaging/Filter.h"

#include <QVariantMap>

#include <memory>

// Registers library filter classes by the names of a filter plug-in description: the entries
// under "CIPlugInFilterList", filter name to a dictionary naming the class under
// "CIFilterClass". Each filter is then made by its filter name and by its class name.
class VXFilterConstructor {
public:
    static VXFilterConstructor &sharedFilterConstructor();
    static void registerFilterInDescription(const QVariantMap &description);

    void registerDescription(const QVariantMap &description);
    // The entry whose "CIFilterClass" is the name; empty when there is none.
    QVariantMap descriptionForClassName(const QString &className) const;
    // Null for a name that was never registered or a class that is not known.
    std::shared_ptr<platform::imaging::Filter> filterWithName(const QString &name) const;

private:
    QVariantMap m_filters;
};
