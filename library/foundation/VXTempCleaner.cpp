#include "library/foundation/VXTempCleaner.h"

#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using platform::foundation::Log;

namespace {

constexpr int randomNameLength = 10;

// Folders are made exclusively: an existing name, even one planted by someone else, is never
// taken over but drawn again.
std::optional<QString> makeFolderWithRandomName(const QString &parent)
{
    for (;;) {
        const QString path = parent + QLatin1Char('/') + QVXExtension::randomStringWithLength(randomNameLength);
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        if (errno != EEXIST) {
            Log::warning(QStringLiteral("Could not create folder %1 because %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
            return std::nullopt;
        }
    }
}

void removeItem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool isEmptyFolder(const QString &path)
{
    const QDir folder(path);
    return folder.exists()
        && folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

}  // namespace

std::optional<QString> VXCreateTempFolder()
{
    const auto root = QVXExtension::tempDocumentFolder();
    if (!root)
        return std::nullopt;
    return makeFolderWithRandomName(*root);
}

VXTempCleaner::VXTempCleaner()
    : m_resourcePath(VXCreateTempFolder())
{
    if (auto *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &m_quitContext, [this] { flush(); });
}

VXTempCleaner::~VXTempCleaner()
{
    flush();
}

VXTempCleaner &VXTempCleaner::sharedTempCleaner()
{
    // Never destroyed: the quit notification cleans up, and a static destructor would run after
    // the application object is gone.
    static auto *shared = new VXTempCleaner;
    return *shared;
}

std::optional<QString> VXTempCleaner::tempURLWithExtension(const std::optional<QString> &extension)
{
    const auto root = QVXExtension::tempDocumentFolder();
    if (!root)
        return std::nullopt;
    if (!extension || extension->isEmpty())
        return makeFolderWithRandomName(*root);
    return QVXExtension::freeRandomPath(*root, *extension);
}

std::optional<QString> VXTempCleaner::tempFileURLWithExtension(const QString &extension)
{
    const auto root = QVXExtension::tempDocumentFolder();
    if (!root)
        return std::nullopt;
    QString folder = *root;
    const QString displayName =
        platform::foundation::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString();
    if (!displayName.isEmpty()) {
        folder += QLatin1Char('/') + displayName;
        if (!platform::foundation::PrivateTemporaryDirectory::makePrivateFolder(folder)) {
            Log::warning(QStringLiteral("Could not create folder %1 because %2")
                             .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
            return std::nullopt;
        }
    }
    const QString path = QVXExtension::freeRandomPath(folder, extension);
    sharedTempCleaner().addFile(path);
    return path;
}

std::optional<QString> VXTempCleaner::tempCopyFor(const QString &source, const std::optional<QString> &baseName)
{
    auto &cleaner = sharedTempCleaner();
    const auto copy = cleaner.tempCopyURLFor(source, baseName);
    if (!copy)
        return std::nullopt;
    return QFileInfo(*cleaner.m_resourcePath).fileName() + QLatin1Char('/') + QFileInfo(*copy).fileName();
}

std::optional<QString> VXTempCleaner::fileURLForName(const QString &fileName)
{
    const auto folder = VXCreateTempFolder();
    if (!folder)
        return std::nullopt;
    const QString path = *folder + QLatin1Char('/') + fileName;
    addFile(path);
    return path;
}

void VXTempCleaner::addFile(const QString &path)
{
    m_tempURLs.append(path);
}

std::optional<QString> VXTempCleaner::tempCopyURLFor(const QString &source, const std::optional<QString> &baseName)
{
    // Made again when something removed it (the last copy flushed, a sweep of the private
    // temporary folder, which is made again as well): copies would fail for the rest of the run.
    if (!m_resourcePath || !QFileInfo(*m_resourcePath).isDir())
        m_resourcePath = VXCreateTempFolder();
    if (!m_resourcePath)
        return std::nullopt;
    const VXResourceInfo info = QVXExtension::resourceInfo(source);
    const QString name = baseName.value_or(info.name);
    QString fileName = QStringLiteral("QVX-X#%1#%2").arg(m_resourceCounter, 3, 10, QLatin1Char('0')).arg(name);
    if (info.options)
        fileName += QLatin1Char('#') + *info.options;
    const QString extension = QFileInfo(source).suffix();
    if (!extension.isEmpty())
        fileName += QLatin1Char('.') + extension;
    const QString destination = *m_resourcePath + QLatin1Char('/') + fileName;

    QFile file(source);
    if (file.copy(destination))
        addFile(destination);
    else
        Log::warning(QStringLiteral("Could not copy %1 to %2 for this reason %3").arg(source, destination, file.errorString()));
    // A failed number is not given out again.
    ++m_resourceCounter;
    return destination;
}

void VXTempCleaner::flush()
{
    for (const QString &path : std::as_const(m_tempURLs)) {
        removeItem(path);
        const QString folder = QFileInfo(path).absolutePath();
        if (isEmptyFolder(folder))
            QDir().rmdir(folder);
    }
    m_tempURLs.clear();
}
