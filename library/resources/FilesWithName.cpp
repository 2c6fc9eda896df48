/*
 * Lists a folder, hidden entries included, and keeps the regular files whose stem equals the given
 * name.
 */
#include "library/resources/FilesWithName.h"

#include "platform/foundation/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace QVXExtension {

QStringList filesWithName(const QString &name, const QString &folder)
{
    const QDir directory(folder);
    QStringList paths;
    const QStringList items = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Unsorted);
    for (const QString &item : items) {
        // Only the last extension is cut off, so "Song.final.txt" matches "Song.final" and not
        // "Song". The cheap name comparison runs first, which spares other entries the file check.
        if (QFileInfo(item).completeBaseName() == name && platform::foundation::RegularFile::isRegular(directory.filePath(item)))
            paths.append(directory.filePath(item));
    }
    return paths;
}

}  // namespace QVXExtension
