#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A bundle holding copies of the system's colour profiles (Debian's colord-data) under our own
// names, for the picker's profile lookup.
struct ProfileBundle {
    QTemporaryDir folder;
    std::unique_ptr<platform::foundation::Bundle> bundle;

    ProfileBundle()
    {
        const QString system = QStringLiteral("/usr/share/color/icc/colord/");
        for (const char *name : {"sRGB", "SMPTE-C-RGB", "NTSC-RGB", "Crayons"})
            QFile::copy(system + QLatin1String(name) + QStringLiteral(".icc"),
                        folder.filePath(QLatin1String(name) + QStringLiteral(".icc")));
        QFile broken(folder.filePath(QStringLiteral("Broken.icc")));
        broken.open(QIODevice::WriteOnly);
        broken.write("not a profile");
        bundle = std::make_unique<platform::foundation::Bundle>(folder.path());
    }

    // A copy of a profile under a name no picker of this process has had yet: the picker of a
    // name, with its swatches and its scroll, lives as long as the process.
    QString freshCopyOf(const QString &name)
    {
        static int copies = 0;
        const QString copy = QStringLiteral("%1 %2").arg(name).arg(++copies);
        QFile::copy(folder.filePath(name + QStringLiteral(".icc")), folder.filePath(copy + QStringLiteral(".icc")));
        return copy;
    }
};

// Counts the actions sent to it.
class ActionCounter : public platform::appkit::View {
public:
    explicit ActionCounter(const QString &action = QStringLiteral("changed:"))
    {
        setCommandHandler(action, [this](QObject *) { ++count; });
    }
    int count = 0;
};
