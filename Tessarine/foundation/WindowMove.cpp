#include "Tessarine/foundation/WindowMove.h"

#include <QWidget>
#include <QWindow>

namespace Tessarine {

namespace {
std::function<bool(QWidget *)> &handler()
{
    static std::function<bool(QWidget *)> installed;
    return installed;
}
}  // namespace

bool WindowMove::begin(QWidget *view)
{
    QWidget *window = view ? view->window() : nullptr;
    if (!window)
        return false;
    if (handler())
        return handler()(window);
    QWindow *handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

void WindowMove::setHandler(std::function<bool(QWidget *window)> newHandler)
{
    handler() = std::move(newHandler);
}

}  // namespace Tessarine
