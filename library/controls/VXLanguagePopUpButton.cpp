/*
 * Builds one list of language identifiers and names for all the buttons and fills their pop-ups
 * and any attached menus from it. The first button, or the first call for the list, runs the
 * one-time set-up; updateLanguages then replaces the list and posts a notification, on which each
 * button refills its menus. A menu item's tag is its index in the shared list, and this ties
 * titles, identifiers and check marks together. Every way of selecting ends in selectItemWithTag,
 * which sends an index outside the list to entry 0.
 */
#include "library/controls/VXLanguagePopUpButton.h"

#include "Tessarine/foundation/DesktopProgram.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

using platform::foundation::NotificationCenter;

namespace {

// Two parallel lists: ids[i] and names[i] describe the same entry, so both must be appended to
// together.
struct LanguageList {
    QStringList ids;
    QStringList names;
};

LanguageList &sharedList()
{
    static LanguageList list;
    return list;
}

// Turns a colon-separated value such as "de_CH:en" into "de-CH" and "en", in the same order. Empty
// parts are dropped, and the system locale's name serves only when nothing remains.
QStringList desktopPreferredLanguages()
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    QStringList preferred;
    for (const QString &entry : language.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        preferred.append(QString(entry).replace(QLatin1Char('_'), QLatin1Char('-')));
    if (preferred.isEmpty())
        preferred.append(QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')));
    return preferred;
}

std::function<QStringList()> &preferredLanguagesSource()
{
    static std::function<QStringList()> source = desktopPreferredLanguages;
    return source;
}

// The identifier's name in its own language, with its country when it names one; empty when Qt
// does not know the language.
QString ownDisplayName(const QString &languageID)
{
    const QLocale locale(languageID);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        return {};
    // QLocale fills in a likely country even for a bare "en", so the country is shown only when
    // the identifier itself has a hyphen.
    if (languageID.contains(QLatin1Char('-')) && !locale.nativeTerritoryName().isEmpty())
        name += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    return name;
}

// Exact match first, then an entry contained in the wanted text or containing it; -1 for none.
int matchingIndex(const QStringList &entries, const QString &wanted)
{
    const int exact = int(entries.indexOf(wanted));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < entries.size(); ++i) {
        // With entries "", "de" and "fr", the wanted "de-CH" has no exact match but contains "de",
        // which gives 1. The empty entry is skipped because every string contains the empty one.
        if (!entries[i].isEmpty() && (wanted.contains(entries[i]) || entries[i].contains(wanted)))
            return i;
    }
    return -1;
}

// Rebuilds the list whenever the program's locale changes.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application sees the events of other objects too, so only the
        // application's own locale change rebuilds the list. Returning false lets the event go on
        // to its receiver.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
            VXLanguagePopUpButton::updateLanguages();
        return false;
    }
};

void setUpClassOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The default has to be registered before updateLanguages below reads the key for the first
    // time.
    platform::foundation::UserDefaults::standard().registerDefaults(
        {{VXLanguagePopUpButton::ignoreCountryKey(), true}});
    // The watcher is installed on the first call only, so the application object has to exist by
    // then.
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(new LocaleWatcher(app));  // goes with the application
    VXLanguagePopUpButton::updateLanguages();
}

}  // namespace

VXLanguagePopUpButton::VXLanguagePopUpButton(QWidget *parent)
    : PopUpButton(parent)
{
    // Must come before setupOwnMenu, which reads the shared list. This button observes changes
    // only from here on, so it fills its first menu itself.
    setUpClassOnce();
    setupOwnMenu();
    NotificationCenter::defaultCenter().addObserver(
        languagesHaveChangedNotification(), {}, [this](const auto &) { updateLanguageMenus(); }, this);
}

