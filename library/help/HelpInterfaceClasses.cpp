/*
 * Registers the classes by group with the interface loader, taking one known name, such as
 * "TextField", as the sign that its whole group is already there.
 */
#include "library/help/HelpInterfaceClasses.h"

#include "library/panels/InterfaceKitClasses.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/Overlay.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"

void registerHelpInterfaceClasses()
{
    using platform::appkit::InterfaceLoader;
    if (!InterfaceLoader::isRegistered(QStringLiteral("TextField")))
        platform::controls::registerControlClasses();
    if (!InterfaceLoader::isRegistered(QStringLiteral("ScrollView")))
        platform::controls::registerContainerClasses();
    if (!InterfaceLoader::isRegistered(QStringLiteral("Overlay")))
        InterfaceLoader::registerClass<platform::appkit::Overlay>(QStringLiteral("Overlay"));
    // Has no check here, so it runs on every call.
    registerInterfaceKitClasses();
}
