#pragma once

#include "platform/foundation/NotificationCenter.h"

// Counts the posts of one notification about one object while it lives.
class PostCounter {
public:
    PostCounter(const QString &name, platform::foundation::NotificationObject object)
    {
        m_token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            name, object, [this](const platform::foundation::Notification &) { ++m_count; });
    }
    ~PostCounter() { platform::foundation::NotificationCenter::defaultCenter().removeObserver(m_token); }
    PostCounter(const PostCounter &) = delete;
    PostCounter &operator=(const PostCounter &) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    platform::foundation::ObserverToken m_token;
    int m_count = 0;
};
