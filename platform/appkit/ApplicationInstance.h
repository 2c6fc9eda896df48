#pragma once

#include "platform/appkit/ApplicationBusInterface.h"

#include <QDBusConnection>
#include <QList>
#include <QStringList>

#include <functional>

namespace platform::appkit {

// One running program per user session. The first start owns the desktop entry's name on the
// session bus ("org.example.App" at "/org/example/App") and takes the documents that later starts
// hand over; a later start hands its documents over (none: the running program comes forward)
// and ends. Main thread only.
class ApplicationInstance {
public:
    enum class Start {
        // This process owns the name: it runs, and hears later starts.
        Owner,
        // The running program took the documents: this process ends.
        HandedOver,
        // The running program holds the name but did not answer, or could not open the
        // documents: this process ends in failure.
        Unanswered,
        // No session bus: this process runs by itself.
        Alone,
    };

    // The desktop entry's id, such as "org.example.App"; the session bus unless another is given.
    explicit ApplicationInstance(const QString &desktopId, QDBusConnection bus = QDBusConnection::sessionBus());
    ~ApplicationInstance();
    ApplicationInstance(const ApplicationInstance &) = delete;
    ApplicationInstance &operator=(const ApplicationInstance &) = delete;

    // Takes the name, or hands the documents (absolute paths) to the process that holds it.
    Start claim(const QStringList &documents);
    // What later starts hand over goes here from now on, and its answer (all documents opened)
    // goes back to the start; what came before is given at once, in order, and was answered as
    // taken. Empty documents: come forward.
    void setReceiver(ApplicationBusInterface::Receiver receiver);
    // Lets go of the name, so that a later start runs by itself rather than wait for a program
    // that is ending.
    void release();

    QString serviceName() const { return m_name; }
    QString objectPath() const { return m_path; }

private:
    enum class HandOver { Taken, OwnerGone, Unanswered };
    HandOver handOver(const QStringList &documents);
    bool receive(const QStringList &documents);

    QString m_name;
    QString m_path;
    QDBusConnection m_bus;
    ApplicationBusInterface m_interface;
    bool m_exported = false;
    bool m_owner = false;
    ApplicationBusInterface::Receiver m_receiver;
    QList<QStringList> m_pending;
};

}  // namespace platform::appkit
