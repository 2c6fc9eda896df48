#pragma once

#include <QString>

class VXWebSearchController;

// Hears what a web search ends with.
class VXWebSearchControllerDelegate {
public:
    virtual ~VXWebSearchControllerDelegate() = default;
    virtual void webSearchCanceled(VXWebSearchController *controller) = 0;
    // The downloaded file, or the folder an archive was unpacked into.
    virtual void webSearchFinishedDownloading(VXWebSearchController *controller, const QString &path) = 0;
};
