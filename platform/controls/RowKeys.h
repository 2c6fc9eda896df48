#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace platform::controls {

// The keys with which a person walks a list: Up and Down go to the row above and below, Home and
// End to the first and the last, Page Up and Page Down a page of rows on, and a letter to the next
// row, round the end, whose title starts with it. Lists that draw their rows (a table) ask where a
// key leads; lists whose rows are widgets move the keyboard there.
class RowKeys {
public:
    using Title = std::function<QString(int row)>;

    // The row the key leads to from `current` (-1: none yet) among `count` rows, `page` of which
    // show at once; none when the key does not walk the list.
    static std::optional<int> target(const QKeyEvent &key, int current, int count, int page, const Title &title);

    // The rows of a list that are widgets and take the keyboard, in sight, top to bottom.
    static QList<QWidget *> rowsInSight(const QList<QWidget *> &rows, const QWidget *list);

    // Moves the keyboard from `current` to the row of `rows` (top to bottom) the key leads to;
    // answers whether the key walked the list.
    static bool moveFocus(const QKeyEvent &key, QWidget *current, const QList<QWidget *> &rows,
                          const std::function<QString(QWidget *)> &title);
};

}  // namespace platform::controls
