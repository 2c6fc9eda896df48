#pragma once

#include <QString>

#include <optional>

namespace platform::foundation {

// The process's own temporary folder: made on first use, with an unpredictable name and
// mode 0700 under $XDG_RUNTIME_DIR (or the system's temporary folder when there is none), so
// that other users of a shared machine can neither read what the program puts there nor plant
// links for it to follow.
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
};

}  // namespace platform::foundation
