/*
 * Checks the preset lists that a bundle ships and a user keeps: their ids, look-ups, pop-up menus
 * and files. A test writes its property lists first and loads afterwards, since a list takes its
 * presets from the files when it is made. Adding a user preset, changing its values or posting its
 * deletion saves the user's file; adding and deleting also refill the registered buttons and
 * announce the change. New ids come from a counter in the user defaults that all presets share, so
 * the fixture resets it.
 */
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/expressions/VXPresets.h"
#include "platform/controls/PopUpButton.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace Tessarine;
using platform::controls::PopUpButton;
using platform::foundation::Bundle;
using platform::foundation::LogCapture;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;

namespace {

// The shipped file in the bundle and the user's file in the data folder both carry this name.
const QString kList = QStringLiteral("Looks");

// Without an id the ID key is left out altogether, so loading the element has to draw a new id
// from the counter.
QVariantMap element(const QString& name, std::optional<qint64> id = std::nullopt)
{
    QVariantMap dictionary{{QStringLiteral("Name"), name}, {QStringLiteral("Preset"), QVariantMap{{QStringLiteral("k"), 1}}}};
    if (id)
        dictionary.insert(QStringLiteral("ID"), *id);
    return dictionary;
}

// A bundle of its own (name "Tester", shipped lists as given) and a fresh id counter; the user's
// data folder is the test program's own.
class Presets : public ::testing::Test {
protected:
    // This clears the counter and the user's folder before a test; there is no TearDown, so what a
    // test leaves is removed by the next one. One test also calls it between its cases.
    void SetUp() override
    {
        UserDefaults::standard().removeObject(VXPreset::maxPresetIdDefaultsKey);
        PropertyList::writeFile(m_bundleFolder.path() + QStringLiteral("/Info.plist"),
                                QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Tester")}});
        QDir(userFolder()).removeRecursively();
    }

    // Call this before load(); a list that is already loaded keeps the presets it has.
    void ship(const QVariantList& elements)
    {
        PropertyList::writeFile(m_bundleFolder.path() + QLatin1Char('/') + kList + QStringLiteral(".plist"), elements);
    }

    // The last part is the CFBundleName that SetUp writes into Info.plist; the two must stay the
    // same for the tests to find the user's file.
    static QString userFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tester");
    }

    static QString userFile() { return userFolder() + QLatin1Char('/') + kList + QStringLiteral(".plist"); }

    std::unique_ptr<VXPresets> load()
    {
        // A new bundle is made at each call, so a second load() in a test acts as a restart that
        // reads the files again.
        m_bundle = std::make_unique<Bundle>(m_bundleFolder.path());
        return std::make_unique<VXPresets>(kList, QStringList{QStringLiteral("k")}, QHash<QString, double>{}, *m_bundle);
    }

    static QStringList names(const QList<VXPresetPointer>& presets)
    {
        QStringList result;
        for (const VXPresetPointer& preset : presets)
            result.append(preset->name());
        return result;
    }

