#include "platform/appkit/EventMonitor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qevent.h>
#include <QObject>

namespace platform::appkit {

class EventMonitor::Filter : public QObject {
public:
    Filter(QList<QEvent::Type> types, Handler handler, bool watchesDeactivation)
        : m_types(std::move(types)), m_handler(std::move(handler)), m_watchesDeactivation(watchesDeactivation)
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_watchesDeactivation ? isDeactivation(watched, event) : m_types.contains(event->type()))
            m_handler(event);
        return false;
    }

private:
    static bool isDeactivation(QObject *watched, QEvent *event)
    {
        // Only the application object hears of its state; its windows are told of deactivation
        // one by one and would report the same click several times.
        return watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationStateChange
            && static_cast<QApplicationStateChangeEvent *>(event)->applicationState() == Qt::ApplicationInactive;
    }

    QList<QEvent::Type> m_types;
    Handler m_handler;
    bool m_watchesDeactivation;
};

EventMonitor::EventMonitor(Filter *filter) : m_filter(filter) {}

EventMonitor::~EventMonitor() { remove(); }

std::unique_ptr<EventMonitor> EventMonitor::addLocalMonitor(const QList<QEvent::Type> &types, Handler handler)
{
    return std::unique_ptr<EventMonitor>(new EventMonitor(new Filter(types, std::move(handler), false)));
}

std::unique_ptr<EventMonitor> EventMonitor::addGlobalMonitor(Handler handler)
{
    return std::unique_ptr<EventMonitor>(new EventMonitor(new Filter({}, std::move(handler), true)));
}

void EventMonitor::remove()
{
    if (m_filter == nullptr)
        return;
    // The filter may be running right now (a handler that removes its own monitor): uninstall it
    // at once, delete it once the event has been handled.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(m_filter);
    m_filter->deleteLater();
    m_filter = nullptr;
}

}  // namespace platform::appkit
