#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::foundation {

// The process's own temporary folder: made on first use, with an unpredictable name and
// mode 0700 under $XDG_RUNTIME_DIR (or the system's temporary folder when there is none), so
// that other users of a shared machine can neither read what the program puts there nor plant
// links for it to follow. While the process lives it holds a lock on the file ".owner" in it, so
// that a later run knows the folder of a run that is gone.
class PrivateTemporaryDirectory {
public:
    PrivateTemporaryDirectory() = delete;

    // None (after a warning line) when the folder cannot be made; made anew when it was removed.
    static std::optional<QString> path();
    // Removes the folder with all it holds, when the program ends: nothing of it outlives the
    // process. A later path() makes a new one.
    static void remove();

    // Makes the folder and any missing parents, each new one with mode 0700; true when a folder
    // stands at the path afterwards.
    static bool makePrivateFolder(const QString &path);

    // Removes the folders that runs of this program which ended without removing their own (a
    // crash, a kill) left beside where this run makes its own, and answers their paths. Each
    // run's folder holds a file its run keeps locked while it lives; only folders of this user
    // whose lock is free go, never a living run's nor one still being made.
    static QStringList removeFoldersOfEndedRuns();
};

}  // namespace platform::foundation