VXLanguagePopUpButton::~VXLanguagePopUpButton()
{
    // The observer's callback captures this button, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

const QStringList &VXLanguagePopUpButton::languageIDs()
{
    setUpClassOnce();
    return sharedList().ids;
}

const QStringList &VXLanguagePopUpButton::languageNames()
{
    setUpClassOnce();
    return sharedList().names;
}

void VXLanguagePopUpButton::setPreferredLanguagesSource(std::function<QStringList()> source)
{
    // An empty function brings back the desktop's list. The shared list stays as it is until the
    // next updateLanguages.
    preferredLanguagesSource() = source ? std::move(source) : desktopPreferredLanguages;
}

void VXLanguagePopUpButton::updateLanguages()
{
    // Entry 0 is put in first, so the list is never empty and index 0 can always be selected.
    LanguageList list{{QString()}, {QStringLiteral("Unknown")}};
    const bool ignoreCountry = platform::foundation::UserDefaults::standard().boolForKey(ignoreCountryKey());
    for (const QString &preferred : preferredLanguagesSource()()) {
        QString id;
        QString name;
        // With the country ignored, "de-CH" is cut to "de", while a two-letter "fr" skips this
        // step and is named below; the identifiers are then "", "de" and "fr".
        if (ignoreCountry && preferred.size() >= 3) {
            id = preferred.left(2);
            name = ownDisplayName(id);
        }
        // Reached when the country counts, when the identifier is short, or when the cut form has
        // no name: the full identifier is tried.
        if (name.isEmpty()) {
            id = preferred;
            name = ownDisplayName(id);
        }
        if (id.isEmpty() || name.isEmpty()) {
            platform::foundation::Log::warning(QStringLiteral("Locale Problem with %1 – %2").arg(id, name));
            continue;
        }
        // Repeats are kept: en-US and en-GB both list "en" when the country is ignored.
        list.ids.append(id);
        list.names.append(name);
    }
    // Stored before posting, because the observers read the shared list while they handle the
    // notification.
    sharedList() = list;
    NotificationCenter::defaultCenter().post(languagesHaveChangedNotification());
}

void VXLanguagePopUpButton::setupOwnMenu()
{
    removeAllItems();
    const LanguageList &list = sharedList();
    for (int i = 0; i < list.names.size(); ++i)
        addItemWithTitle(list.names[i], i);
    addSeparatorItem();
    // Usable where the desktop has language settings to open.
    m_moreLanguages = addItemWithTitle(QStringLiteral("Add more languages ..."), -1);
    m_moreLanguages->setEnabled(Tessarine::DesktopProgram::languageSettings().has_value());
}

void VXLanguagePopUpButton::moreLanguages()
{
    if (const auto settings = Tessarine::DesktopProgram::languageSettings())
        settings->start();
    selectItemAtIndex(0);
}

void VXLanguagePopUpButton::setupMenu(QMenu *menu)
{
    // Clearing also deletes the actions the menu owns, and their connections go with them, so
    // refilling does not make an item fire twice.
    menu->clear();
    const LanguageList &list = sharedList();
    for (int i = 0; i < list.names.size(); ++i) {
        QAction *item = menu->addAction(list.names[i]);
        setTag(item, i);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] {
            selectItemWithTag(i);
            sendAction();
        });
    }
    menu->addSeparator();
    QAction *more = menu->addAction(QStringLiteral("Add more languages ..."));
    more->setEnabled(Tessarine::DesktopProgram::languageSettings().has_value());
    connect(more, &QAction::triggered, this, &VXLanguagePopUpButton::moreLanguages);
}

void VXLanguagePopUpButton::addMenu(QMenu *menu)
{
    if (!menu)
        return;
    m_menus.append(menu);
    setupMenu(menu);
}

void VXLanguagePopUpButton::updateLanguageMenus()
{
    const QString chosen = selectedID();
    setupOwnMenu();
    // Attached menus belong to others and may have been deleted; their emptied pointers are
    // dropped before setupMenu would use them.
    m_menus.removeAll(nullptr);
    for (const QPointer<QMenu> &menu : m_menus)
        setupMenu(menu);
    m_lastTag = -1;
    setSelectedID(chosen);
}

void VXLanguagePopUpButton::itemChosen(QAction *item)
{
    if (item == m_moreLanguages) {
        moreLanguages();
        return;
    }
    // Selects before anything is reported, so receivers already read the new language.
    selectItemWithTag(tag(item));
    emit clicked();
    sendAction();
}

void VXLanguagePopUpButton::selectItemWithTag(qint64 wanted)
{
    PopUpButton::selectItemWithTag(wanted);
    m_selectedTag = wanted;
    const qint64 count = sharedList().ids.size();
    if (wanted >= 0 && wanted < count) {
        for (const QPointer<QMenu> &menu : m_menus) {
            if (!menu)
                continue;
            for (QAction *item : menu->actions()) {
                // Only language items are checkable, which leaves out the separator and the
                // settings item. Setting each one also restores the mark that Qt toggles off when
                // the checked item is clicked again.
                if (item->isCheckable())
                    item->setChecked(tag(item) == wanted);
            }
        }
        m_lastTag = wanted;
        return;
    }
    // Stops the call below from repeating itself without end if even entry 0 were missing. With 3
    // entries, a wanted 7 or -1 passes this test and selects 0.
    if (wanted == 0)
        return;
    selectItemWithTag(0);
}

void VXLanguagePopUpButton::selectItemAtIndex(int index)
{
    if (index >= 0 && index < numberOfItems())
        selectItemWithTag(tag(itemAtIndex(index)));
}

void VXLanguagePopUpButton::selectItemWithTitle(const QString &title)
{
    // The position serves as the tag, which holds because setupOwnMenu adds the languages first
    // and in list order. No match gives -1 and so entry 0.
    selectItemWithTag(matchingIndex(itemTitles(), title));
}

void VXLanguagePopUpButton::selectItem(QAction *item)
{
    if (item)
        selectItemWithTag(tag(item));
}

qint64 VXLanguagePopUpButton::selectedTag() const
{
    const QAction *item = selectedItem();
    return item ? tag(item) : m_selectedTag;
}

QString VXLanguagePopUpButton::selectedID() const
{
    const qint64 current = selectedTag();
    const QStringList &ids = sharedList().ids;
    // The settings item carries tag -1, which is no list index and therefore gives a null
    // identifier.
    return current >= 0 && current < ids.size() ? ids[int(current)] : QString();
}

void VXLanguagePopUpButton::setSelectedID(const QString &languageID)
{
    // A null identifier leaves the selection alone, whereas an unknown one selects entry 0.
    if (languageID.isNull())
        return;
    selectItemWithTag(matchingIndex(sharedList().ids, languageID));
}
