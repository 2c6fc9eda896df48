#include "platform/foundation/PrivateTemporaryDirectory.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

QString parentFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

QString folderPrefix()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorvanta") : name;
}

std::mutex folderMutex;
QString folder;

}  // namespace

std::optional<QString> PrivateTemporaryDirectory::path()
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    // Made again when something removed it (a clean-up that empties it, a system temp sweep).
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    QByteArray pattern = QFile::encodeName(parentFolder() + QLatin1Char('/') + folderPrefix() + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::warning(QStringLiteral("Could not create the private temporary folder in ") + parentFolder()
                     + QStringLiteral(" because ") + QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    folder = QFile::decodeName(pattern);
    return folder;
}

void PrivateTemporaryDirectory::remove()
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    if (folder.isEmpty())
        return;
    QDir(folder).removeRecursively();
    folder.clear();
}

bool PrivateTemporaryDirectory::makePrivateFolder(const QString &path)
{
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(cleaned).isDir())
        return true;
    const QString parent = QFileInfo(cleaned).path();
    if (parent != cleaned && !makePrivateFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(cleaned).constData(), 0700) == 0 || QFileInfo(cleaned).isDir();
}

}  // namespace platform::foundation
