#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace Tessarine {

// Compiled expressions kept under the pattern as given; the stored expression is the pattern
// anchored at the start ("^(?:pattern)", so that every alternative is anchored), compiled with no
// options. Safe to use from several threads. Patterns may come from outside, so the cache keeps
// at most `capacity` of them and lets the oldest go first: a pattern let go is compiled again.
class RegularExpressionCache {
public:
    static constexpr qsizetype capacity = 512;

    // The anchored expression for a pattern, compiled and kept on first use; none when the
    // pattern does not compile (nothing is kept then).
    std::optional<QRegularExpression> anchored(const QString &pattern);

    bool contains(const QString &pattern) const;
    // The kept expression, or an empty one.
    QRegularExpression value(const QString &pattern) const;
    void remove(const QString &pattern);
    qsizetype size() const;

private:
    mutable QMutex m_lock;
    QHash<QString, QRegularExpression> m_expressions;
    QList<QString> m_oldestFirst;
};

} // namespace Tessarine
