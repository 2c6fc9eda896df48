#pragma once

#include <QtGlobal>

#include <map>

namespace platform::appkit {

// Whether a document differs from what was last saved, followed through changes, undo and redo.
// Every state of the edit history has an identity of its own: undoing back to the saved state
// makes the document clean again, while a new change made after undoing past the saved state
// leaves that state unreachable, so the document stays edited until the next save. A save marks
// the state it captured, which need not be the current one when the save finishes.
class DocumentEditState {
public:
    using StateId = quint64;
    enum class Change { done, undone, redone, cleared };

    DocumentEditState();

    void record(Change change);
    bool isEdited() const { return currentState() != m_savedState; }

    StateId currentState() const { return m_states.at(m_position); }
    void markSaved(StateId state) { m_savedState = state; }
    // Forgets the history: the current state is the saved one (after reading or reverting).
    void reset();

private:
    StateId stateAt(qint64 position);

    std::map<qint64, StateId> m_states;  // the states undo and redo can reach, by position
    qint64 m_position = 0;
    StateId m_savedState = 0;
    StateId m_nextState = 0;
};

}  // namespace platform::appkit
