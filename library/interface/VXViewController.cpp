/*
 * Passes construction on to ViewController and logs a warning when a view could not be loaded.
 */
#include "library/interface/VXViewController.h"

#include "platform/controls/InterfaceFileName.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

using platform::foundation::Bundle;

VXViewController::VXViewController(QObject *parent)
    : ViewController(parent)
{
}

VXViewController::VXViewController(const QString &nibName, const Bundle *nibBundle, QObject *parent)
    : ViewController(nibName, nibBundle, parent)
{
}

void VXViewController::viewLoadFailed(const QString &fileName)
{
    // Without a bundle of its own the controller reports the main one. metaObject() is virtual, so
    // the warning names the derived class.
    const Bundle *bundle = nibBundle() ? nibBundle() : &Bundle::main();
    platform::foundation::Log::warning(QStringLiteral("%1 could not load view from %2 in %3")
                                           .arg(platform::controls::unqualifiedClassName(metaObject()),
                                                bundle->path(), fileName));
}
