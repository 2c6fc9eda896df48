#pragma once

#include "library/effects/VXEffectPickerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform::appkit {
class Menu;
}
class QAction;
class QWidget;
class VXEffectsCatalog;

// Pops up a menu of every effect at a view, walked by arrows and by the letters the names start
// with, and tells a delegate which effect the pointer rests
// on (for a live preview) and which one was chosen: exactly one choice callback per showing,
// with null when the menu closed without a choice. The names are in case-sensitive order.
// The delegate is held from the showing until its choice callback; it must live that long.
class VXEffectPicker : public QObject {
    Q_OBJECT
public:
    static VXEffectPicker &sharedEffectPicker();

    explicit VXEffectPicker(const VXEffectsCatalog &catalog, QObject *parent = nullptr);
    ~VXEffectPicker() override;

    const QStringList &effectDisplayNames() const { return m_effectDisplayNames; }
    platform::appkit::Menu *listMenu();

    // Returns when the menu has closed; the choice callback for a dismissed menu comes on a
    // later pass of the event loop.
    void showPickerOver(QWidget *view, QWidget *window, VXEffectPickerDelegate *delegate);

public slots:
    void itemSelected(QObject *sender);

private:
    void itemHighlighted(QAction *item);
    // The enabled item after the highlighted one, round from the end, whose name starts with the
    // letter; null when none does.
    QAction *nextItemStartingWith(const QString &letter) const;
    void menuDidClose();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const VXEffectsCatalog &m_catalog;
    QStringList m_effectDisplayNames;
    VXEffectPickerDelegate *m_delegate = nullptr;
    bool m_didSelectEffect = false;
    QString m_previewedTitle;
    platform::appkit::Menu *m_listMenu = nullptr;
};
