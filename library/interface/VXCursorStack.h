#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

// Many views of one window share its pointer: each owner pushes its cursor under a key, the
// cursor on top is the window's cursor, and an owner can withdraw its cursor at any depth (the
// window's cursor changes only when the top one goes, to the one below or to the arrow).
// Keys compare by value: texts by their characters, objects (QVariant::fromValue of a pointer)
// by identity. A window's stack lives from its first push until the window closes or goes;
// windows are held weakly. Main thread only.
class VXCursorStack : public QObject {
    Q_OBJECT
public:
    // Nothing happens without a window.
    static void pushCursor(const std::optional<QCursor> &cursor, const QVariant &key, QWidget *window);
    static void popCursorForKey(const QVariant &key, QWidget *window);
    static void replaceCursor(const std::optional<QCursor> &cursor, const QVariant &key, QWidget *window);
    static VXCursorStack *cursorStackForWindow(const QWidget *window);
    static void removeCursorStackForWindow(const QWidget *window);

    // A missing cursor or key is logged and changes nothing. A key already on the stack moves
    // to the top with its new cursor.
    void pushCursor(const std::optional<QCursor> &cursor, const QVariant &key);
    void popCursorForKey(const QVariant &key);
    // Only a key already on the stack has its cursor replaced; it is shown when it is on top.
    void replaceCursor(const std::optional<QCursor> &cursor, const QVariant &key);

    int count() const { return int(m_keys.size()); }
    QString description() const;

private:
    explicit VXCursorStack(QWidget *window);
    void show(const QCursor &cursor);
    static bool isMissing(const std::optional<QCursor> &cursor, const QVariant &key);

    QPointer<QWidget> m_window;
    QList<QCursor> m_cursors;  // bottom first
    QList<QVariant> m_keys;
};
