/*
 * Unifies mixed line ends, then cuts the text at the line feeds.
 */
#include "library/subtitles/TextLines.h"

namespace TextLines {

QString withLineFeeds(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString result = text;
    // Pairs go first; otherwise one "\r\n" would become two line feeds.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

QStringList split(const QString &text)
{
    QStringList lines = withLineFeeds(text).split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace TextLines
