#include "library/foundation/NSWindow+QVXExtension.h"

#include <QApplication>
#include <QWidget>

namespace QVXExtension {

QWidget *windowForSheetWithView(QWidget *view)
{
    if (view) {
        // A widget without parent that was never shown is a loose view, not a window.
        QWidget *window = view->window();
        if (window != view || view->isVisible())
            return window;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->isVisible())
            return widget;
    }
    return nullptr;
}

}  // namespace QVXExtension
