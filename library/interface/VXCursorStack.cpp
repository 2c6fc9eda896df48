/*
 * Keeps a stack of keyed cursors per window and applies the top one to the window. The static
 * methods find the window's stack in one shared list and hand the call to it; of these, only a
 * push creates a stack. Within a stack, keys and cursors are parallel lists, so an index must name
 * the same owner in both. A stack goes when its window announces that it will close, or at the
 * next look at the list after the window is destroyed.
 */
#include "library/interface/VXCursorStack.h"

#include "platform/controls/WindowNotifier.h"
#include "platform/foundation/Log.h"

#include <memory>
#include <vector>

namespace {

struct WindowStack {
    QPointer<QWidget> window;
    std::unique_ptr<VXCursorStack> stack;
};

// Stacks of windows that are gone are dropped whenever the list is looked at.
std::vector<WindowStack> &stacksOfWindows()
{
    static std::vector<WindowStack> entries;
    std::erase_if(entries, [](const WindowStack &entry) { return entry.window.isNull(); });
    return entries;
}

QString keyText(const QVariant &key)
{
    if (key.canConvert<QObject *>()) {
        if (QObject *object = key.value<QObject *>())
            return QString::fromLatin1(object->metaObject()->className());
    }
    return key.toString();
}

}  // namespace

VXCursorStack::VXCursorStack(QWidget *window)
    : m_window(window)
{
}

bool VXCursorStack::isMissing(const std::optional<QCursor> &cursor, const QVariant &key)
{
    // Callers dereference the cursor once this returns false, so an empty one must be caught here.
    if (cursor && key.isValid() && !key.isNull())
        return false;
    platform::foundation::Log::warning(QStringLiteral("Neither Cursor (%1) nor key (%2) can be nil.")
                                           .arg(cursor ? QStringLiteral("cursor") : QStringLiteral("nil"),
                                                key.isValid() ? keyText(key) : QStringLiteral("nil")));
    return true;
}

void VXCursorStack::show(const QCursor &cursor)
{
    if (m_window)
        m_window->setCursor(cursor);
}

void VXCursorStack::pushCursor(const std::optional<QCursor> &cursor, const QVariant &key)
{
    if (isMissing(cursor, key))
        return;
    // Removing the old entry first keeps each key unique: with A, B, C on the stack, pushing A
    // leaves B, C, A.
    if (const qsizetype index = m_keys.indexOf(key); index >= 0) {
        m_keys.removeAt(index);
        m_cursors.removeAt(index);
    }
    m_keys.append(key);
    m_cursors.append(*cursor);
    show(*cursor);
}

void VXCursorStack::popCursorForKey(const QVariant &key)
{
    const qsizetype index = m_keys.indexOf(key);
    if (index < 0)
        return;
    // Worked out before the removal, which shortens the list. Withdrawing B from A, B, C leaves C
    // showing; withdrawing C shows B.
    const bool wasTop = index == m_keys.size() - 1;
    m_keys.removeAt(index);
    m_cursors.removeAt(index);
    if (wasTop)
        show(m_cursors.isEmpty() ? QCursor(Qt::ArrowCursor) : m_cursors.last());
}

void VXCursorStack::replaceCursor(const std::optional<QCursor> &cursor, const QVariant &key)
{
    if (isMissing(cursor, key))
        return;
    const qsizetype index = m_keys.indexOf(key);
    if (index < 0)
        return;
    m_cursors[index] = *cursor;
    if (index == m_keys.size() - 1)
        show(*cursor);
}

QString VXCursorStack::description() const
{
    return QStringLiteral("Cursor stack (%1) with Cursor for %2")
        .arg(QString::asprintf("%p", static_cast<const void *>(this)),
             m_keys.isEmpty() ? QStringLiteral("nil") : keyText(m_keys.last()));
}

VXCursorStack *VXCursorStack::cursorStackForWindow(const QWidget *window)
{
    // Entries of destroyed windows are dropped before the loop, so a null window matches none and
    // yields null.
    for (const WindowStack &entry : stacksOfWindows()) {
        if (entry.window == window)
            return entry.stack.get();
    }
    return nullptr;
}

void VXCursorStack::pushCursor(const std::optional<QCursor> &cursor, const QVariant &key, QWidget *window)
{
    if (!window)
        return;
    VXCursorStack *stack = cursorStackForWindow(window);
    if (!stack) {
        auto made = std::unique_ptr<VXCursorStack>(new VXCursorStack(window));
        stack = made.get();
        platform::controls::WindowNotifier::watch(window);
        platform::foundation::NotificationCenter::defaultCenter().addObserver(
            platform::controls::WindowNotifier::willCloseNotification(), window,
            [window = QPointer<QWidget>(window)](const platform::foundation::Notification &) {
                // If the window is already gone, the weak pointer is null and matches nothing, but
                // looking at the list still drops the dead entry.
                removeCursorStackForWindow(window);
            },
            stack);
        // Moving the owner into the list leaves the stack object where it is, so the raw pointer
        // stays valid for the push below.
        stacksOfWindows().push_back({window, std::move(made)});
    }
    stack->pushCursor(cursor, key);
}

void VXCursorStack::popCursorForKey(const QVariant &key, QWidget *window)
{
    if (VXCursorStack *stack = cursorStackForWindow(window))
        stack->popCursorForKey(key);
}

void VXCursorStack::replaceCursor(const std::optional<QCursor> &cursor, const QVariant &key, QWidget *window)
{
    if (VXCursorStack *stack = cursorStackForWindow(window))
        stack->replaceCursor(cursor, key);
}

void VXCursorStack::removeCursorStackForWindow(const QWidget *window)
{
    auto &entries = stacksOfWindows();
    // Destroying the stack does not reset the window's cursor; the last one set stays.
    std::erase_if(entries, [window](const WindowStack &entry) { return entry.window == window; });
}
