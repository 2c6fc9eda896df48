#pragma once

#include <functional>

namespace platform::foundation {

// Work for Qt's event queue (QMetaObject::invokeMethod) from another thread, said to the thread
// sanitizer to be handed over (see ThreadHandOver). Qt moves the work it is given into a call
// object of its own after the giving side's last line: so each copy and move says so once it is
// made, and the receiving side takes over before it reads the work, to run it or to destroy it.
class HandedOverWork {
public:
    explicit HandedOverWork(std::function<void()> work);
    HandedOverWork(const HandedOverWork &other);
    HandedOverWork(HandedOverWork &&other) noexcept;
    HandedOverWork &operator=(const HandedOverWork &) = delete;
    HandedOverWork &operator=(HandedOverWork &&) = delete;
    ~HandedOverWork();

    void operator()() const;

private:
    std::function<void()> m_work;
};

}  // namespace platform::foundation
