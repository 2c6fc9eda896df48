/*
 * Collects undo steps in nested open groups and moves finished groups between an undo stack and a
 * redo stack. A registered step goes into the innermost open group; closing a nested group hands
 * its steps to its parent, and closing the outermost one files it on a stack. Playing a group
 * first opens a fresh one, so what its steps register becomes the group for the opposite
 * direction. Steps dropped from a stack leave it before they are destroyed, because destroying one
 * may call back into the manager.
 */
#include "platform/foundation/UndoManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform::foundation {

namespace {

// An open group alone is nothing to undo yet; at least one of the groups must hold a step.
bool anyStep(const auto &groups)
{
    return std::any_of(groups.begin(), groups.end(), [](const auto &group) { return !group.steps.empty(); });
}

}  // namespace

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void *target, std::function<void()> action)
{
    // Checked first, so that an ignored step neither opens the event's group nor clears the redo
    // stack.
    if (!isUndoRegistrationEnabled())
        return;
    if (m_openGroups.empty()) {
        if (!m_groupsByEvent) {
            Log::warning(QStringLiteral("an undo step was registered outside any undo group; it is ignored"));
            return;
        }
        openEventGroup();
    }
    // The redo groups start from a state that a new change has left behind. During playback they
    // must stay: undoing three groups in a row builds up three redo groups.
    if (!m_undoing && !m_redoing)
        release(m_redoStack, m_redoStack.size());
    m_openGroups.back().steps.push_back(Step{target, std::move(action)});
}

void UndoManager::setActionName(const QString &actionName)
{
    if (!isUndoRegistrationEnabled())
        return;
    // closeGroup() passes only steps to the parent, so a name put on an inner group would be lost.
    // The outermost group's name is the one that reaches the stack.
    if (!m_openGroups.empty())
        m_openGroups.front().actionName = actionName;
    else if (!m_undoStack.empty())
        m_undoStack.back().actionName = actionName;
}

// Finds the group that gives undo or redo its name, null when there is none. The pointer leads
// into the manager's vectors, so it holds only until groups change.
const UndoManager::Group *UndoManager::topGroupFor(Direction direction) const
{
    // Open groups are built for the redo stack while undoing, for the undo stack otherwise.
    const bool openGroupsBuildThisStack = (direction == Direction::redo) == m_undoing;
    // An open group counts once it holds a step or a name; otherwise the newest closed group
    // answers.
    if (openGroupsBuildThisStack && !m_openGroups.empty()
        && (anyStep(m_openGroups) || !m_openGroups.front().actionName.isEmpty()))
        return &m_openGroups.front();
    const std::vector<Group> &stack = direction == Direction::undo ? m_undoStack : m_redoStack;
    return stack.empty() ? nullptr : &stack.back();
}

QString UndoManager::undoActionName() const
{
    const Group *group = topGroupFor(Direction::undo);
    return group != nullptr ? group->actionName : QString();
}

QString UndoManager::redoActionName() const
{
    const Group *group = topGroupFor(Direction::redo);
    return group != nullptr ? group->actionName : QString();
}

bool UndoManager::canUndo() const
{
    // Steps in open groups count because undo() closes a lone open group before it looks at the
    // stack. While undoing they are bound for the redo stack and count in canRedo() instead.
    return !m_undoStack.empty() || (!m_undoing && anyStep(m_openGroups));
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.empty() || (m_undoing && anyStep(m_openGroups));
}

void UndoManager::undo()
{
    play(Direction::undo);
}

void UndoManager::redo()
{
    play(Direction::redo);
}

void UndoManager::play(Direction direction)
{
    // A nested playback would replace m_playingGroup while the loop below still iterates over it.
    if (m_undoing || m_redoing) {
        Log::warning(QStringLiteral("undo or redo was asked while undoing or redoing; it is ignored"));
        return;
    }
    // A single open group, the event's or an explicit one, is closed so that its steps are on the
    // stack before the stack is examined. With two levels open nothing is closed and the call is
    // refused.
    if (groupingLevel() == 1)
        endUndoGrouping();
    if (groupingLevel() > 0) {
        Log::warning(QStringLiteral("undo or redo was asked with an undo group still open; it is ignored"));
        return;
    }
    std::vector<Group> &stack = direction == Direction::undo ? m_undoStack : m_redoStack;
    if (stack.empty())
        return;
    postNotification(checkpointNotification);
    // Held in a member so that the removal methods can reach steps that have not run yet.
    m_playingGroup = std::move(stack.back());
    stack.pop_back();
    bool &playing = direction == Direction::undo ? m_undoing : m_redoing;
    // Set before the first group opens and cleared after the last one closes: closeGroup() picks
    // the stack by it, and registerUndo() spares the redo stack.
    playing = true;
    // Carries the name over to the opposite direction, and gives registerUndo() an open group so
    // that it need not open the event's group.
    openGroup(m_playingGroup->actionName);
    // The removal methods empty this group's steps but do not erase them, so the iterators stay
    // valid while an action runs.
    for (auto step = m_playingGroup->steps.rbegin(); step != m_playingGroup->steps.rend(); ++step) {
        // Moved out first: the action may remove its own step (and destroy it) while it runs.
        const std::function<void()> action = std::move(step->action);
        step->action = nullptr;
        if (action)
            action();
    }
    // Groups an action left open are closed into the group being built.
    while (!m_openGroups.empty())
        closeGroup();
    playing = false;
    m_playingGroup.reset();
    postNotification(direction == Direction::undo ? didUndoChangeNotification : didRedoChangeNotification);
}

