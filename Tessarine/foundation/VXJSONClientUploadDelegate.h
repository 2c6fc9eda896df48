#pragma once

namespace Tessarine {

class VXURLSession;

// Hears how far an upload paired with it in a VXURLSession has come.
class VXJSONClientUploadDelegate {
public:
    virtual ~VXJSONClientUploadDelegate() = default;
    // The fraction sent, 0 to 1.
    virtual void uploadProgress(VXURLSession &session, double progress) = 0;
};

}  // namespace Tessarine
