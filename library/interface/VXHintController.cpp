/*
 * Keeps one process-wide list pairing windows with controllers and, in each controller, two
 * parallel lists of texts and keys. The static calls find the entry for a window, climbing through
 * parent windows, and pass the hint to that controller; the member calls change its lists and then
 * rewrite the text field. An index into the window list is good only until an entry is added or
 * dropped, so it is used at once and not stored.
 */
#include "library/interface/VXHintController.h"

#include "library/resources/LocalizedText.h"

#include "platform/controls/TextField.h"

#include <vector>

namespace {

struct WindowHints {
    QPointer<QWidget> window;
    std::shared_ptr<VXHintController> controller;
};

std::vector<WindowHints> &hintsOfWindows()
{
    static std::vector<WindowHints> entries;
    // Pruned at each access, so the searches below never compare against a window that is gone.
    std::erase_if(entries, [](const WindowHints &entry) { return entry.window.isNull(); });
    return entries;
}

// The window a window was opened from: its parent widget's window, for a window or an overlay.
const QWidget *parentWindowOf(const QWidget *window)
{
    const QWidget *parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
}

}  // namespace

VXHintController::VXHintController(platform::controls::TextField *hintTextField)
    : m_hintTextField(hintTextField)
{
}

std::shared_ptr<VXHintController> VXHintController::addHintConrollerForWindow(QWidget *window,
                                                                             platform::controls::TextField *textField)
{
    auto controller = std::make_shared<VXHintController>(textField);
    // Without a window the controller is not registered, and the returned pointer is its only
    // owner.
    if (window) {
        auto &entries = hintsOfWindows();
        // Drops the window's own entry only, so a child window can have a controller beside its
        // parent's.
        std::erase_if(entries, [window](const WindowHints &entry) { return entry.window == window; });
        entries.push_back({window, controller});
    }
    return controller;
}

int VXHintController::indexOfWindow(const QWidget *window)
{
    const auto &entries = hintsOfWindows();
    for (const QWidget *current = window; current; current = parentWindowOf(current)) {
        for (size_t index = 0; index < entries.size(); ++index) {
            if (entries[index].window == current)
                return int(index);
        }
    }
    return -1;
}

int VXHintController::indexOfController(const VXHintController *controller)
{
    const auto &entries = hintsOfWindows();
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].controller.get() == controller)
            return int(index);
    }
    return -1;
}

void VXHintController::removeControllerForWindow(const QWidget *window)
{
    if (const int index = indexOfWindow(window); index >= 0)
        hintsOfWindows().erase(hintsOfWindows().begin() + index);
}

void VXHintController::sendHint(const QString &hint, const QVariant &key, const QWidget *window)
{
    if (const int index = indexOfWindow(window); index >= 0)
        hintsOfWindows()[size_t(index)].controller->sendHint(hint, key);
}

void VXHintController::removeHintForKey(const QVariant &key, const QWidget *window)
{
    if (const int index = indexOfWindow(window); index >= 0)
        hintsOfWindows()[size_t(index)].controller->removeHintForKey(key);
}

void VXHintController::sendHint(const QString &hint, const QVariant &key)
{
    // A key sent again moves to the end: with keys A, B, sending A leaves B, A and shows A's new
    // text.
    if (const qsizetype index = m_keys.indexOf(key); index >= 0) {
        m_keys.removeAt(index);
        // Both lists change at the same index, or texts would answer to the wrong keys.
        m_hints.removeAt(index);
    }
    const QString text = QVXExtension::localized(hint);
    m_hints.append(text);
    m_keys.append(key);
    showText(text);
}

void VXHintController::removeHintForKey(const QVariant &key)
{
    const qsizetype index = m_keys.indexOf(key);
    if (index < 0)
        return;
    // Worked out before the removal shortens the list: of three keys, index 2 is the newest.
    const bool wasNewest = index == m_keys.size() - 1;
    m_keys.removeAt(index);
    m_hints.removeAt(index);
    // Withdrawing an older hint leaves the line alone, since the newest is still on it.
    if (m_hints.isEmpty())
        showText(QString());
    else if (wasNewest)
        showText(m_hints.last());
}

void VXHintController::removeHintController()
{
    const int index = indexOfController(this);
    if (index < 0)
        return;
    // The list of windows' hints may hold the last reference: this controller ends with the call.
    const std::shared_ptr<VXHintController> keep = hintsOfWindows()[size_t(index)].controller;
    hintsOfWindows().erase(hintsOfWindows().begin() + index);
}

void VXHintController::showText(const QString &text)
{
    if (m_hintTextField)
        m_hintTextField->setStringValue(text);
}
