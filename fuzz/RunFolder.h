#pragma once

// Where a fuzz run writes. The code under test writes settings, temporary copies of pictures
// and packages into the user's folders and the temporary folder; a run of millions of inputs
// would leave them there. Before anything looks those folders up, they are pointed into a folder
// of the run's own inside the folder the run starts in, which goes, with all in it, when the run
// ends (libFuzzer ends with exit()).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzz {

// The run's folder, made on the first call (from LLVMFuzzerInitialize).
inline QString keepWritesInRunFolder()
{
    // Never destroyed: it goes among the exit handlers, after the code under test is done.
    static QTemporaryDir *const folder = [] {
        auto *made = new QTemporaryDir(QDir::currentPath() + QStringLiteral("/fuzz-run-XXXXXX"));
        const struct {
            const char *variable;
            const char *name;
        } places[] = {{"TMPDIR", "tmp"},         {"XDG_RUNTIME_DIR", "runtime"}, {"XDG_CONFIG_HOME", "config"},
                      {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},    {"XDG_STATE_HOME", "state"},
                      {"HOME", "home"}};
        for (const auto &place : places) {
            const QString path = made->filePath(QString::fromLatin1(place.name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(place.variable, QFile::encodeName(path));
        }
        return made;
    }();
    static const bool removedAtExit = std::atexit([] { folder->remove(); }) == 0;
    Q_UNUSED(removedAtExit);
    return folder->path();
}

}  // namespace fuzz
