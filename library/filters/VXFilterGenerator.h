/*
 * Builds one VXGroupedFilter by passing each call straight on to it: connect filters or constants
 * to inputs, export keys, then take the result with filter().
 */
#pragma once

#include "library/filters/VXGroupedFilter.h"

#include <memory>

// Assembles a grouped filter step by step.
class VXFilterGenerator {
public:
    static std::unique_ptr<VXFilterGenerator> filterGenerator() { return std::make_unique<VXFilterGenerator>(); }

    void exportKey(const QString &key, const std::shared_ptr<platform::imaging::Filter> &filter, const QString &name = {})
    {
        m_generatedFilter->exportKey(key, filter, name);
    }
    void connectObject(const std::shared_ptr<platform::imaging::Filter> &source, const QString &sourceKey,
                       const std::shared_ptr<platform::imaging::Filter> &target, const QString &targetKey)
    {
        m_generatedFilter->connectObject(source, sourceKey, target, targetKey);
    }
    // Feeds a fixed value to the target's input, where the overload above links one filter's key
    // to another's.
    void connectObject(const QVariant &constant, const std::shared_ptr<platform::imaging::Filter> &target,
                       const QString &targetKey)
    {
        m_generatedFilter->connectObject(constant, target, targetKey);
    }
    // The group itself, not a copy: later builder calls still change it.
    std::shared_ptr<VXGroupedFilter> filter() const { return m_generatedFilter; }

private:
    // Created with the generator and never replaced, so filter() is never null and a second group
    // needs a second generator.
    std::shared_ptr<VXGroupedFilter> m_generatedFilter = std::make_shared<VXGroupedFilter>();
};
