#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/MainQueue.h"

#include <atomic>

namespace platform::foundation {

struct NotificationCenter::Observer {
    quint64 id = 0;
    QString name;
    const void *object = nullptr;
    Callback callback;
    const void *owner = nullptr;
    std::atomic<bool> removed{false};

    bool hears(const Notification &notification) const
    {
        return (name.isEmpty() || name == notification.name())
            && (object == nullptr || object == notification.object());
    }
};

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter() = default;

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const QString &name, NotificationObject object,
                                              Callback callback, NotificationObject owner)
{
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->object = object.identity();
    observer->callback = std::move(callback);
    observer->owner = owner.identity();
    const QObject *ownerToWatch = owner.qobject();
    {
        std::lock_guard lock(m_mutex);
        observer->id = m_nextId++;
        m_observers.push_back(observer);
        if (ownerToWatch != nullptr && !m_watchedOwners.contains(ownerToWatch))
            m_watchedOwners.insert(ownerToWatch);
        else
            ownerToWatch = nullptr;
    }
    if (ownerToWatch != nullptr)
        watchOwner(ownerToWatch);
    return ObserverToken{observer->id};
}

void NotificationCenter::watchOwner(const QObject *owner)
{
    // Direct: the owner's observers must be gone before its destruction goes on, whichever thread
    // destroys it.
    connect(
        owner, &QObject::destroyed, this,
        [this, owner] {
            // By identity: no weak pointer may be made to an object whose destruction has begun.
            const void *identity = owner;
            removeMatching([identity](const Observer &observer) { return observer.owner == identity; });
            std::lock_guard lock(m_mutex);
            m_watchedOwners.remove(owner);
        },
        Qt::DirectConnection);
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    if (!token.isValid())
        return;
    removeMatching([token](const Observer &observer) { return observer.id == token.id; });
}

void NotificationCenter::removeObserver(NotificationObject owner, const QString &name, NotificationObject object)
{
    if (owner.isNull())
        return;
    removeMatching([&](const Observer &observer) {
        return observer.owner == owner.identity() && (name.isEmpty() || observer.name == name)
            && (object.isNull() || observer.object == object.identity());
    });
}

void NotificationCenter::removeMatching(const std::function<bool(const Observer &)> &matches)
{
    std::vector<std::shared_ptr<Observer>> removed;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer> &observer) {
        if (!matches(*observer))
            return false;
        observer->removed = true;
        // Keep the callback alive until the lock is released: destroying its captures may post.
        removed.push_back(observer);
        return true;
    });
}

void NotificationCenter::post(const Notification &notification)
{
    std::vector<std::shared_ptr<Observer>> listeners;
    {
        std::lock_guard lock(m_mutex);
        for (const auto &observer : m_observers) {
            if (observer->hears(notification))
                listeners.push_back(observer);
        }
    }
    for (const auto &observer : listeners) {
        if (!observer->removed)
            observer->callback(notification);
    }
}

void NotificationCenter::post(const QString &name, NotificationObject object, const QVariantMap &userInfo)
{
    post(Notification(name, std::move(object), userInfo));
}

void NotificationCenter::postOnMainQueue(const Notification &notification)
{
    MainQueue::async([this, notification] { post(notification); }, this);
}

}  // namespace platform::foundation
