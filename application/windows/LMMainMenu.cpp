#include "application/windows/LMMainMenu.h"

#include "application/holders/LMTextholderView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMMenuAccessKeys.h"
#include "application/windows/LMMenuKeysFirst.h"
#include "application/windows/LMThemeController.h"
#include "application/editing/LMMenuCommand.h"

#include "library/panels/VXTextPanel.h"

#include "platform/appkit/Document.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <map>

using platform::appkit::Document;
using platform::appkit::DocumentController;

namespace LMMainMenu {

namespace {

Document *documentOfWindow(const QWidget *window)
{
    for (const std::shared_ptr<Document> &document : DocumentController::shared().documents()) {
        if (document->window() == window)
            return document.get();
    }
    return nullptr;
}

// The document machinery's own commands.
bool performDocumentCommand(const QString &action, Document &document)
{
    static const std::map<QString, std::function<void(Document &)>> commands = {
        {QStringLiteral("saveDocument:"), [](Document &d) { d.saveDocument(); }},
        {QStringLiteral("saveDocumentAs:"), [](Document &d) { d.saveDocumentAs(); }},
        {QStringLiteral("saveDocumentTo:"), [](Document &d) { d.saveDocumentTo(); }},
        {QStringLiteral("revertDocumentToSaved:"), [](Document &d) { d.revertDocumentToSaved(); }},
        {QStringLiteral("printDocument:"), [](Document &d) { d.printDocument(); }},
        {QStringLiteral("performClose:"), [](Document &d) { d.performClose(); }},
        {QStringLiteral("undo:"), [](Document &d) { d.undoManager()->undo(); }},
        {QStringLiteral("redo:"), [](Document &d) { d.undoManager()->redo(); }},
    };
    const auto found = commands.find(action);
    if (found == commands.end())
        return false;
    found->second(document);
    return true;
}

// A window without a document (the chooser) offers only what the program itself does: closing,
// saving, exporting or printing would have nothing to work on.
bool programPerforms(const QString &action)
{
    return platform::appkit::ResponderChain::hasSlotFor(action, &DocumentController::shared());
}

void validate(QMenu *menu, QMainWindow *window)
{
    auto *document = dynamic_cast<LMDocument *>(documentOfWindow(window));
    for (QAction *item : menu->actions()) {
        if (item->isSeparator() || item->menu() || LMMenuCommand::commandOf(item).isEmpty())
            continue;
        item->setEnabled(document ? document->validateMenuItem(item) : programPerforms(LMMenuCommand::commandOf(item)));
    }
}

}  // namespace

bool perform(const QString &action, QObject *sender, QWidget *window)
{
    Document *document = window ? documentOfWindow(window) : nullptr;
    // Key equivalents reach items whose menu was not opened, so not validated, since.
    if (!document && !programPerforms(action))
        return false;
    auto *themed = dynamic_cast<LMDocument *>(document);
    // Keys reach items of closed menus, which stay enabled: they are validated now.
    if (auto *item = qobject_cast<QAction *>(sender); themed && item && !themed->validateMenuItem(item))
        return false;
    if (document && (performDocumentCommand(action, *document)
                     || platform::appkit::ResponderChain::sendAction(action, document, sender)
                     || (themed && themed->performCommand(action, sender))))
        return true;
    if (window && action == QStringLiteral("performClose:")) {
        window->close();
        return true;
    }
    return platform::appkit::ResponderChain::sendAction(action, &DocumentController::shared(), sender);
}

void install(QMainWindow *window)
{
    platform::appkit::InterfaceLoader loader;
    auto *bar = qobject_cast<QMenuBar *>(loader.loadInterface(QStringLiteral("MainMenu")));
    if (!bar)
        return;
    window->setMenuBar(bar);
    LMMenuKeysFirst::install();
    if (auto *effects = bar->findChild<QMenu *>(QStringLiteral("effectMenu")))
        LMDocumentController::fillEffectMenu(effects);
    // The text panel's entries validate themselves after the menu's own validation below.
    if (auto *text = bar->findChild<QMenu *>(QStringLiteral("textMenu"))) {
        VXTextPanel &panel = VXTextPanel::sharedTextPanel();
        panel.integrateIntoMenu(text);
        panel.setSelectedTextFinder([]() -> VXTextPanelDelegate * {
            auto *document = dynamic_cast<LMDocument *>(documentOfWindow(QApplication::activeWindow()));
            LMThemeController *theme = document ? document->theme() : nullptr;
            return theme ? dynamic_cast<LMTextholderView *>(theme->selectedHolder()) : nullptr;
        });
    }
    for (QMenu *menu : bar->findChildren<QMenu *>()) {
        QObject::connect(menu, &QMenu::aboutToShow, window, [menu, window] {
            validate(menu, window);
            // Validation may have given an item a new title, without its access key.
            LMMenuAccessKeys::assign(menu);
        });
        // A disabled item's key would do nothing: closed, the items take their keys again, and
        // the command is validated when the key arrives.
        QObject::connect(menu, &QMenu::aboutToHide, window, [menu] {
            for (QAction *item : menu->actions())
                item->setEnabled(true);
        });
    }
    LMMenuAccessKeys::assign(bar);
    for (QAction *item : bar->findChildren<QAction *>()) {
        const QString action = item->property("action").toString();
        if (action.isEmpty())
            continue;
        // Delete and Backspace both delete.
        if (action == QStringLiteral("delete:"))
            item->setShortcuts({QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)});
        QObject::connect(item, &QAction::triggered, window, [action, item, window] { perform(action, item, window); });
    }
}

}  // namespace LMMainMenu
