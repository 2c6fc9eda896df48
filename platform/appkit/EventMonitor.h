#pragma once

#include <QEvent>
#include <QList>

#include <functional>
#include <memory>

namespace platform::appkit {

// Watches events of chosen types before the program dispatches them, so that code can react to a
// press or a release anywhere (for example to end an undo gesture) without owning the widget
// that receives it. Handlers only look: the event always goes on to its receiver unchanged.
//
// A local monitor sees the events of the program's own windows; an event passed from a widget to
// its parent may be seen more than once. A global monitor stands for events delivered to other
// programs, which a Linux desktop does not show us: it is told when the program stops being the
// active one, as happens when the user clicks another program's window.
//
// Main thread only. A monitor stops when it is removed or destroyed, also from inside its handler.
class EventMonitor {
public:
    using Handler = std::function<void(QEvent *event)>;

    EventMonitor(const EventMonitor &) = delete;
    EventMonitor &operator=(const EventMonitor &) = delete;
    ~EventMonitor();

    // Without an application object nothing is ever reported.
    static std::unique_ptr<EventMonitor> addLocalMonitor(const QList<QEvent::Type> &types, Handler handler);
    // The handler receives the event that tells the program became inactive.
    static std::unique_ptr<EventMonitor> addGlobalMonitor(Handler handler);

    void remove();

private:
    class Filter;
    explicit EventMonitor(Filter *filter);

    Filter *m_filter = nullptr;
};

}  // namespace platform::appkit
