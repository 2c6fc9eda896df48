#include "platform/controls/RowKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace platform::controls {

std::optional<int> RowKeys::target(const QKeyEvent &key, int current, int count, int page, const Title &title)
{
    if (count <= 0)
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return std::nullopt;
    const int last = count - 1;
    page = std::max(1, page);
    switch (key.key()) {
    case Qt::Key_Up: return current < 0 ? last : std::max(0, current - 1);
    case Qt::Key_Down: return current < 0 ? 0 : std::min(last, current + 1);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return last;
    case Qt::Key_PageUp: return std::max(0, current - page);
    case Qt::Key_PageDown: return std::min(last, std::max(0, current) + page);
    default: break;
    }
    // A letter or digit: the next row whose title begins with it, so that pressing it again goes
    // on to the one after.
    const QString typed = key.text();
    if (typed.size() != 1 || !typed.at(0).isLetterOrNumber() || !title)
        return std::nullopt;
    for (int step = 1; step <= count; ++step) {
        const int row = (std::max(-1, current) + step) % count;
        if (title(row).trimmed().startsWith(typed, Qt::CaseInsensitive))
            return row;
    }
    // No row begins with it: taken all the same, the keyboard staying where it is.
    return std::max(0, current);
}

QList<QWidget *> RowKeys::rowsInSight(const QList<QWidget *> &rows, const QWidget *list)
{
    QList<QWidget *> shown;
    for (QWidget *row : rows)
        if (row->isVisibleTo(row->window()) && row->isEnabled() && row->focusPolicy() != Qt::NoFocus)
            shown.append(row);
    std::stable_sort(shown.begin(), shown.end(), [list](const QWidget *a, const QWidget *b) {
        return a->mapTo(list, QPoint()).y() < b->mapTo(list, QPoint()).y();
    });
    return shown;
}

bool RowKeys::moveFocus(const QKeyEvent &key, QWidget *current, const QList<QWidget *> &rows,
                        const std::function<QString(QWidget *)> &title)
{
    const int page = current && current->height() > 0 && current->parentWidget()
                         ? std::max(1, current->window()->height() / current->height())
                         : 1;
    const std::optional<int> row = target(key, int(rows.indexOf(current)), int(rows.size()), page,
                                          [&rows, &title](int index) { return title(rows.at(index)); });
    if (!row)
        return false;
    // Moved as by Tab: the row is scrolled into sight and the style shows the keyboard.
    if (QWidget *reached = rows.at(*row); reached != current)
        reached->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace platform::controls
