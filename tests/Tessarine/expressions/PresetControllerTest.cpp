/*
 * Drives a preset controller with a list read from a temporary bundle and a plain QObject that
 * receives the preset values as dynamic properties. Selecting an id writes that preset's values to
 * the data delegate and clears the change flag; later values are compared with the selected preset
 * to set the flag again. User defaults and the user's preset folder outlive a test, so the fixture
 * clears them both before and after. The tests that click or type first wait until their window is
 * exposed.
 */
#include "Tessarine/expressions/VXPresetController.h"
#include "Tessarine/expressions/VXPresets.h"

#include "platform/controls/PopUpButton.h"
#include "platform/controls/SegmentedControl.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tessarine;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;

namespace {

// The selected id is stored under this key. The same key with "LastUsed" appended holds the switch
// that decides whether it is written.
const QString kKey = QStringLiteral("PresetControllerTestLook");

// The settings object presets are applied to; counts every write.
class Settings : public QObject {
public:
    bool event(QEvent *event) override
    {
        // Qt sends this event from within setProperty for a property the class doesn't declare, so
        // the count is right without an event loop. Setting an equal value again sends no event
        // and isn't counted.
        if (event->type() == QEvent::DynamicPropertyChange)
            ++writes;
        return QObject::event(event);
    }
    int writes = 0;
};

// Builds one element in the form the list's file has: a dictionary with the name, the id and the
// values.
QVariantMap shipped(const QString &name, qint64 id, const QVariantMap &values)
{
    return {{QStringLiteral("Name"), name}, {QStringLiteral("ID"), id}, {QStringLiteral("Preset"), values}};
}

class PresetControllerTest : public ::testing::Test {
protected:
    // Clearing here as well as in TearDown covers what an interrupted earlier run left behind.
    void SetUp() override
    {
        UserDefaults::standard().removeObject(kKey);
        UserDefaults::standard().removeObject(kKey + QStringLiteral("LastUsed"));
        // The bundle's name also names the folder of the user's presets, so this one keeps the
        // test's folder apart from that of a real program.
        PropertyList::writeFile(m_bundleFolder.path() + QStringLiteral("/Info.plist"),
                                QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("PresetControllerTester")}});
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/PresetControllerTester"))
            .removeRecursively();
        // Soft holds no gamma, so a 2.2 that is still there after Soft is applied shows that the
        // key was left alone.
        m_settings.setProperty("gamma", 2.2);
    }
    void TearDown() override
    {
        UserDefaults::standard().removeObject(kKey);
        UserDefaults::standard().removeObject(kKey + QStringLiteral("LastUsed"));
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/PresetControllerTester"))
            .removeRecursively();
    }
    // The file has to be written before the bundle and the list are made. "brightness" and "mode"
    // are the known keys, and the 10 makes brightness compare in tenths.
    std::shared_ptr<VXPresets> list(const QVariantList &elements)
    {
        PropertyList::writeFile(m_bundleFolder.path() + QStringLiteral("/Looks.plist"), elements);
        m_bundle = std::make_unique<platform::foundation::Bundle>(m_bundleFolder.path());
        return std::make_shared<VXPresets>(QStringLiteral("Looks"), QStringList{"brightness", "mode"},
                                           QHash<QString, double>{{QStringLiteral("brightness"), 10}}, *m_bundle);
    }
    // "gamma" is not among the known keys and only Bright holds it; "mode" is known but only Soft
    // holds it. Several tests rest on this difference.
    std::shared_ptr<VXPresets> twoLooks()
    {
        return list({shipped("Soft", 1, {{"brightness", 0.5}, {"mode", "soft"}}),
                     shipped("Bright", 2, {{"brightness", 1.04}, {"gamma", 1.04}})});
    }

    QTemporaryDir m_bundleFolder;
    std::unique_ptr<platform::foundation::Bundle> m_bundle;
    Settings m_settings;
};

}  // namespace