    QTemporaryDir m_bundleFolder;
    std::unique_ptr<Bundle> m_bundle;
};

TEST(PresetDomain, EveryRawValueButZeroIsTheUsers)
{
    EXPECT_EQ(presetDomainFromRawValue(0), VXPresetDomain::system);
    // Negative and very large values count as the user's too; zero alone means a shipped preset.
    for (qint64 raw : {qint64(1), qint64(2), qint64(-1), std::numeric_limits<qint64>::max()})
        EXPECT_EQ(presetDomainFromRawValue(raw), VXPresetDomain::user) << raw;
    EXPECT_EQ(presetTitle(VXPresetDomain::user, QStringLiteral("Mine")), QStringLiteral("Mine"));
}

TEST_F(Presets, IdsStartAbove100000AndFollowLoadedIds)
{
    // SetUp removed the counter, so the first id is 100000 + 1, and it is stored in the defaults
    // at once.
    VXPreset first(QStringLiteral("a"), std::nullopt, {}, VXPresetDomain::user);
    EXPECT_EQ(first.id(), 100001);
    EXPECT_EQ(UserDefaults::standard().integerForKey(VXPreset::maxPresetIdDefaultsKey), 100001);

    // The loaded 5 lies below the counter and doesn't lower it, while 200000 raises it. C comes
    // later and has no id, so it gets 200001, and the next preset made gets 200002.
    ship({element(QStringLiteral("A"), 5), element(QStringLiteral("B"), 200000), element(QStringLiteral("C"))});
    const auto presets = load();
    EXPECT_EQ(presets->systemPresets().at(2)->id(), 200001);
    EXPECT_EQ(VXPreset(QStringLiteral("b"), std::nullopt, {}, VXPresetDomain::user).id(), 200002);
}

TEST_F(Presets, AnIdAtTheLargestValueDoesNotOverflowTheCounter)
{
    const qint64 largest = std::numeric_limits<qint64>::max();
    // The second id is unsigned and 5 above what a signed 64-bit number holds. In both cases the
    // counter stops at the largest value instead of wrapping to a negative one, so the next preset
    // gets exactly that value.
    for (const QVariant& id : {QVariant(largest), QVariant(quint64(largest) + 5)}) {
        ASSERT_TRUE(VXPreset::fromDictionary(
            {{QStringLiteral("Name"), QStringLiteral("x")}, {QStringLiteral("Preset"), QVariantMap{}}, {QStringLiteral("ID"), id}},
            VXPresetDomain::user));
        EXPECT_EQ(VXPreset(QStringLiteral("next"), std::nullopt, {}, VXPresetDomain::user).id(), largest);
    }
}

TEST_F(Presets, PopUpsListShippedThenUserPresetsWithOneSeparatorBetween)
{
    const struct {
        const char* label;
        QVariantList shipped;
        QVariantList user;
        // An empty title stands for the separator, which appears only when both lists have
        // presets. The line break in "Two\nWords" is shown as a space, since a menu item has one
        // line.
        QStringList titles;
    } cases[] = {
        {"both", {element(QStringLiteral("A")), element(QStringLiteral("B"))}, {element(QStringLiteral("C"))},
         {QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("C")}},
        {"shipped only", {element(QStringLiteral("A"))}, {}, {QStringLiteral("A")}},
        {"user only", {}, {element(QStringLiteral("Two\nWords"))}, {QStringLiteral("Two Words")}},
    };
    for (const auto& test : cases) {
        // The user's file and the counter from the case before must go; ship() then overwrites the
        // shipped list, even with an empty one.
        SetUp();
        ship(test.shipped);
        QDir().mkpath(userFolder());
        PropertyList::writeFile(userFile(), test.user);
        const auto presets = load();
        PopUpButton button;
        presets->registerPopUpButton(&button);
        EXPECT_EQ(button.itemTitles(), test.titles) << test.label;
        presets->unregisterPopUpButton(&button);
    }
}

TEST_F(Presets, ColourPopUpsLeaveTheirTitlesUntranslatedWhileRegistered)
{
    const auto presets = load();
    VXColorPopUpButton button;
    presets->registerPopUpButton(&button);
    // The button is registered twice on purpose: a single unregistration must be enough to clear
    // the flag again.
    presets->registerPopUpButton(&button);
    EXPECT_TRUE(button.isLocalized());
    presets->unregisterPopUpButton(&button);
    EXPECT_FALSE(button.isLocalized());
}

TEST_F(Presets, WithoutABundleNameTheUserListLivesUnderQVX)
{
    // SetUp has just written this file. Without it the bundle has no name to call the user's
    // folder by, so the folder falls back to QVX and a warning is logged.
    QFile::remove(m_bundleFolder.path() + QStringLiteral("/Info.plist"));
    LogCapture log;
    const auto presets = load();
    EXPECT_TRUE(presets->userPresetPath().endsWith(QStringLiteral("/QVX/Looks.plist")));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Preset could not be stored in default folder")));
}

TEST_F(Presets, LookupsByIdAndName)
{
    // The id 2 is given to the shipped B and also to the user's Again, so that the look-up has a
    // duplicate to decide on.
    ship({element(QStringLiteral("A"), 1), element(QStringLiteral("B"), 2), element(QStringLiteral("C"), 3)});
    QDir().mkpath(userFolder());
    PropertyList::writeFile(userFile(), QVariantList{element(QStringLiteral("Mine"), 7), element(QStringLiteral("Again"), 2)});
    const auto presets = load();
    // Indexes run through the shipped presets and then the user's: Mine follows A, B and C at 3.
    // For the double id 2 the first match wins, which is B at 1.
    EXPECT_EQ(presets->index(7), 3);
    EXPECT_EQ(presets->index(2), 1);
    EXPECT_EQ(presets->index(99), -1);
    EXPECT_EQ(presets->preset(7)->name(), QStringLiteral("Mine"));
    EXPECT_FALSE(presets->preset(99));
    EXPECT_TRUE(presets->hasUserPreset(QStringLiteral("Mine")));
    // Names are compared with their case, and shipped names don't count as taken by the user.
    EXPECT_FALSE(presets->hasUserPreset(QStringLiteral("mine")));
    EXPECT_FALSE(presets->hasUserPreset(QStringLiteral("A")));
}

TEST_F(Presets, AddingChangingAndDeletingSaveButRenamingDoesNot)
{
    ship({element(QStringLiteral("A"), 1)});
    const auto presets = load();
    PopUpButton button;
    presets->registerPopUpButton(&button);
    int announcements = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VXPresets::listDidChangeNotification, presets.get(),
        [&announcements](const platform::foundation::Notification&) { ++announcements; });
    // The file is read anew at each call, so this shows what is really saved; a file that can't be
    // read gives an empty list.
    const auto storedNames = [] {
        QStringList result;
        for (const QVariant& entry : PropertyList::readFile(userFile()).value_or(QVariant()).toList())
            result.append(entry.toMap().value(QStringLiteral("Name")).toString());
        return result;
    };

