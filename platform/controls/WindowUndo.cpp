#include "platform/controls/WindowUndo.h"

#include "platform/foundation/UndoManager.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform::controls::WindowUndo {

namespace {

QHash<const QWidget *, Provider> &providers()
{
    static QHash<const QWidget *, Provider> table;
    return table;
}

}  // namespace

void setProvider(QWidget *window, Provider provider)
{
    if (!window)
        return;
    if (!provider) {
        providers().remove(window);
        return;
    }
    if (!providers().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { providers().remove(window); });
    providers().insert(window, std::move(provider));
}

foundation::UndoManager *undoManager(const QWidget *view)
{
    if (!view)
        return nullptr;
    QWidget *window = view->window();
    const auto provider = providers().constFind(window);
    if (provider != providers().constEnd()) {
        if (foundation::UndoManager *manager = (*provider)())
            return manager;
    }
    auto *own = window->findChild<foundation::UndoManager *>(QStringLiteral("windowUndoManager"),
                                                             Qt::FindDirectChildrenOnly);
    if (!own) {
        own = new foundation::UndoManager(window);
        own->setObjectName(QStringLiteral("windowUndoManager"));
    }
    return own;
}

}  // namespace platform::controls::WindowUndo
