/*
 * Works out the shader folder's path, carries over shaders from the older nested folder, then
 * creates whatever is still absent.
 */
#include "platform/gpu/ShaderCacheFolder.h"

#include <QDir>
#include <QFileInfo>

namespace platform::gpu {

QString ShaderCacheFolder::prepare(const QString &cacheHome, const QString &program)
{
    if (cacheHome.isEmpty() || program.isEmpty())
        return {};
    const QString programFolder = cacheHome + QLatin1Char('/') + program;
    const QString folder = programFolder + QStringLiteral("/shaders");
    // With cache home /c and program p, shaders move from /c/p/p/shaders to /c/p/shaders.
    const QString oldProgramFolder = programFolder + QLatin1Char('/') + program;
    if (QFileInfo(oldProgramFolder).isDir()) {
        const QString oldFolder = oldProgramFolder + QStringLiteral("/shaders");
        // A rename keeps the shaders compiled so far; nothing else of ours lived there.
        if (!QFileInfo::exists(folder) && QFileInfo(oldFolder).isDir())
            QDir().rename(oldFolder, folder);
        // Must follow the rename, or the shaders would be deleted with this tree.
        QDir(oldProgramFolder).removeRecursively();
    }
    QDir().mkpath(folder);
    return folder;
}

}  // namespace platform::gpu
