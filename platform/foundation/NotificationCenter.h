#pragma once

#include "platform/foundation/Notification.h"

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

    void removeMatching(const std::function<bool(const Observer &)> &matches);
    void watchOwner(const QObject *owner);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Observer>> m_observers;  // in registration order
    QSet<const QObject *> m_watchedOwners;
    quint64 m_nextId = 1;
};

}  // namespace platform::foundation
