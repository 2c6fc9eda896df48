#include "platform/foundation/HandedOverWork.h"

#include "platform/foundation/ThreadHandOver.h"

namespace platform::foundation {

HandedOverWork::HandedOverWork(std::function<void()> work) : m_work(std::move(work))
{
    ThreadHandOver::release();
}

HandedOverWork::HandedOverWork(const HandedOverWork &other) : m_work(other.m_work)
{
    ThreadHandOver::release();
}

HandedOverWork::HandedOverWork(HandedOverWork &&other) noexcept : m_work(std::move(other.m_work))
{
    ThreadHandOver::release();
}

// Before the work goes: a call object never run (its queue dropped) is destroyed on the
// receiving side without a call.
HandedOverWork::~HandedOverWork()
{
    ThreadHandOver::acquire();
}

void HandedOverWork::operator()() const
{
    ThreadHandOver::acquire();
    m_work();
}

}  // namespace platform::foundation
