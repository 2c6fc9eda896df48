#include "application/LMMainMenu.h"

#include "application/LMDocumentController.h"

#include "platform/appkit/Document.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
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

void send(const QString &action, QAction *item, QMainWindow *window)
{
    Document *document = documentOfWindow(window);
    if (document && (performDocumentCommand(action, *document)
                     || platform::appkit::ResponderChain::sendAction(action, document, item)))
        return;
    if (action == QStringLiteral("performClose:")) {
        window->close();
        return;
    }
    platform::appkit::ResponderChain::sendAction(action, &DocumentController::shared(), item);
}

}  // namespace

void install(QMainWindow *window)
{
    platform::appkit::InterfaceLoader loader;
    auto *bar = qobject_cast<QMenuBar *>(loader.loadInterface(QStringLiteral("MainMenu")));
    if (!bar)
        return;
    window->setMenuBar(bar);
    if (auto *effects = bar->findChild<QMenu *>(QStringLiteral("effectMenu")))
        LMDocumentController::fillEffectMenu(effects);
    for (QAction *item : bar->findChildren<QAction *>()) {
        const QString action = item->property("action").toString();
        if (action.isEmpty())
            continue;
        QObject::connect(item, &QAction::triggered, window, [action, item, window] { send(action, item, window); });
    }
}

}  // namespace LMMainMenu
