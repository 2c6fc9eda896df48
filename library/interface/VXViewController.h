#pragma once

#include "platform/controls/ViewController.h"

// The base of the library's view controllers: the view comes from the interface file named
// after the controller's own class (no search through base classes), loaded on first use. A file
// that gives no view is logged and leaves the controller without one, so the next read tries again.
class VXViewController : public platform::controls::ViewController {
    Q_OBJECT
public:
    explicit VXViewController(QObject *parent = nullptr);
    VXViewController(const QString &nibName, const platform::foundation::Bundle *nibBundle, QObject *parent = nullptr);

protected:
    const QMetaObject *interfaceSearchEnd() const override { return metaObject(); }
    void viewLoadFailed(const QString &fileName) override;
};
