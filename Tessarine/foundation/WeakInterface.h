#pragma once

#include <QObject>
#include <QPointer>

namespace Tessarine {

// A weak reference to an object seen through one of its interfaces. When the object is a
// QObject, the reference reads as null once the object is gone; any other object must be
// cleared by its owner before it goes away.
template <typename Interface>
class WeakInterface {
public:
    WeakInterface() = default;
    WeakInterface(Interface *object) { *this = object; }  // NOLINT: assignment-like on purpose
    WeakInterface &operator=(Interface *object)
    {
        m_object = object;
        m_guard = dynamic_cast<QObject *>(object);
        m_guarded = m_guard != nullptr;
        return *this;
    }
    Interface *get() const { return m_guarded && m_guard.isNull() ? nullptr : m_object; }
    Interface *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The object seen through another of its interfaces, asked anew at every call.
    template <typename Other> Other *as() const { return dynamic_cast<Other *>(get()); }

private:
    Interface *m_object = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};

}  // namespace Tessarine
