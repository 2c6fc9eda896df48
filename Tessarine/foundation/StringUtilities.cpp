#include "Tessarine/foundation/StringUtilities.h"

namespace Tessarine {

QHash<QString, QRegularExpression>& regularExpressionCache()
{
    static QHash<QString, QRegularExpression> cache;
    return cache;
}

std::optional<QRegularExpression> anchoredRegularExpression(const QString& pattern)
{
    auto& cache = regularExpressionCache();
    const auto found = cache.constFind(pattern);
    if (found != cache.constEnd())
        return found.value();
    QRegularExpression expression(QStringLiteral("^") + pattern);
    if (!expression.isValid())
        return std::nullopt;
    cache.insert(pattern, expression);
    return expression;
}

std::optional<QString> match(const QString& text, const QString& pattern)
{
    const std::optional<QRegularExpression> expression = anchoredRegularExpression(pattern);
    if (!expression)
        return std::nullopt;
    const QRegularExpressionMatch found = expression->match(text);
    if (!found.hasMatch())
        return std::nullopt;
    return found.captured(0);
}

} // namespace Tessarine
