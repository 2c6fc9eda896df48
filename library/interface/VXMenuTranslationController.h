#pragma once

#include "platform/foundation/Bundle.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// Translates a menu written in English, with all its submenus, through a string table (by
// default "Menu"). Nothing changes while the table of the bundle's current localisation is the
// English one or missing: the menus are English already.
class VXMenuTranslationController : public QObject {
public:
    explicit VXMenuTranslationController(QObject *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    void setMenu(QMenu *menu) { m_menu = menu; }
    // The main bundle while unset.
    const platform::foundation::Bundle &bundle() const;
    void setBundle(const platform::foundation::Bundle *bundle) { m_bundle = bundle; }
    // The table to translate with; none when nothing is to be translated.
    std::optional<QString> tableName() const;
    void setTableName(const QString &tableName) { m_tableName = tableName; }
    bool releaseWhenDone() const { return m_releaseWhenDone; }
    void setReleaseWhenDone(bool release) { m_releaseWhenDone = release; }

    // After the interface file is loaded: translates menu(), then deletes itself when
    // releaseWhenDone() is set.
    void awakeFromNib();
    void translate();
    void translateMenu(QMenu *menu);

    // One controller per table, kept for the life of the process.
    static VXMenuTranslationController &sharedControllerForTable(const QString &tableName);
    static void translateMenu(QMenu *menu, const QString &tableName);

private:
    void translateItems(QMenu *menu, const QString &table);

    QPointer<QMenu> m_menu;
    const platform::foundation::Bundle *m_bundle = nullptr;
    QString m_tableName = QStringLiteral("Menu");
    bool m_releaseWhenDone = false;
};
