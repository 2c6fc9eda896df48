/*
 * Keeps compiled expressions in a hash, with a list of the same patterns in order of insertion to
 * decide which one goes first. One mutex guards both, and each pattern in the hash must stand
 * exactly once in the list, so anchored() and remove() change the two together.
 */
#include "Tessarine/foundation/RegularExpressionCache.h"

#include <QMutexLocker>

namespace Tessarine {

std::optional<QRegularExpression> RegularExpressionCache::anchored(const QString &pattern)
{
    {
        const QMutexLocker locker(&m_lock);
        const auto found = m_expressions.constFind(pattern);
        if (found != m_expressions.constEnd())
            return found.value();
    }
    // Compiled outside the lock; two threads that both miss compile the same pattern, and the
    // second keeps the first one's.
    QRegularExpression expression(QStringLiteral("^(?:") + pattern + QLatin1Char(')'));
    if (!expression.isValid())
        return std::nullopt;
    const QMutexLocker locker(&m_lock);
    // Looked up again because another thread may have stored the pattern meanwhile; appending it
    // twice would leave a stale entry in the order list.
    const auto found = m_expressions.constFind(pattern);
    if (found != m_expressions.constEnd())
        return found.value();
    // A hit does not renew a pattern's place, so eviction follows age, not use.
    if (m_oldestFirst.size() >= capacity)
        m_expressions.remove(m_oldestFirst.takeFirst());
    m_expressions.insert(pattern, expression);
    m_oldestFirst.append(pattern);
    return expression;
}

bool RegularExpressionCache::contains(const QString &pattern) const
{
    const QMutexLocker locker(&m_lock);
    return m_expressions.contains(pattern);
}

QRegularExpression RegularExpressionCache::value(const QString &pattern) const
{
    const QMutexLocker locker(&m_lock);
    return m_expressions.value(pattern);
}

void RegularExpressionCache::remove(const QString &pattern)
{
    const QMutexLocker locker(&m_lock);
    if (m_expressions.remove(pattern))
        m_oldestFirst.removeOne(pattern);
}

qsizetype RegularExpressionCache::size() const
{
    const QMutexLocker locker(&m_lock);
    return m_expressions.size();
}

} // namespace Tessarine