void UndoManager::beginUndoGrouping()
{
    // At level 0 this leaves two groups open, the event's and the explicit one, so several
    // explicit groups within one event still end up as one undo.
    if (m_openGroups.empty() && m_groupsByEvent)
        openEventGroup();
    openGroup({});
}

void UndoManager::endUndoGrouping()
{
    if (m_openGroups.empty()) {
        Log::warning(QStringLiteral("an undo group was ended that was never begun; it is ignored"));
        return;
    }
    closeGroup();
}

void UndoManager::openEventGroup()
{
    openGroup({});
    m_eventGroupOpen = true;
    closeEventGroupOnNextPass();
}

void UndoManager::closeEventGroupOnNextPass()
{
    // The call does nothing if the event's group was closed meanwhile, for instance by undo(), and
    // no other was opened.
    MainQueue::async(
        [this] {
            // An explicit group still open (a drag begun in an earlier event) keeps the event's
            // group open; ending that group asks again.
            if (m_eventGroupOpen && groupingLevel() == 1)
                closeGroup();
        },
        this);
}

void UndoManager::openGroup(const QString &actionName)
{
    m_openGroups.push_back(Group{actionName, {}});
    postNotification(checkpointNotification);
}

// Needs at least one open group. A nested group's steps go behind those its parent already has: a
// parent with A and a nested group with B and C give A, B, C, which playback runs as C, B, A.
void UndoManager::closeGroup()
{
    Group group = std::move(m_openGroups.back());
    m_openGroups.pop_back();
    if (!m_openGroups.empty()) {
        Group &parent = m_openGroups.back();
        std::move(group.steps.begin(), group.steps.end(), std::back_inserter(parent.steps));
        postNotification(checkpointNotification);
        // A group nested in the event's group was the last thing keeping it open.
        if (m_eventGroupOpen && groupingLevel() == 1)
            closeEventGroupOnNextPass();
        return;
    }
    m_eventGroupOpen = false;
    postNotification(checkpointNotification);
    // An event or playback that registered nothing leaves no entry on either stack.
    if (group.steps.empty())
        return;
    std::vector<Group> &stack = m_undoing ? m_redoStack : m_undoStack;
    stack.push_back(std::move(group));
    trim(stack);
    if (!m_undoing && !m_redoing)
        postNotification(didCloseUndoGroupNotification);
}

void UndoManager::disableUndoRegistration()
{
    ++m_disableCount;
}

void UndoManager::enableUndoRegistration()
{
    // A negative count would read as disabled, so a surplus enable is refused.
    if (m_disableCount == 0) {
        Log::warning(QStringLiteral("undo registration was enabled more often than disabled"));
        return;
    }
    --m_disableCount;
}

void UndoManager::removeAllActions()
{
    release(m_undoStack, m_undoStack.size());
    release(m_redoStack, m_redoStack.size());
    release(m_openGroups, m_openGroups.size());
    m_eventGroupOpen = false;
    m_disableCount = 0;
    // Emptied, not reset, because play() is still iterating over this group when an action calls
    // here.
    if (m_playingGroup) {
        for (Step &step : m_playingGroup->steps)
            step.action = nullptr;
    }
}

void UndoManager::removeAllActionsWithTarget(const void *target)
{
    const auto actsOnTarget = [target](const Step &step) { return step.target == target; };
    // The removed steps are let go only at the end, when every stack is whole again: a step's last
    // hold on an object may destroy it, and its destructor removes its own steps in turn.
    std::vector<Step> removed;
    const auto takeOut = [&](std::vector<Step> &steps) {
        // Stable, since the order of the steps that stay is their playback order. With steps A1,
        // B1, A2 and target A, the group keeps B1 while A1 and A2 move to the removed list.
        const auto kept = std::stable_partition(steps.begin(), steps.end(), [&](const Step &step) { return !actsOnTarget(step); });
        removed.insert(removed.end(), std::make_move_iterator(kept), std::make_move_iterator(steps.end()));
        steps.erase(kept, steps.end());
    };
    for (std::vector<Group> *stack : {&m_undoStack, &m_redoStack}) {
        for (Group &group : *stack)
            takeOut(group.steps);
        // An empty group left on a stack would make an undo that changes nothing.
        std::erase_if(*stack, [](const Group &group) { return group.steps.empty(); });
    }
    // Open groups stay even when emptied, as they are still to be closed.
    for (Group &group : m_openGroups)
        takeOut(group.steps);
    if (m_playingGroup) {
        for (Step &step : m_playingGroup->steps) {
            if (actsOnTarget(step))
                removed.push_back(Step{step.target, std::exchange(step.action, nullptr)});
        }
    }
}

void UndoManager::release(std::vector<Group> &stack, size_t oldest)
{
    // The groups leave the stack before their steps are let go: a step's last hold on an object may
    // destroy it, and its destructor removes its own steps from the manager's stacks, this one
    // among them.
    const auto end = stack.begin() + static_cast<std::ptrdiff_t>(oldest);
    // Destroyed when the method returns, after the erase below.
    const std::vector<Group> released(std::make_move_iterator(stack.begin()), std::make_move_iterator(end));
    stack.erase(stack.begin(), end);
}

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levelsOfUndo = std::max(levels, 0);
    trim(m_undoStack);
    trim(m_redoStack);
}

void UndoManager::trim(std::vector<Group> &stack) const
{
    // With a limit of 3 and 5 groups on the stack, the 2 at the front go.
    if (m_levelsOfUndo > 0 && stack.size() > static_cast<size_t>(m_levelsOfUndo))
        release(stack, stack.size() - static_cast<size_t>(m_levelsOfUndo));
}

void UndoManager::postNotification(const QString &name)
{
    NotificationCenter::defaultCenter().post(name, this);
}

}  // namespace platform::foundation