TEST_F(PresetControllerTest, TheLastUsedSwitchDecidesWhetherSelectionsAreRemembered)
{
    VXPresetController controller;
    controller.setPresets(twoLooks());
    controller.setDefaultsKey(kKey);
    controller.setSelectedId(2);
    EXPECT_FALSE(UserDefaults::standard().objectForKey(kKey).isValid());

    UserDefaults::standard().setBool(true, kKey + QStringLiteral("LastUsed"));
    // The id is already 2, yet selecting it again with the switch on stores it.
    controller.setSelectedId(2);
    EXPECT_EQ(UserDefaults::standard().integerForKey(kKey), 2);

    // Turning the switch off stops only the writing; the stored 2 stays and the next controller
    // reads it.
    UserDefaults::standard().setBool(false, kKey + QStringLiteral("LastUsed"));
    VXPresetController later;
    later.setPresets(twoLooks());
    later.setDataDelegate(&m_settings);
    // The key comes last, when the list and the delegate are in place, so the id read from the
    // defaults can be applied at once and brightness becomes 1.04.
    later.setDefaultsKey(kKey);
    EXPECT_EQ(later.selectedId(), 2) << "a remembered id is read all the same";
    EXPECT_EQ(m_settings.property("brightness").toDouble(), 1.04);
}

TEST_F(PresetControllerTest, AListWithoutTheSelectedIdAppliesItsFirstShippedPreset)
{
    VXPresetController controller;
    controller.setDataDelegate(&m_settings);
    // No preset has the id 77, so setting the list moves the selection to its first shipped one,
    // Soft with id 1.
    controller.setSelectedId(77);
    controller.setPresets(twoLooks());
    EXPECT_EQ(controller.selectedId(), 1);
    EXPECT_EQ(m_settings.property("mode").toString(), QStringLiteral("soft"));
    EXPECT_EQ(m_settings.property("gamma").toDouble(), 2.2) << "a key the preset lacks is left alone";

    controller.setSelectedId(2);
    EXPECT_EQ(m_settings.property("gamma").toDouble(), 1.04) << "a key beyond the known ones is set too";

    // An empty list has no shipped preset to fall back on, so the id stays as it was.
    VXPresetController onlyUsers;
    onlyUsers.setSelectedId(77);
    onlyUsers.setPresets(list({}));
    EXPECT_EQ(onlyUsers.selectedId(), 77);
}

TEST_F(PresetControllerTest, ChoosingAnItemAppliesOnceAndPostsOnce)
{
    QWidget window;
    // The window owns the button as its parent and is declared before the controller, so the
    // button is still there when the controller is destroyed.
    auto *popUp = new platform::controls::PopUpButton(&window);
    popUp->setGeometry(10, 10, 160, 26);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    VXPresetController controller;
    controller.setPresets(twoLooks());
    controller.setDataDelegate(&m_settings);
    controller.setPopUpButton(popUp);
    ASSERT_EQ(popUp->numberOfItems(), 2);
    EXPECT_EQ(platform::controls::PopUpButton::tag(popUp->selectedItem()), 1);

    int posts = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VXPresetController::selectionDidChangeNotification(), &controller, [&](const auto &) { ++posts; });
    // The set-up has already applied Soft, so the count starts anew just before the choice under
    // test.
    m_settings.writes = 0;
    QTest::mouseClick(popUp, Qt::LeftButton, {}, popUp->rect().center());
    ASSERT_TRUE(popUp->isMenuOpen());
    QMenu &menu = popUp->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // An item's tag is the id of its preset, so the item is found by id and not by its place in
    // the menu.
    const QPoint spot = menu.actionGeometry(popUp->itemAtIndex(popUp->indexOfItemWithTag(2))).center();
    QTest::mouseMove(&menu, spot);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, spot);
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(controller.selectedId(), 2);
    EXPECT_EQ(posts, 1);
    // Bright moves brightness from 0.5 to 1.04 and gamma from 2.2 to 1.04. Both values differ from
    // the old ones, so each write raises an event.
    EXPECT_EQ(m_settings.writes, 2) << "brightness and gamma, once each";
}

TEST_F(PresetControllerTest, ChangesAreComparedAtTheListsPrecision)
{
    VXPresetController controller;
    controller.setPresets(twoLooks());
    controller.setDataDelegate(&m_settings);
    controller.setSelectedId(2);
    // Brightness is compared after scaling by 10 and rounding: the preset's 1.04 gives 10, 0.96
    // gives 10 too, and 1.06 gives 11, a change. Gamma has no precision in the list, so the
    // smallest difference counts.
    const struct {
        const char *key;
        double value;
        bool changed;
    } cases[] = {{"brightness", 0.96, false}, {"brightness", 1.06, true}, {"brightness", 1.04, false},
                 {"gamma", 1.0400001, true}, {"gamma", 1.04, false}};
    for (const auto &c : cases)
        EXPECT_EQ(controller.hasChangeForKey(QString::fromLatin1(c.key), c.value), c.changed) << c.key << " " << c.value;

    controller.verifyChange(1.06, QStringLiteral("brightness"));
    EXPECT_TRUE(controller.hasChanges());
    // "mode" is known but neither the preset nor the defaults hold it: a value counts as a change.
    m_settings.setProperty("mode", "hard");
    controller.verifyChange();
    EXPECT_TRUE(controller.hasChanges());
    // Selecting the id that is already selected still applies the preset, which is what clears the
    // flag here.
    controller.setSelectedId(2);
    EXPECT_FALSE(controller.hasChanges()) << "an application clears the flag";
}

