#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <iterator>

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
        m_slots.push_back(Slot{observer->id, observer});
        m_idsByName[observer->name].push_back(observer->id);
        if (observer->owner != nullptr)
            m_idsByOwner[observer->owner].push_back(observer->id);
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
            removeOwned(owner, [](const Observer &) { return true; });
            std::lock_guard lock(m_mutex);
            m_watchedOwners.remove(owner);
        },
        Qt::DirectConnection);
}

NotificationCenter::Slot *NotificationCenter::slotLocked(quint64 id)
{
    const auto found = std::lower_bound(m_slots.begin(), m_slots.end(), id,
                                        [](const Slot &slot, quint64 wanted) { return slot.id < wanted; });
    return found != m_slots.end() && found->id == id ? &*found : nullptr;
}

std::shared_ptr<NotificationCenter::Observer> NotificationCenter::takeLocked(Slot &slot)
{
    std::shared_ptr<Observer> taken = std::move(slot.observer);
    slot.observer.reset();
    if (!taken)
        return taken;
    taken->removed = true;
    ++m_emptySlots;
    if (m_emptySlots > 32 && m_emptySlots * 2 > m_slots.size()) {
        // Invalidates slot pointers; callers look slots up afresh after each removal.
        std::erase_if(m_slots, [](const Slot &each) { return !each.observer; });
        m_emptySlots = 0;
        m_idsByName.clear();
        for (const Slot &each : m_slots)
            m_idsByName[each.observer->name].push_back(each.id);
    }
    return taken;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    if (!token.isValid())
        return;
    std::shared_ptr<Observer> removed;  // released after the lock: destroying its captures may post
    std::lock_guard lock(m_mutex);
    Slot *slot = slotLocked(token.id);
    if (!slot || !slot->observer)
        return;
    if (const void *owner = slot->observer->owner) {
        const auto ids = m_idsByOwner.find(owner);
        if (ids != m_idsByOwner.end()) {
            std::erase(*ids, token.id);
            if (ids->empty())
                m_idsByOwner.erase(ids);
        }
    }
    removed = takeLocked(*slot);
}

void NotificationCenter::removeObserver(NotificationObject owner, const QString &name, NotificationObject object)
{
    if (owner.isNull())
        return;
    removeOwned(owner.identity(), [&](const Observer &observer) {
        return (name.isEmpty() || observer.name == name) && (object.isNull() || observer.object == object.identity());
    });
}

void NotificationCenter::removeOwned(const void *owner, const std::function<bool(const Observer &)> &matches)
{
    // Kept alive until the lock is released: destroying a callback's captures may post.
    std::vector<std::shared_ptr<Observer>> removed;
    std::lock_guard lock(m_mutex);
    const auto ids = m_idsByOwner.find(owner);
    if (ids == m_idsByOwner.end())
        return;
    std::erase_if(*ids, [&](quint64 id) {
        Slot *slot = slotLocked(id);
        if (!slot || !slot->observer)
            return true;
        if (!matches(*slot->observer))
            return false;
        removed.push_back(takeLocked(*slot));
        return true;
    });
    if (ids->empty())
        m_idsByOwner.erase(ids);
}

void NotificationCenter::post(const Notification &notification)
{
    std::vector<std::shared_ptr<Observer>> listeners;
    {
        std::lock_guard lock(m_mutex);
        // Only the observers of the name and those of every name are looked at, in registration
        // order: a post costs what hears the name, not every observer of the centre.
        static const std::vector<quint64> none;
        const auto idsOf = [this](const QString &name) -> const std::vector<quint64> & {
            const auto found = m_idsByName.constFind(name);
            return found != m_idsByName.constEnd() ? *found : none;
        };
        const std::vector<quint64> &named = notification.name().isEmpty() ? none : idsOf(notification.name());
        const std::vector<quint64> &anyName = idsOf(QString());
        std::vector<quint64> ids;
        ids.reserve(named.size() + anyName.size());
        std::merge(named.begin(), named.end(), anyName.begin(), anyName.end(), std::back_inserter(ids));
        for (const quint64 id : ids) {
            const Slot *slot = slotLocked(id);
            if (slot && slot->observer && slot->observer->hears(notification))
                listeners.push_back(slot->observer);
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
