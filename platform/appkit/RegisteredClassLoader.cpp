#include "platform/appkit/RegisteredClassLoader.h"

#include "platform/appkit/InterfaceLoader.h"

#include <QCoreApplication>
#include <QStringList>

namespace platform::appkit {

namespace {

// Qt's loader looks for plugins in the "designer" folder of every library path when it is made:
// it is made while there is none, and given no parent. The constructor puts the paths back; Qt's
// plugin factories keep what they had found in them and do not look again.
QStringList &pathsWhileMade()
{
    static QStringList kept;
    return kept;
}

QObject *withoutLibraryPaths()
{
    pathsWhileMade() = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    return nullptr;
}

}  // namespace

RegisteredClassLoader::RegisteredClassLoader() : QUiLoader(withoutLibraryPaths())
{
    QCoreApplication::setLibraryPaths(pathsWhileMade());
    setTranslationEnabled(false);
}

QWidget *RegisteredClassLoader::createWidget(const QString &className, QWidget *parent, const QString &name)
{
    if (QWidget *widget = InterfaceLoader::createRegistered(className, parent, name))
        return widget;
    return QUiLoader::createWidget(className, parent, name);
}

}  // namespace platform::appkit