    auto mine = std::make_shared<VXPreset>(QStringLiteral("Mine"), std::nullopt, QVariantMap{}, VXPresetDomain::user);
    presets->addUserPreset(mine);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(button.itemTitles(), (QStringList{QStringLiteral("A"), QString(), QStringLiteral("Mine")}));
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("Mine")});

    // Setting the name alone writes nothing. The file holds the whole list, so the new name gets
    // there with the next save, which setPreset sets off.
    mine->setName(QStringLiteral("Renamed"));
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("Mine")});
    mine->setPreset({{QStringLiteral("k"), 2}});
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("Renamed")});

    // Shipped presets are not observed.
    NotificationCenter::defaultCenter().post(VXPreset::presetShouldDeleteNotification, presets->systemPresets().first().get());
    EXPECT_EQ(presets->allPresets().size(), 2);

    // A deletion is asked for by posting the notification with the preset as its object. The list
    // then removes it, announces the change a second time, drops the separator from the button and
    // saves an empty list.
    NotificationCenter::defaultCenter().post(VXPreset::presetShouldDeleteNotification, mine.get());
    EXPECT_TRUE(presets->userPresets().isEmpty());
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(button.itemTitles(), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(storedNames().isEmpty());
    // The observer writes to a local counter, so it has to be removed before the test ends.
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(Presets, ADestroyedButtonIsDroppedAndTheSelectionStays)
{
    const auto presets = load();
    auto first = std::make_shared<VXPreset>(QStringLiteral("One"), std::nullopt, QVariantMap{}, VXPresetDomain::user);
    presets->addUserPreset(first);
    PopUpButton kept;
    {
        // This button is destroyed while still registered. The next change of the list refills the
        // buttons and must not touch it.
        PopUpButton gone;
        presets->registerPopUpButton(&gone);
        presets->registerPopUpButton(&kept);
    }
    // Adding Two refills the menu, and the item chosen before, One, has to be selected again
    // afterwards.
    kept.selectItemWithTag(first->id());
    presets->addUserPreset(std::make_shared<VXPreset>(QStringLiteral("Two"), std::nullopt, QVariantMap{}, VXPresetDomain::user));
    EXPECT_EQ(kept.itemTitles(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(kept.titleOfSelectedItem(), QStringLiteral("One"));
}

TEST_F(Presets, ABrokenUserFileIsKeptBesideBeforeTheFirstSave)
{
    QDir().mkpath(userFolder());
    // One element that is not a dictionary makes the whole file count as broken, so not even
    // Precious is loaded.
    const QVariantList broken{element(QStringLiteral("Precious"), 42), QStringLiteral("not a dictionary")};
    PropertyList::writeFile(userFile(), broken);
    {
        LogCapture log;
        const auto presets = load();
        EXPECT_TRUE(presets->userPresets().isEmpty());
        // This is the first save after the failed load. The old file is put aside under the added
        // ending .unreadable before the new one is written, so the user's data isn't lost.
        presets->addUserPreset(std::make_shared<VXPreset>(QStringLiteral("New"), std::nullopt, QVariantMap{}, VXPresetDomain::user));
        EXPECT_TRUE(log.contains(QStringLiteral(".plist.unreadable")));
    }
    EXPECT_EQ(PropertyList::readFile(userFile() + QStringLiteral(".unreadable")), QVariant(broken));

    // A restart reads what was saved.
    const auto restarted = load();
    EXPECT_EQ(names(restarted->userPresets()), QStringList{QStringLiteral("New")});
}

TEST_F(Presets, BrokenElementsAreSkippedAndLogged)
{
    LogCapture log;
    // The second element has a name but no values, so it alone is left out with a warning and Good
    // is kept.
    const auto presets = VXPresets::presets(
        {element(QStringLiteral("Good")), QVariantMap{{QStringLiteral("Name"), QStringLiteral("No values")}}},
        VXPresetDomain::user);
    EXPECT_EQ(presets.size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Broken preset ")));
}

TEST_F(Presets, AFileWrittenIsReadBackWhole)
{
    const auto presets = load();
    auto preset = std::make_shared<VXPreset>(QStringLiteral("Full"), QStringLiteral("Explained"),
                                             QVariantMap{{QStringLiteral("k"), 0.5}}, VXPresetDomain::user);
    preset->setStoredImageName(QStringLiteral("picture"));
    presets->addUserPreset(preset);
    const auto again = load();
    ASSERT_EQ(again->userPresets().size(), 1);
    const VXPresetPointer read = again->userPresets().first();
    // Comparing the dictionaries covers what a preset stores in one go, the id and the image name
    // included.
    EXPECT_EQ(read->dictionary(), preset->dictionary());
    EXPECT_EQ(read->details(), QStringLiteral("Explained"));
    EXPECT_EQ(VXPreset(QStringLiteral("plain"), std::nullopt, {}, VXPresetDomain::user).details(), std::nullopt);
    // No image name was stored, so a shipped preset answers with its own name. No picture of that
    // name exists, so image() gives none.
    const VXPreset shipped(QStringLiteral("No translation here"), std::nullopt, {}, VXPresetDomain::system);
    EXPECT_EQ(shipped.details(), std::nullopt);
    EXPECT_EQ(shipped.imageName(), QStringLiteral("No translation here"));
    EXPECT_EQ(shipped.image(), std::nullopt);
}

} // namespace
