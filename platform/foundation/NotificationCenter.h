#pragma once

#include "platform/foundation/Notification.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::foundation {

// Identifies one registration with a notification centre.
struct ObserverToken {
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    friend bool operator==(ObserverToken, ObserverToken) = default;
};

// Delivers named notifications to the observers registered for them, synchronously on the posting
// thread and in the order the observers were registered. An observer removed while a post is
// under way (also by the destruction of its owner) is not called after its removal; observers
// added meanwhile hear only later posts. Callbacks may post and add or remove observers.
// A callback already running on another thread may still finish after its removal.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(const Notification &)>;

    NotificationCenter();
    ~NotificationCenter() override;

    static NotificationCenter &defaultCenter();

    // Observes notifications called `name` (empty: every name) about `object` (null: any object).
    // The owner, any object, lets its observers be removed together; a QObject owner's observers
    // are removed when it is destroyed, other owners remove theirs before they go.
    ObserverToken addObserver(const QString &name, NotificationObject object, Callback callback,
                              NotificationObject owner = {});

    void removeObserver(ObserverToken token);
    // Removes the owner's observers registered for `name` (empty: all names) and `object`
    // (null: registered for any object or for a specific one).
    void removeObserver(NotificationObject owner, const QString &name = {}, NotificationObject object = {});

    void post(const Notification &notification);
    void post(const QString &name, NotificationObject object = {}, const QVariantMap &userInfo = {});

    // Posts on the main thread on a later pass of the event loop.
    void postOnMainQueue(const Notification &notification);

private:
    struct Observer;

    struct Slot {
        quint64 id;
        std::shared_ptr<Observer> observer;  // null once removed
    };

    // The owner's observers that `matches` accepts; removal costs what the owner holds, not what
    // the centre holds, so views that come and go by the thousand stay cheap.
    void removeOwned(const void *owner, const std::function<bool(const Observer &)> &matches);
    // Takes the slot's observer out; the caller keeps it until the lock is released.
    std::shared_ptr<Observer> takeLocked(Slot &slot);
    Slot *slotLocked(quint64 id);
    void watchOwner(const QObject *owner);

    std::mutex m_mutex;
    // In registration order, so sorted by id; removed slots are left empty and swept out when
    // they outnumber the live ones.
    std::vector<Slot> m_slots;
    std::size_t m_emptySlots = 0;
    QHash<const void *, std::vector<quint64>> m_idsByOwner;
    // The ids of each name's observers (the empty name: those hearing every name) in registration
    // order; a removed one's id stays until the sweep.
    QHash<QString, std::vector<quint64>> m_idsByName;
    QSet<const QObject *> m_watchedOwners;
    quint64 m_nextId = 1;
};

}  // namespace platform::foundation
