#pragma once

#include <QKeySequence>
#include <QMenu>

#include <functional>

namespace platform::appkit {

// A menu whose items send commands by name along the responder chain (or to a target).
// Before it opens, each item is validated: the validator decides whether it is enabled, and may
// change its state. The highlight callback hears the item under the pointer.
class Menu : public QMenu {
    Q_OBJECT
public:
    enum class State { Off, On, Mixed };

    explicit Menu(const QString &title = QString(), QWidget *parent = nullptr);

    // An item's text shown as it stands: Qt would take "&" for a keyboard mnemonic marker, so
    // it is doubled. For titles that come from data (effect names, file names).
    static QString literalTitle(const QString &title);

    // The action name is kept in the item's data.
    QAction *addItem(const QString &title, const QString &action, const QKeySequence &keyEquivalent = {});
    static QString actionName(const QAction *item);
    static void setState(QAction *item, State state);
    static State state(const QAction *item);

    void setTarget(QObject *target) { m_target = target; }

    // Answers whether the item is enabled; without a validator every item is.
    using Validator = std::function<bool(QAction *item)>;
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    using Highlight = std::function<void(QAction *item)>;
    void setHighlightCallback(Highlight highlight) { m_highlight = std::move(highlight); }

    // Validates now; also done every time the menu is about to show.
    void update();
    // A pop-up menu at a point of a widget, the given item under the pointer.
    QAction *popUp(QWidget *view, const QPoint &location, QAction *positioningItem = nullptr);

private:
    QObject *m_target = nullptr;
    Validator m_validator;
    Highlight m_highlight;
};

}  // namespace platform::appkit
