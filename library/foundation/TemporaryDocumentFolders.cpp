#include "library/foundation/TemporaryDocumentFolders.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace QVXExtension {

using platform::foundation::Log;

namespace {

constexpr int folderNameLength = 10;

QStringList stemsWithExtension(const QString &extension)
{
    QStringList stems;
    for (const QString &path : tempDocumentsFor(extension))
        stems.append(QFileInfo(path).completeBaseName());
    return stems;
}

}  // namespace

QString randomStringWithLength(int length, const std::optional<QStringList> &taken)
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    if (length <= 0)
        return QString();
    QString result;
    do {
        result.clear();
        for (int i = 0; i < length; ++i)
            result.append(alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size()))));
    } while (taken && taken->contains(result));
    return result;
}

std::optional<QString> tempDocumentFolder()
{
    return platform::foundation::PrivateTemporaryDirectory::path();
}

QString freeRandomPath(const QString &folder, const QString &extension)
{
    for (;;) {
        QString path = folder + QLatin1Char('/') + randomStringWithLength(folderNameLength);
        if (!extension.isEmpty())
            path += QLatin1Char('.') + extension;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
}

std::optional<QString> tempDocumentFolderFor(const QString &extension)
{
    const auto parent = tempDocumentFolder();
    if (!parent)
        return std::nullopt;
    const QStringList taken = stemsWithExtension(extension);
    for (;;) {
        QString name = randomStringWithLength(folderNameLength, taken);
        if (!extension.isEmpty())
            name += QLatin1Char('.') + extension;
        const QString path = *parent + QLatin1Char('/') + name;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        if (errno != EEXIST) {
            Log::warning(QStringLiteral("Could not create Temp Folder at %1 because %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
            return std::nullopt;
        }
    }
}

QStringList tempDocumentsFor(const QString &extension)
{
    const auto folder = tempDocumentFolder();
    if (!folder)
        return {};
    const QDir directory(*folder);
    QStringList paths;
    const QStringList names = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Unsorted);
    for (const QString &name : names) {
        if (QFileInfo(name).suffix().toLower() == extension.toLower())
            paths.append(directory.filePath(name));
    }
    return paths;
}

}  // namespace QVXExtension
