#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform::foundation {

// Records undo steps in groups and plays them back. A step is a closure with the object it acts
// on (its target, used only as an identity). Undoing a group runs its steps newest first; steps
// registered meanwhile form the group that redo plays, and steps registered while redoing form
// the next undo group, so an operation that registers its own inverse gets redo for free.
//
// With grouping by event (the default), the first registration outside any group opens a group
// that closes on the next pass of the event loop, so everything one event changes is undone at
// once. Explicit groups opened at that moment nest inside the event's group.
//
// Changes are announced through the default notification centre, with this manager as object.
// Main thread only.
class UndoManager : public QObject {
    Q_OBJECT

public:
    // Posted whenever a group opens or closes, and before an undo or a redo.
    static inline const QString checkpointNotification = QStringLiteral("UndoManagerCheckpointNotification");
    // Posted when a group holding steps was closed as a new change (not while undoing or redoing).
    static inline const QString didCloseUndoGroupNotification =
        QStringLiteral("UndoManagerDidCloseUndoGroupNotification");
    static inline const QString didUndoChangeNotification = QStringLiteral("UndoManagerDidUndoChangeNotification");
    static inline const QString didRedoChangeNotification = QStringLiteral("UndoManagerDidRedoChangeNotification");

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Adds a step to the open group (opening the event's group when grouping by event). Outside
    // undo and redo, a new step clears the redo stack. Ignored while registration is disabled.
    void registerUndo(const void *target, std::function<void()> action);

    // Names the outermost open group (or, when none is open, the newest undo group). Ignored while
    // registration is disabled, so that loading cannot rename an earlier step.
    void setActionName(const QString &actionName);
    QString undoActionName() const;
    QString redoActionName() const;

    bool canUndo() const;
    bool canRedo() const;
    // Undoes the newest group, closing the event's group first when it is the only one open.
    void undo();
    void redo();
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(m_openGroups.size()); }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }

    // Counted: registration is back on after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disableCount == 0; }

    // Clears both stacks and any open group, and enables registration again.
    void removeAllActions();
    // Removes every step acting on `target`, also from the group being undone or redone, so that
    // an object going away can never be called back.
    void removeAllActionsWithTarget(const void *target);

    // How many groups each stack keeps (0: no limit); the oldest groups go first.
    int levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);

private:
    struct Step {
        const void *target = nullptr;
        std::function<void()> action;
    };
    struct Group {
        QString actionName;
        std::vector<Step> steps;
    };
    enum class Direction { undo, redo };

    void openGroup(const QString &actionName);
    void closeGroup();
    void openEventGroup();
    void closeEventGroupOnNextPass();
    void play(Direction direction);
    void trim(std::vector<Group> &stack) const;
    // Lets the `oldest` groups at the bottom of the stack go (all of them when it is the size).
    static void release(std::vector<Group> &stack, size_t oldest);
    const Group *topGroupFor(Direction direction) const;
    void postNotification(const QString &name);

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    std::vector<Group> m_openGroups;        // outermost first
    std::optional<Group> m_playingGroup;     // the group being undone or redone
    bool m_undoing = false;
    bool m_redoing = false;
    bool m_groupsByEvent = true;
    bool m_eventGroupOpen = false;
    int m_disableCount = 0;
    int m_levelsOfUndo = 0;
};

}  // namespace platform::foundation
