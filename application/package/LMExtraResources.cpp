/*
 * Takes the entries one at a time through the same steps: work out the target path, accept a copy
 * that is already there, make the target's folder, check the source file in the package, then
 * copy. A failed step logs a warning and skips only that entry, so the answer can be shorter than
 * the list but keeps its order. Without a temporary folder nothing is copied and the answer is
 * empty.
 */
#include "application/package/LMExtraResources.h"

#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/resources/ResourceNameSafety.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::foundation::Log;

namespace LMExtraResources {

namespace {

void warnOfCopy(const QString &source, const QString &target, const QString &reason)
{
    Log::warning(QStringLiteral("Could not copy image resource %1 to %2 because %3").arg(source, target, reason));
}

// The package's own regular file, or an empty text with the reason.
QString packageFile(const QString &packagePath, const QString &fileName, QString *reason)
{
    const QString source = packagePath + QStringLiteral("/Resources/") + fileName;
    const QFileInfo file(source);
    const QString folder = QFileInfo(packagePath + QStringLiteral("/Resources")).canonicalFilePath();
    const QString package = QFileInfo(packagePath).canonicalFilePath();
    // isFile() follows links, so a link to a regular file would pass if isSymLink() were not asked
    // as well.
    if (file.isSymLink() || !file.isFile()) {
        *reason = QStringLiteral("it is no regular file of the package");
        return {};
    }
    // Comparing resolved paths also catches a "Resources" folder that is itself a link: for
    // package /p/A with Resources leading to /x, folder is /x and not /p/A/Resources. A package
    // that does not exist resolves to an empty text and is refused too.
    if (package.isEmpty() || folder != package + QStringLiteral("/Resources")
        || file.canonicalFilePath() != folder + QLatin1Char('/') + fileName) {
        *reason = QStringLiteral("it lies outside the package");
        return {};
    }
    return source;
}

}  // namespace

QStringList copyIntoTemporaryFolder(const QString &packagePath, const QStringList &entries)
{
    QStringList present;
    const std::optional<QString> root = QVXExtension::tempDocumentFolder();
    if (!root)
        return present;
    for (const QString &entry : entries) {
        const QString target = QDir::cleanPath(*root + QLatin1Char('/') + entry);
        const QString fileName = QFileInfo(target).fileName();
        if (entry.isEmpty() || !ResourceNameSafety::isContained(entry) || fileName.isEmpty() || fileName == QStringLiteral(".")
            || !target.startsWith(*root + QLatin1Char('/'))) {
            warnOfCopy(entry, target, QStringLiteral("the name leaves the resource folder"));
            continue;
        }
        // An existing file is neither compared nor replaced. An entry listed twice is copied once,
        // found here the second time, and answered twice.
        if (QFileInfo(target).isFile()) {
            present.append(entry);
            continue;
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder)) {
            Log::warning(QStringLiteral("Could not create path %1 because %2").arg(folder, QStringLiteral("the folder could not be made")));
            continue;
        }
        QString reason;
        // The source is looked up by file name alone: entry "frames/a.png" is read from
        // Resources/a.png but written to frames/a.png below the temporary folder.
        const QString source = packageFile(packagePath, fileName, &reason);
        if (source.isEmpty()) {
            warnOfCopy(packagePath + QStringLiteral("/Resources/") + fileName, target, reason);
            continue;
        }
        QFile file(source);
        if (!file.copy(target)) {
            warnOfCopy(source, target, file.errorString());
            continue;
        }
        VXTempCleaner::sharedTempCleaner().addFile(target);
        present.append(entry);
    }
    return present;
}

}  // namespace LMExtraResources
