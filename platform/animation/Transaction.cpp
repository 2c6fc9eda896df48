/*
 * Keeps a stack of open levels, innermost last, that settings, commits and tickets work on.
 * Setters write to the innermost level, opening an implicit one if the stack is empty, while
 * getters search outwards and end at a default. A completion handler waits for two events that may
 * come in either order, the commit and the drop of the last ticket, so both paths end in
 * completeIfDone().
 */
#include "platform/animation/Transaction.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace platform::animation {

namespace {

struct Level {
    std::optional<bool> disableActions;
    std::optional<double> duration;
    std::optional<TimingFunction> timingFunction;
    std::function<void()> completion;
    int pendingAnimations = 0;
    bool committed = false;
    bool implicit = false;

    void completeIfDone()
    {
        if (!committed || pendingAnimations > 0 || !completion)
            return;
        // Emptying the field before the call makes the handler run once, even if it re-enters this
        // level.
        auto handler = std::move(completion);
        completion = nullptr;
        handler();
    }
};

// The levels an animation belongs to; when it goes away each level counts it off, innermost first.
struct Ticket {
    std::vector<std::shared_ptr<Level>> levels;
    ~Ticket()
    {
        for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
            --(*it)->pendingAnimations;
            (*it)->completeIfDone();
        }
    }
};

std::vector<std::shared_ptr<Level>> &openLevels()
{
    static std::vector<std::shared_ptr<Level>> levels;
    return levels;
}

void commitImplicit()
{
    auto &levels = openLevels();
    // currentLevel() creates an implicit level only on an empty stack, so looking at the front is
    // enough. After a flush() the queued call may find none.
    if (levels.empty() || !levels.front()->implicit)
        return;
    if (levels.size() > 1) {
        qWarning("Warning: transaction begun but not committed before the end of the event loop pass");
        return;
    }
    Transaction::commit();
}

Level &currentLevel()
{
    auto &levels = openLevels();
    if (levels.empty()) {
        auto level = std::make_shared<Level>();
        level->implicit = true;
        levels.push_back(level);
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), commitImplicit, Qt::QueuedConnection);
    }
    return *levels.back();
}

// An unset optional falls through to the next level out, but a stored false does not:
// setDisableActions(false) inside a level that set true answers false.
template <typename T, typename Member>
std::optional<T> lookUp(Member member)
{
    const auto &levels = openLevels();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if ((**it).*member)
            return (**it).*member;
    return std::nullopt;
}

}  // namespace

void Transaction::begin()
{
    openLevels().push_back(std::make_shared<Level>());
}

void Transaction::commit()
{
    auto &levels = openLevels();
    if (levels.empty()) {
        qWarning("Warning: transaction committed without a matching begin");
        return;
    }
    // The level leaves the stack before its handler runs, so changes made by the handler do not
    // join it; the local pointer keeps it alive meanwhile.
    auto level = levels.back();
    levels.pop_back();
    level->committed = true;
    level->completeIfDone();
}

void Transaction::flush()
{
    commitImplicit();
}

bool Transaction::disableActions()
{
    return lookUp<bool>(&Level::disableActions).value_or(false);
}

void Transaction::setDisableActions(bool disable)
{
    currentLevel().disableActions = disable;
}

double Transaction::animationDuration()
{
    return lookUp<double>(&Level::duration).value_or(0.25);
}

void Transaction::setAnimationDuration(double seconds)
{
    currentLevel().duration = seconds;
}

TimingFunction Transaction::animationTimingFunction()
{
    return lookUp<TimingFunction>(&Level::timingFunction).value_or(TimingFunction::standard());
}

void Transaction::setAnimationTimingFunction(const TimingFunction &function)
{
    currentLevel().timingFunction = function;
}

void Transaction::setCompletionBlock(std::function<void()> completion)
{
    currentLevel().completion = std::move(completion);
}

int Transaction::depth()
{
    return int(openLevels().size());
}

// The ticket shares ownership of the levels, so they outlive their commit. With two levels open
// each count rises by one, and a single drop lowers both.
std::shared_ptr<void> Transaction::completionTicket()
{
    currentLevel();
    auto ticket = std::make_shared<Ticket>();
    ticket->levels = openLevels();
    for (auto &level : ticket->levels)
        ++level->pendingAnimations;
    return ticket;
}

}  // namespace platform::animation
