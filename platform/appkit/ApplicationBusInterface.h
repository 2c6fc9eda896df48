#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace platform::appkit {

// The running program as the desktop reaches it on the session bus: the freedesktop
// "org.freedesktop.Application" interface. Another start of the program (or a launcher) asks it
// to open documents or to come forward. Only callers of this user are heard, and only local
// files are taken, each as a document to open; nothing else a caller sends has any effect.
class ApplicationBusInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Application");

    using QObject::QObject;

public slots:
    // Comes forward without documents.
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    // Opens the files named by the "file:" URIs; any other URI refuses the whole call.
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);
    // The program has no actions of its own to offer.
    Q_SCRIPTABLE void ActivateAction(const QString &actionName, const QVariantList &parameter,
                                     const QVariantMap &platformData);

signals:
    // Absolute paths of the documents to open; none: the program is to come forward.
    void requested(const QStringList &documents);

private:
    bool callerIsThisUser();
};

}  // namespace platform::appkit
