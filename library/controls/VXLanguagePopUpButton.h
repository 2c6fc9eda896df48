#pragma once

#include "platform/controls/PopUpButton.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMenu;

// A pop-up of the person's preferred languages by their names in their own languages, answering
// the chosen language's identifier. All buttons share one list, rebuilt (and
// "VXLanguagesHaveChanged" posted) when the program's locale changes; each button then rebuilds
// its menus and keeps its choice where the language is still listed. Entry 0 is "Unknown" with the
// empty identifier, and anything that matches nothing selects it. Further menus can be attached
// and carry a check mark on the chosen language.
class VXLanguagePopUpButton : public platform::controls::PopUpButton {
    Q_OBJECT
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID)
public:
    explicit VXLanguagePopUpButton(QWidget *parent = nullptr);
    ~VXLanguagePopUpButton() override;

    static QString languagesHaveChangedNotification() { return QStringLiteral("VXLanguagesHaveChanged"); }
    // On by default: "de-CH" is listed as "de".
    static QString ignoreCountryKey() { return QStringLiteral("VXLanguageIgnoreCountry"); }

    static const QStringList &languageIDs();
    static const QStringList &languageNames();
    // Rebuilds the shared list from the preferred languages and posts the notification.
    static void updateLanguages();
    // The preferred languages, most wanted first. By default the desktop's LANGUAGE list, else
    // the system locale's languages.
    static void setPreferredLanguagesSource(std::function<QStringList()> source);

    void addMenu(QMenu *menu);

    void selectItemWithTag(qint64 tag);
    void selectItemAtIndex(int index);
    void selectItemWithTitle(const QString &title);
    void selectItem(QAction *item);
    qint64 selectedTag() const;
    QString selectedID() const;
    void setSelectedID(const QString &languageID);
    // "Add more languages ...": opens the desktop's language settings, then selects entry 0.
    void moreLanguages();

protected:
    void itemChosen(QAction *item) override;

private:
    void setupOwnMenu();
    void setupMenu(QMenu *menu);
    void updateLanguageMenus();

    QList<QPointer<QMenu>> m_menus;
    qint64 m_selectedTag = 0;
    qint64 m_lastTag = 0;
    QAction *m_moreLanguages = nullptr;
};