TEST_F(PresetControllerTest, TheUpdateSegmentFollowsTheSelectedPresetsDomain)
{
    platform::controls::SegmentedControl save;
    save.setSegmentCount(2);
    VXPresetController controller;
    auto presets = twoLooks();
    // No list is set yet, so the id 500 stands for no preset and the second segment stays enabled.
    controller.setSelectedId(500);
    controller.setSaveSegmentedButton(&save);
    EXPECT_TRUE(save.isEnabledForSegment(1)) << "nothing selected";
    // The list doesn't hold 500 either, so the shipped Soft becomes the selection, and its segment
    // stays disabled even with changes.
    controller.setPresets(presets);
    controller.setDataDelegate(&m_settings);
    controller.setHasChanges(true);
    EXPECT_FALSE(save.isEnabledForSegment(1)) << "a shipped preset is never updated";

    auto mine = std::make_shared<VXPreset>(QStringLiteral("Mine"), std::nullopt, QVariantMap{{"brightness", 0.3}}, VXPresetDomain::user);
    presets->addUserPreset(mine);
    // The preset was made without an id and got one of its own, so it is selected by asking it.
    // Freshly applied, it has no changes and nothing to update.
    controller.setSelectedId(mine->id());
    EXPECT_FALSE(save.isEnabledForSegment(1));
    controller.setHasChanges(true);
    EXPECT_TRUE(save.isEnabledForSegment(1));

    m_settings.setProperty("brightness", 0.8);
    // With false the selected preset is updated in place from the delegate's values, here from 0.3
    // to 0.8. No name is asked for, so no window is needed.
    controller.savePreset(false, nullptr);
    EXPECT_EQ(mine->preset().value("brightness").toDouble(), 0.8);
    EXPECT_FALSE(controller.hasChanges());
}

TEST_F(PresetControllerTest, TheNameSheetRefusesTakenNamesAndCancellingCreatesNothing)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    VXPresetController controller;
    auto presets = twoLooks();
    controller.setPresets(presets);
    controller.setDataDelegate(&m_settings);
    presets->addUserPreset(std::make_shared<VXPreset>(QStringLiteral("Mine"), std::nullopt, QVariantMap{}, VXPresetDomain::user));
    ASSERT_NE(controller.window(), nullptr) << "the interface file loads";

    // With true a new preset is to be made, and a sheet on the host asks for its name. The field
    // is still empty, so saving is disabled.
    controller.savePreset(true, &host);
    ASSERT_TRUE(controller.isSheet());
    EXPECT_FALSE(controller.nameSaveButton()->isEnabled());
    QLineEdit &editor = controller.nameTextField()->editor();
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("Mine"));
    EXPECT_FALSE(controller.nameSaveButton()->isEnabled());
    EXPECT_FALSE(controller.saveErrorMessage()->isHidden());
    // The key is added to the text already there and makes "Mine2", which no preset has yet.
    QTest::keyClicks(&editor, QStringLiteral("2"));
    EXPECT_TRUE(controller.nameSaveButton()->isEnabled());
    EXPECT_TRUE(controller.saveErrorMessage()->isHidden());

    const qsizetype before = presets->userPresets().size();
    // The flag is set first so that the checks below can tell that cancelling leaves both the list
    // and the flag alone.
    controller.setHasChanges(true);
    controller.endNameSheetWithSender(controller.outlet<platform::controls::Button>(QStringLiteral("cancelButton")));
    EXPECT_FALSE(controller.isSheet());
    EXPECT_EQ(presets->userPresets().size(), before);
    EXPECT_TRUE(controller.hasChanges());

    controller.savePreset(true, &host);
    // Nothing is typed this time: the field still holds "Mine2" from the cancelled sheet, and the
    // new preset gets that name and becomes the selection.
    controller.endNameSheetWithSender(controller.nameSaveButton());
    ASSERT_EQ(presets->userPresets().size(), before + 1);
    EXPECT_EQ(presets->userPresets().last()->name(), QStringLiteral("Mine2"));
    EXPECT_EQ(controller.selectedId(), presets->userPresets().last()->id());
    EXPECT_FALSE(controller.hasChanges());
}
