#pragma once

#include "platform/controls/ViewController.h"

#include <QPointer>

namespace platform::controls {
class TextField;
}

namespace Tessarine {

// The content of a visual guide's popover: the interface file "VXVisualGuideBoxController" of
// the framework's bundle, whose text field "messageLabel" shows the message.
class VXVisualGuideBoxController : public platform::controls::ViewController {
    Q_OBJECT
public:
    explicit VXVisualGuideBoxController(QObject *parent = nullptr);

    QString message() const { return m_message; }
    // Also shown at once when the view is loaded.
    void setMessage(const QString &message);
    platform::controls::TextField *messageLabel() const;

protected:
    void viewDidLoad() override;

private:
    QString m_message;
};

}  // namespace Tessarine
