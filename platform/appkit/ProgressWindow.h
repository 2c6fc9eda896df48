#pragma once

#include <QProgressDialog>

#include <functional>

namespace platform::appkit {

// A window that stands for work under way, shown at once: its bar moves while how far the work
// has come is not known and fills as it is told. Given a way to stop the work, it has a Cancel
// button, and Escape or its close button stop the work too; without one nothing closes it but
// its owner, when the work is done.
class ProgressWindow : public QProgressDialog {
    Q_OBJECT
public:
    ProgressWindow(QWidget *window, const QString &title, const QString &label, std::function<void()> cancel = {});

    // How far the work has come, from 0 to 1.
    void setShareDone(double share);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<void()> m_cancel;
};

}  // namespace platform::appkit
