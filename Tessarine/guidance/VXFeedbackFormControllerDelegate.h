#pragma once

class QByteArray;
class QNetworkRequest;

namespace Tessarine {

class VXFeedbackFormController;

// Sends what a feedback form prepared: the request and its body.
class VXFeedbackFormControllerDelegate {
public:
    virtual ~VXFeedbackFormControllerDelegate() = default;
    virtual void feedbackForm(VXFeedbackFormController *form, const QNetworkRequest &shouldSend,
                              const QByteArray &body) = 0;
};

}  // namespace Tessarine
