#include "platform/controls/InterfaceFileName.h"

#include "platform/foundation/Bundle.h"

#include <QMetaObject>

namespace platform::controls {

QString unqualifiedClassName(const QMetaObject *metaObject)
{
    const QString name = QString::fromLatin1(metaObject->className());
    const qsizetype separator = name.lastIndexOf(QLatin1String("::"));
    return separator < 0 ? name : name.mid(separator + 2);
}

QString interfaceFileName(const QMetaObject *controllerClass, const QMetaObject *stop,
                          const foundation::Bundle *classBundle)
{
    const auto hasFile = [classBundle](const QString &name) {
        const QString type = QStringLiteral("ui");
        const QString folder = QStringLiteral("interfaces");
        return (classBundle && classBundle->pathForResource(name, type, folder))
            || foundation::Bundle::main().pathForResource(name, type, folder);
    };
    for (const QMetaObject *current = controllerClass; current; current = current->superClass()) {
        const QString name = unqualifiedClassName(current);
        if (current == stop || hasFile(name))
            return name;
    }
    return unqualifiedClassName(stop);
}

}  // namespace platform::controls
