/*
 * Adds to WindowController a close that cannot be refused, a warning for a failed load and the
 * translation of a loaded window's title.
 */
#include "library/interface/VXWindowController.h"

#include "library/resources/LocalizedText.h"

#include "platform/controls/InterfaceFileName.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

using platform::foundation::Bundle;

VXWindowController::VXWindowController(QObject *parent)
    : WindowController(parent)
{
}

VXWindowController::VXWindowController(const QString &nibName, const Bundle *nibBundle, QObject *parent)
    : WindowController(nibName, nibBundle, parent)
{
}

VXWindowController::VXWindowController(QWidget *window, QObject *parent)
    : WindowController(window, parent)
{
}

void VXWindowController::forceCloseWindow()
{
    // A window not loaded yet is not asked for; there is nothing to close.
    QWidget *shown = isWindowLoaded() ? window() : nullptr;
    if (!shown)
        return;
    // The window is hidden without asking it; its observers still hear that it closes.
    platform::foundation::NotificationCenter::defaultCenter().post(
        platform::controls::WindowNotifier::willCloseNotification(), shown);
    // Hiding comes after the notice, so observers such as the tool tip's run while the window is
    // still up. hide() sends no close event, so the window has no chance to refuse.
    shown->hide();
}

void VXWindowController::windowLoadFailed(const QString &fileName)
{
    const Bundle *bundle = nibBundle() ? nibBundle() : &Bundle::main();
    platform::foundation::Log::warning(QStringLiteral("%1 could not load window from %2 in %3.ui")
                                           .arg(platform::controls::unqualifiedClassName(metaObject()),
                                                bundle->path(), fileName));
}

void VXWindowController::prepareLoadedWindow(QWidget *window)
{
    // The title itself is the key, looked up in the main bundle even when the interface file came
    // from another one.
    const QString title = window->windowTitle();
    if (!title.isEmpty())
        window->setWindowTitle(Bundle::main().localizedString(title, title, QStringLiteral("Controls")));
}
