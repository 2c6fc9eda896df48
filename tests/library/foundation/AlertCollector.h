#pragma once

#include "library/foundation/VXAlert.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>

// Alerts are posted to the main queue; collects them instead of showing them, with whether each
// came on the main thread.
struct AlertCollector {
    AlertCollector()
    {
        VXSetAlertPresenter([this](const VXAlertRequest &request) {
            alerts.append(request);
            onMainThread.append(QThread::currentThread() == QCoreApplication::instance()->thread());
        });
    }
    ~AlertCollector() { VXSetAlertPresenter({}); }
    QList<VXAlertRequest> collected()
    {
        QCoreApplication::processEvents();
        return alerts;
    }
    QList<VXAlertRequest> alerts;
    QList<bool> onMainThread;
};
