#pragma once

#include "library/foundation/VXCachedImage.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A picture file read for a holder without holding up the main thread: what the holder needs
// at once (pixel size and whether there is an alpha channel) comes from the file's header, the
// copy and the pixels from a worker thread. A load that is no longer wanted is simply dropped;
// the worker finishes on its own.
class LMImageLoad {
public:
    struct Header {
        QSizeF size;  // upright, as the picture is shown
        bool hasAlpha = false;
    };
    // None when the header cannot be read cheaply (documents, formats of their own, pictures
    // too large to decode): such files are loaded at once instead.
    static std::optional<Header> readHeader(const QString &path);

    // Starts loading; `finished` runs on the main queue afterwards unless `context` is gone.
    LMImageLoad(const QString &path, std::function<void()> finished, const QObject *context);

    bool isFinished() const;
    // The loaded image (none when the file could not be read), waiting for the worker if needed.
    VXCachedImage::Pointer wait();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
