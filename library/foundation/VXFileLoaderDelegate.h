#pragma once

#include <QString>

class VXFileLoader;

// What the owner of a download hears; every call is optional and made on the thread that
// started the download.
class VXFileLoaderDelegate {
public:
    virtual ~VXFileLoaderDelegate() = default;
    // After each received block when the response announced a length: received / announced.
    virtual void fileLoaderDidChangeProgress(VXFileLoader *loader, double progress) {}
    // The whole body is in the destination file.
    virtual void fileLoaderDidFinish(VXFileLoader *loader) {}
    // The request failed, the server answered with an error status, or the file could not be
    // written; the destination is as it was.
    virtual void fileLoaderDidFail(VXFileLoader *loader, const QString &error) {}
    virtual void fileLoaderDidCancel(VXFileLoader *loader) {}
};
