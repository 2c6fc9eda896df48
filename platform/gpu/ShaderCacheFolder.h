#pragma once

#include <QString>

namespace platform::gpu {

// The folder where the driver keeps the program's compiled shaders: "<cache home>/<program>/shaders"
// (~/.cache/Quorvanta/shaders). Earlier versions kept them one folder deeper, under the program's
// name twice ("<program>/<program>/shaders"); that folder is moved to the new place when the new
// one does not exist yet, and removed otherwise, so no stale copy is left behind.
class ShaderCacheFolder {
public:
    ShaderCacheFolder() = delete;

    // Makes the folder (moving or removing the old one first) and returns its path; empty when
    // there is no cache home.
    static QString prepare(const QString &cacheHome, const QString &program);
};

}  // namespace platform::gpu
