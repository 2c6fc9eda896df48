#pragma once

#include <cstddef>
#include <cstring>
#include <unistd.h>

namespace platform::foundation {

// Writes all the bytes to the file descriptor with write() alone, so a signal handler may call
// it; a descriptor that fails ends the writing quietly, as there is no one left to tell.
inline void writeAllSignalSafe(int fileDescriptor, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fileDescriptor, bytes, size);
        if (written <= 0)
            return;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

inline void writeTextSignalSafe(int fileDescriptor, const char *text)
{
    writeAllSignalSafe(fileDescriptor, text, std::strlen(text));
}

}  // namespace platform::foundation
