/*
 * Runs a graph of inner filters behind the interface of a single one. exportKey and connectObject
 * build the graph and take a private copy of a filter when they first need one; the maps find it
 * again by the address string of the caller's filter. Writes go straight to the inner filters and
 * mark only those as dirty. A read of an exported output first spreads the marks downstream, then
 * pulls values from the sources towards the output and clears the marks on the way.
 */
#include "library/filters/VXGroupedFilter.h"

#include "platform/foundation/Log.h"

using platform::foundation::Log;
using platform::imaging::Filter;
using platform::imaging::Image;

VXGroupedFilter::VXGroupedFilter() : Filter(QStringLiteral("VXGroupedFilter")) {}

QString VXGroupedFilter::objectKey(const Filter *filter)
{
    return QString::asprintf("%p", static_cast<const void *>(filter));
}

// The first call for a filter copies it and marks the copy dirty, so that its first read pulls in
// its connections; later calls return that same copy. A null filter gives null, which the callers
// take as a reason to stop.
std::shared_ptr<Filter> VXGroupedFilter::internFilterForFilter(const std::shared_ptr<Filter> &filter)
{
    if (!filter)
        return nullptr;
    const QString key = objectKey(filter.get());
    if (!m_filters.contains(key)) {
        m_filters.insert(key, filter->copy());
        m_originals.insert(key, filter);
        m_dirtyFilters.insert(key);
    }
    return m_filters.value(key);
}

void VXGroupedFilter::exportKey(const QString &key, const std::shared_ptr<Filter> &filter, const QString &name)
{
    const std::shared_ptr<Filter> inner = internFilterForFilter(filter);
    if (!inner)
        return;
    const QString exported = name.isEmpty() ? key : name;
    const Target target{objectKey(filter.get()), key};
    // A key that is both an input and an output of the inner filter is exported as an input,
    // because this test comes first. One exported name cannot serve both directions.
    if (inner->inputKeys().contains(key)) {
        if (m_outputValues.contains(exported)) {
            Log::line(QStringLiteral("VXGroupedFilter: Key %1 is already exported as an output key.").arg(exported));
            return;
        }
        if (!m_inputValues.contains(exported))
            m_inputValues.append(exported);
        // Several inner inputs may share one exported name; setValue then writes to all of them.
        m_inputMapping[exported].push_back(target);
    } else if (inner->outputKeys().contains(key)) {
        if (m_inputValues.contains(exported)) {
            Log::line(QStringLiteral("VXGroupedFilter: Key %1 is already exported as an input key.").arg(exported));
            return;
        }
        if (!m_outputValues.contains(exported))
            m_outputValues.append(exported);
        // An output name has a single source: the first mapping stays and a later one is only
        // logged.
        if (m_outputMapping.contains(exported))
            Log::line(QStringLiteral("VXGroupedFilter: Mapping already exists for key %1.").arg(key));
        else
            m_outputMapping.insert(exported, target);
    } else {
        Log::line(QStringLiteral("VXGroupedFilter: Cannot export %1 as it is neither an input nor output key.").arg(key));
    }
}

void VXGroupedFilter::connectObject(const std::shared_ptr<Filter> &source, const QString &sourceKey,
                                    const std::shared_ptr<Filter> &target, const QString &targetKey)
{
    const QString sourceObject = objectKey(source.get());
    const QString targetObject = objectKey(target.get());
    // With A feeding B and B feeding C, connecting C to A asks whether A already feeds C, finds it
    // through B and refuses. The recursive walks in this class rely on this check to come to an
    // end.
    if (sourceObject == targetObject || feeds(targetObject, sourceObject)) {
        Log::warning(QStringLiteral("VXGroupedFilter: connecting %1 to %2 would make a cycle").arg(sourceKey, targetKey));
        return;
    }
    // Only the target is copied here. A source gets its copy from exportKey or from a connection
    // into it, and valueForKey yields an empty value for a source without one.
    if (!internFilterForFilter(target))
        return;
    // Kept alive so that the address stays this filter's while the group exists.
    if (source && !m_originals.contains(sourceObject))
        m_originals.insert(sourceObject, source);
    const Connection connection{sourceObject, sourceKey, {}, targetObject, targetKey};
    // Filed under the target, since the walks go from a filter back to what feeds it;
    // m_connections keeps the overall order for copy().
    m_inverseMapping[targetObject].push_back(connection);
    m_connections.push_back(connection);
}

void VXGroupedFilter::connectObject(const QVariant &constant, const std::shared_ptr<Filter> &target, const QString &targetKey)
{
    const std::shared_ptr<Filter> inner = internFilterForFilter(target);
    if (!inner)
        return;
    inner->setValue(targetKey, constant);
    // The empty source object marks a constant. It stays out of m_inverseMapping because the value
    // is already set and there is nothing to pull.
    m_connections.push_back({QString(), QString(), constant, objectKey(target.get()), targetKey});
}

