/*
 * Reads the settings of shade pictures from their file names alone, for one file or for a folder's
 * PNG files, without decoding a picture.
 */
#include "library/frames/VXFrameShadeSettings.h"

#include "library/resources/ResourceIdentifier.h"

#include <QDir>
#include <QUrl>

QVariantMap VXFrameShadeSettings::settingsForFile(const QString &path)
{
    const VXResourceInfo info = QVXExtension::resourceInfo(path);
    const QStringList parts = info.options.value_or(QString()).split(QLatin1Char('-'));
    const auto number = [&parts](qsizetype index, double fallback) {
        bool ok = false;
        const double value = index < parts.size() ? parts.at(index).toDouble(&ok) : 0.0;
        // A part that is absent or no number takes its fallback: "12-x" gives width 12 and corner
        // 0.
        return ok ? value : fallback;
    };
    QVariantMap settings{{QStringLiteral("url"), QUrl::fromLocalFile(path)},
                         {QStringLiteral("width"), number(0, 256.0)},
                         {QStringLiteral("corner"), number(1, 0.0)},
                         {QStringLiteral("repeat.x"), number(2, 0.0)},
                         {QStringLiteral("repeat.y"), number(3, 0.0)}};
    for (qsizetype index = 4; index < parts.size(); ++index) {
        const QString &part = parts.at(index);
        // "E#003" becomes "FRM-E#003#"; the closing "#" keeps the prefix from also matching a
        // longer number.
        const QString mask = QStringLiteral("FRM-%1#").arg(part);
        if (part.startsWith(QLatin1Char('I')))
            settings.insert(QStringLiteral("internal"), mask);
        else if (part.startsWith(QLatin1Char('E')))
            settings.insert(QStringLiteral("external"), mask);
    }
    return settings;
}

QHash<QString, QVariantMap> VXFrameShadeSettings::settingsForFolder(const QString &folder)
{
    QHash<QString, QVariantMap> settings;
    const QDir directory(folder);
    // Files that share an identifier name share one entry, which the last one listed fills.
    for (const QString &file : directory.entryList({QStringLiteral("*.png")}, QDir::Files))
        settings.insert(QVXExtension::resourceIDName(file), settingsForFile(directory.filePath(file)));
    return settings;
}
