#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace platform::appkit {

// The running program as the desktop reaches it on the session bus: the freedesktop
// "org.freedesktop.Application" interface. Another start of the program (or a launcher) asks it
// to open documents or to come forward. Only callers of this user are heard, and only local
// files are taken, each as a document to open; nothing else a caller sends has any effect. The
// caller has its answer as soon as the receiver has dealt with the request: a failure
// ("org.freedesktop.DBus.Error.Failed") when the receiver could not open every document.
class ApplicationBusInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Application");

    // Absolute paths of the documents to open (none: the program is to come forward); answers
    // whether it took them all.
    using Receiver = std::function<bool(const QStringList &documents)>;

    using QObject::QObject;
    void setReceiver(Receiver receiver) { m_receiver = std::move(receiver); }

public slots:
    // Comes forward without documents.
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    // Opens the files named by the "file:" URIs; any other URI refuses the whole call.
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);
    // The program has no actions of its own to offer.
    Q_SCRIPTABLE void ActivateAction(const QString &actionName, const QVariantList &parameter,
                                     const QVariantMap &platformData);

private:
    bool callerIsThisUser();
    void receive(const QStringList &documents);

    Receiver m_receiver;
};

}  // namespace platform::appkit
