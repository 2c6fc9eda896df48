#include "platform/appkit/DocumentEditState.h"

namespace platform::appkit {

DocumentEditState::DocumentEditState()
{
    reset();
}

void DocumentEditState::reset()
{
    m_states.clear();
    m_position = 0;
    m_savedState = stateAt(0);
}

DocumentEditState::StateId DocumentEditState::stateAt(qint64 position)
{
    auto [entry, inserted] = m_states.try_emplace(position, 0);
    if (inserted)
        entry->second = ++m_nextState;
    return entry->second;
}

void DocumentEditState::record(Change change)
{
    switch (change) {
    case Change::done:
        // A new change replaces every state that redo could have reached.
        m_states.erase(m_states.upper_bound(m_position), m_states.end());
        stateAt(++m_position);
        break;
    case Change::undone:
        stateAt(--m_position);
        break;
    case Change::redone:
        stateAt(++m_position);
        break;
    case Change::cleared:
        m_savedState = currentState();
        break;
    }
}

}  // namespace platform::appkit