// Whether the source's value reaches the target through the connections made so far.
bool VXGroupedFilter::feeds(const QString &source, const QString &target) const
{
    // Searches upstream from the target, through each direct source in turn.
    for (const Connection &connection : m_inverseMapping.value(target)) {
        if (connection.sourceObject == source || feeds(source, connection.sourceObject))
            return true;
    }
    return false;
}

QStringList VXGroupedFilter::inputKeys() const
{
    return m_inputValues;
}

QStringList VXGroupedFilter::outputKeys() const
{
    return m_outputValues;
}

void VXGroupedFilter::setValue(const QString &key, const QVariant &value)
{
    if (!m_inputValues.contains(key)) {
        Filter::setValue(key, value);
        return;
    }
    for (const Target &target : m_inputMapping.value(key)) {
        // Filters further downstream are not marked here; calculateDirtyStateClosure derives that
        // when an output is read.
        m_dirtyFilters.insert(target.object);
        m_filters.value(target.object)->setValue(target.key, value);
    }
}

QVariant VXGroupedFilter::value(const QString &key) const
{
    if (m_outputMapping.contains(key)) {
        const Target target = m_outputMapping.value(key);
        // Has to run before the pull: valueForKey looks only at an object's own mark and would
        // otherwise return the old value of a clean filter behind a dirty one.
        calculateDirtyStateClosure(target.object);
        return valueForKey(target.key, target.object);
    }
    if (m_inputValues.contains(key)) {
        // The first target answers for all that share the name. The list is not empty, as
        // exportKey adds a target whenever it adds an input name.
        const Target target = m_inputMapping.value(key).front();
        return m_filters.value(target.object)->value(target.key);
    }
    return Filter::value(key);
}

Image VXGroupedFilter::outputImage() const
{
    if (!m_outputMapping.contains(QStringLiteral("outputImage")))
        return {};
    return value(QStringLiteral("outputImage")).value<Image>();
}

void VXGroupedFilter::calculateDirtyStateClosure(const QString &objectString) const
{
    for (const Connection &connection : m_inverseMapping.value(objectString)) {
        // Sources are settled first, so that a mark set far upstream travels through every filter
        // in between.
        calculateDirtyStateClosure(connection.sourceObject);
        if (m_dirtyFilters.contains(connection.sourceObject))
            m_dirtyFilters.insert(objectString);
    }
}

QVariant VXGroupedFilter::valueForKey(const QString &key, const QString &objectString) const
{
    const std::shared_ptr<Filter> inner = m_filters.value(objectString);
    if (!inner)
        return {};
    if (m_dirtyFilters.contains(objectString)) {
        ++m_recomputations;
        // Each source is brought up to date before its value is handed on. If A feeds B through
        // two connections and both are dirty, the first pull recomputes A and clears its mark, the
        // second just reads it, and m_recomputations grows by two.
        for (const Connection &connection : m_inverseMapping.value(objectString))
            inner->setValue(connection.targetKey, valueForKey(connection.sourceKey, connection.sourceObject));
        m_dirtyFilters.remove(objectString);
    }
    return inner->value(key);
}

// Replays the connections and exports on a new group, with this group's inner filters in the role
// of the caller's. The new group therefore copies them again, together with the values they hold,
// and shares ownership of them.
std::shared_ptr<Filter> VXGroupedFilter::copy() const
{
    auto group = std::make_shared<VXGroupedFilter>();
    for (const Connection &connection : m_connections) {
        const std::shared_ptr<Filter> target = m_filters.value(connection.targetObject);
        if (connection.sourceObject.isEmpty()) {
            // Takes the target's present value, not the stored constant, so a value set since then
            // is carried over.
            group->connectObject(target->value(connection.targetKey), target, connection.targetKey);
            continue;
        }
        const std::shared_ptr<Filter> source = m_filters.value(connection.sourceObject);
        if (source)
            group->connectObject(source, connection.sourceKey, target, connection.targetKey);
    }
    for (const QString &name : m_inputValues) {
        // Passing the exported name keeps renamed keys and inputs with several targets as they
        // were.
        for (const Target &target : m_inputMapping.value(name))
            group->exportKey(target.key, m_filters.value(target.object), name);
    }
    for (const QString &name : m_outputValues) {
        const Target target = m_outputMapping.value(name);
        group->exportKey(target.key, m_filters.value(target.object), name);
    }
    return group;
}

QString VXGroupedFilter::description() const
{
    QString text = QStringLiteral("<- ");
    for (const QString &name : m_inputValues)
        text += name + QLatin1Char(' ');
    text += QStringLiteral("-> ");
    for (const QString &name : m_outputValues)
        text += name + QLatin1Char(' ');
    return text;
}
