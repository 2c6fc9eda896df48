// A new text holder as a person makes it from the tool bar or the Insert menu: what is typed next
// goes into its text, and the numbers typed into its placement fields, however large, stay
// within what the canvas shows and memory holds, in the holder and in the saved document.
#include "ApplicationFixtures.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "ResidentMemory.h"
#include "TemplateWindowFixture.h"

#include "application/ApplicationClasses.h"
#include "application/export/LMExportController.h"
#include "application/holders/LMPlaceholderModel.h"
#include "application/windows/LMPreferenceController.h"

#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <vector>

using namespace applicationtest;
using platform::foundation::UserDefaults;

namespace {

// The sharpening the preferences edit, back at its defaults for the tests after, whatever was
// typed.
struct RestoredSharpening {
    ~RestoredSharpening()
    {
        for (const QString &key : {LMPreferenceController::sharpenPixelKey, LMPreferenceController::sharpenIntensityKey})
            UserDefaults::standard().removeObject(key);
    }
};

class TypedTextAndSizesTest : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        openTemplate(QStringLiteral("Blank - Classical"), false);
        if (HasFatalFailure())
            return;
        makeDocumentWindowActive();
    }
    // The holder the click on the tool bar's Text button adds, once it is the active one.
    LMTextholderView *textFromToolBar()
    {
        auto *button = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
        EXPECT_TRUE(button && testsupport::spinEventLoopUntil([button] { return bool(isClickable(button)); }));
        const size_t before = theme->holders().size();
        EXPECT_TRUE(clickVisible(button));
        return newActiveText(before);
    }
    LMTextholderView *newActiveText(size_t before)
    {
        if (!testsupport::spinEventLoopUntil([this, before] { return theme->holders().size() == before + 1; }))
            return nullptr;
        auto *holder = dynamic_cast<LMTextholderView *>(theme->holders().back().get());
        EXPECT_TRUE(holder && testsupport::spinEventLoopUntil([holder] {
            return holder->isActive() && VXTextPanel::sharedTextPanel().isVisible();
        }));
        settleEvents();
        return holder;
    }
    // The holder's placement panel, its row opened and its tab chosen unless it shows already.
    QWidget *placementPanel(LMPlaceholderView *holder)
    {
        QWidget *panel = holder->settingsView();
        auto *tabs = panel ? panel->findChild<platform::controls::TabView *>(QStringLiteral("settingsTabs")) : nullptr;
        if (panel && panel->isVisible() && tabs && tabs->indexOfSelectedItem() == 1)
            return panel;
        return openPlacement(holder);
    }
    QWidget *placementField(LMPlaceholderView *holder, const char *name)
    {
        QWidget *panel = placementPanel(holder);
        auto *field = panel ? panel->findChild<platform::controls::TextField *>(QLatin1String(name)) : nullptr;
        return field ? &field->editor() : nullptr;
    }
    // A field of the free ratio in the settings of the holder or the canvas: its row opened, its
    // first tab chosen where it has tabs, and "Free" chosen in its ratio pop-up.
    QWidget *freeRatioField(LMBasicImageholderView *owner, const char *name)
    {
        QWidget *settings = owner->settingsView();
        if (!settings || !settings->isVisible()) {
            clickRow(owner);
            if (!testsupport::spinEventLoopUntil([owner] { return owner->settingsView() && owner->settingsView()->isVisible(); }))
                return nullptr;
            settings = owner->settingsView();
        }
        if (auto *tabs = settings->findChild<platform::controls::TabView *>(QStringLiteral("settingsTabs"));
            tabs && tabs->indexOfSelectedItem() != 0) {
            auto *bar = tabs->findChild<QTabBar *>();
            EXPECT_TRUE(bar && clickVisible(bar, bar->tabRect(0).center()));
            settleEvents();
        }
        auto *field = settings->findChild<platform::controls::TextField *>(QLatin1String(name));
        auto *ratios = settings->findChild<platform::controls::PopUpButton *>(QStringLiteral("ratioButton"));
        if (field && !field->isVisible() && ratios) {
            QTest::mouseMove(ratios, ratios->rect().center());
            EXPECT_TRUE(clickVisible(ratios));
            QMenu &menu = ratios->menu();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
            const QList<QAction *> items = menu.actions();
            if (!items.isEmpty()) {
                // "Free", the last item.
                const QPoint onFree = menu.actionGeometry(items.last()).center();
                QTest::mouseMove(&menu, onFree);
                EXPECT_TRUE(clickVisible(&menu, onFree));
            }
            settleEvents();
        }
        return field && field->isVisible() ? &field->editor() : nullptr;
    }
    // A size field of the export drawer, which Ctrl+E brings out, in its "Save to Disk" row,
    // opened by a click on its header where another row shows.
    QLineEdit *exportField(const char *name)
    {
        LMExportController *drawer = theme->exportController();
        if (!drawer->windowDrawer()->isOpen()) {
            makeDocumentWindowActive();
            QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
            // Slid out whole.
            if (!testsupport::spinEventLoopUntil([drawer] {
                    return drawer->windowDrawer()->isOpen()
                           && drawer->windowDrawer()->drawerWindow()->width() == drawer->view()->width();
                }))
                return nullptr;
        }
        Tessarine::VXListRowView *disk = drawer->diskEntry();
        if (drawer->listController()->selectedRow() != disk) {
            EXPECT_TRUE(clickVisible(disk->header(), QPoint(disk->header()->width() / 3, disk->header()->height() / 2)));
            if (!testsupport::spinEventLoopUntil([drawer, disk] {
                    return drawer->listController()->selectedRow() == disk && !disk->contentView()->isHidden();
                }))
                return nullptr;
            settleEvents();
        }
        return drawer->view()->findChild<QLineEdit *>(QLatin1String(name));
    }
    // The editor of a cell of the preferences' sharpening table, which Edit › Preferences… shows
    // and F2 opens on the cell clicked.
    QWidget *sharpeningCell(int column)
    {
        QWidget *preferences = nullptr;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (shown->objectName() == QStringLiteral("preferencesWindow") && shown->isVisible())
                preferences = shown;
        if (!preferences) {
            chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionPreferences")));
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (shown->objectName() == QStringLiteral("preferencesWindow"))
                    preferences = shown;
            if (!preferences || !testsupport::spinEventLoopUntil([preferences] { return preferences->isVisible(); }))
                return nullptr;
        }
        // The window system gives the window shown the keyboard and puts it in front, which the
        // offscreen platform leaves to the test.
        if (!preferences->isActiveWindow()) {
            settleEvents();
            preferences->activateWindow();
            if (!QTest::qWaitForWindowActive(preferences))
                return nullptr;
            settleEvents();
        }
        auto *table = preferences->findChild<QTableWidget *>(QStringLiteral("sharpenTable"));
        if (!table || !table->item(0, column))
            return nullptr;
        const QPoint cell = table->visualItemRect(table->item(0, column)).center();
        EXPECT_TRUE(clickVisible(table->viewport(), cell));
        QTest::keyClick(table, Qt::Key_F2);
        if (!testsupport::spinEventLoopUntil([table] {
                return qobject_cast<QLineEdit *>(QApplication::focusWidget()) && table->isAncestorOf(QApplication::focusWidget());
            }))
            return nullptr;
        return QApplication::focusWidget();
    }
};

}  // namespace

// Right after a text holder is added, from the tool bar's button or the Insert menu, the keyboard
// is in its text: a typed sentence follows the new holder's "Text", where the panel puts the
// cursor.
TEST_F(TypedTextAndSizesTest, ANewTextTakesTheSentenceTypedRightAfter)
{
    struct Case {
        const char *road;
        std::function<LMTextholderView *()> add;
        QString sentence;
    };
    const Case cases[] = {
        {"tool bar", [this] { return textFromToolBar(); }, QStringLiteral(" of the summer holidays at the lake")},
        {"Insert menu",
         [this]() -> LMTextholderView * {
             const size_t before = theme->holders().size();
             chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionAddText")));
             LMTextholderView *added = newActiveText(before);
             // The window system gives the window back the keyboard once the menu has closed,
             // which the offscreen platform leaves to the test.
             makeDocumentWindowActive();
             return added;
         },
         QStringLiteral(" with all of our friends")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        LMTextholderView *holder = c.add();
        ASSERT_TRUE(holder);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "nothing has the keyboard";
        QTest::keyClicks(focus, c.sentence);
        settleEvents();
        const QString typed = QStringLiteral("Text") + c.sentence;
        EXPECT_EQ(holder->textPanelString(), typed) << "the keys went to " << describedWidget(focus).toStdString();
        EXPECT_EQ(VXTextPanel::sharedTextPanel().inputField()->toPlainText(), typed);
    }
}

// The numbers and their like typed into every number field a person reaches from the
// document window: each placement field of a text holder, the free ratio of the holder and of the
// canvas, the export drawer's size and the preferences' sharpening. The holder keeps sides of at
// most four canvases, a centre from which the largest holder still reaches the canvas, a depth
// the camera shows and a turn within a full one; every other value stays within its own bound;
// all is drawn without running the memory away, and a number typed without Return and then
// saved is saved as bounded as the holder keeps it.
TEST_F(TypedTextAndSizesTest, NumbersTypedIntoEveryFieldStayOnTheCanvasAndInsideMemory)
{
    const RestoredSharpening restored;
    // The interface files' classes, as the program registers them at launch.
    registerApplicationClasses();
    LMTextholderView *holder = textFromToolBar();
    ASSERT_TRUE(holder);
    // Let go by a click beside the canvas, so that a click on its row opens the row.
    auto *backdrop = window->findChild<QWidget *>(QStringLiteral("shadowView"));
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(clickVisible(backdrop, theme->canvasView()->mapTo(backdrop, QPoint(-8, -8))));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder] { return !holder->isActive(); }));
    const double largest = LMPlaceholderModel::maximalSize;
    const auto placement = [this, holder](const char *name) { return [=, this] { return placementField(holder, name); }; };
    const auto ratio = [this](LMBasicImageholderView *owner, const char *name) {
        return [=, this] { return freeRatioField(owner, name); };
    };
    const auto exported = [this](const char *name) { return [=, this] { return exportField(name); }; };
    const auto sharpening = [this](int column) { return [=, this] { return sharpeningCell(column); }; };
    const auto stored = [](const QString &key) { return [key] { return UserDefaults::standard().doubleForKey(key); }; };
    const auto shown = [this](const char *name) { return [=, this] { return exportField(name)->text().toDouble(); }; };
    const std::function<double()> width = [holder] { return holder->size().width(); };
    const std::function<double()> height = [holder] { return holder->size().height(); };
    const std::function<double()> turnZ = [holder] { return holder->rotationZ(); };
    LMCanvasView *canvas = theme->canvasView();
    const std::function<double()> holderRatio = [holder] { return holder->aspectRatio(); };
    const std::function<double()> canvasRatio = [canvas] { return canvas->aspectRatio(); };
    struct Case {
        std::function<QWidget *()> field;  // brought into sight as the person brings it
        std::vector<const char *> typed;
        std::function<double()> value;  // what the program keeps
        double least, most;
        bool hugeStopsAtABound = false;  // 99999999 is kept as the least or the most
    };
    const std::vector<const char *> beyond = {"99999999", "-99999999", "1e308", "abc"};
    const double turn = 360;
    const Case cases[] = {
        {placement("sizeWidthTF"), {"99999"}, width, largest, largest},
        {placement("sizeHeightTF"), {"99999"}, height, largest, largest},
        {placement("sizeWidthTF"), {"300"}, width, 3, 3},
        {placement("sizeHeightTF"), {"-99999"}, height, 0.02, 0.02},
        {placement("positionXTF"), {"99999"}, [holder] { return holder->positionX(); }, 1 + largest / 2, 1 + largest / 2},
        {placement("positionYTF"), {"-99999"}, [holder] { return holder->positionY(); }, -largest / 2, -largest / 2},
        {placement("positionZTF"), {"99999"}, [holder] { return holder->positionZ(); }, 0, 4},
        {placement("rotationZTF"), {"99999"}, turnZ, 0, 359.99},
        {placement("sizeHeightTF"), {"99999"}, height, largest, largest},
        // Every field with every number beyond its bound, and a text that is none.
        {placement("sizeWidthTF"), beyond, width, 0.02, largest, true},
        {placement("sizeHeightTF"), beyond, height, 0.02, largest, true},
        {placement("positionXTF"), beyond, [holder] { return holder->positionX(); }, -largest / 2, 1 + largest / 2, true},
        {placement("positionYTF"), beyond, [holder] { return holder->positionY(); }, -largest / 2, 1 + largest / 2, true},
        {placement("positionZTF"), beyond, [holder] { return holder->positionZ(); }, -30, 4},
        {placement("rotationXTF"), beyond, [holder] { return holder->rotationX(); }, -turn, turn},
        {placement("rotationYTF"), beyond, [holder] { return holder->rotationY(); }, -turn, turn},
        {placement("rotationZTF"), beyond, turnZ, -turn, turn},
        // A free ratio is given once both its sides are typed: a height first, then the width
        // beyond its bounds, a plain width the height left by the last ratio takes, and the
        // height beyond its bounds.
        {ratio(holder, "ratioHeightTF"), {"2"}, holderRatio, 0.05, 20},
        {ratio(holder, "ratioWidthTF"), beyond, holderRatio, 0.05, 20, true},
        {ratio(holder, "ratioWidthTF"), {"3"}, holderRatio, 3, 3},
        {ratio(holder, "ratioHeightTF"), beyond, holderRatio, 0.05, 20, true},
        {ratio(canvas, "ratioHeightTF"), {"2"}, canvasRatio, 0.05, 20},
        {ratio(canvas, "ratioWidthTF"), beyond, canvasRatio, 0.05, 20, true},
        {ratio(canvas, "ratioWidthTF"), {"3"}, canvasRatio, 3, 3},
        {ratio(canvas, "ratioHeightTF"), beyond, canvasRatio, 0.05, 20, true},
        // A typed height brings the width along, and the width stops at the largest side.
        {exported("diskWidth"), beyond, shown("diskWidth"), LMExportController::minimumSide, LMExportController::maximumSide, true},
        {exported("diskHeight"), beyond, shown("diskHeight"), LMExportController::minimumSide, LMExportController::maximumSide},
        {sharpening(0), beyond, stored(LMPreferenceController::sharpenPixelKey), 0, LMPreferenceController::largestSharpenPixel, true},
        {sharpening(1), beyond, stored(LMPreferenceController::sharpenIntensityKey), 0,
         LMPreferenceController::largestSharpenIntensity, true},
    };
    for (const Case &c : cases) {
        for (const char *typed : c.typed) {
            QWidget *field = c.field();
            ASSERT_TRUE(field);
            SCOPED_TRACE(describedWidget(field).toStdString() + " " + typed);
            ASSERT_TRUE(typeIntoField(field, QString::fromLatin1(typed)));
            settleEvents();
            EXPECT_GE(c.value(), c.least - 1e-9);
            EXPECT_LE(c.value(), c.most + 1e-9);
            if (c.hugeStopsAtABound && QByteArray(typed) == "99999999") {
                EXPECT_TRUE(std::abs(c.value() - c.least) < 1e-9 || std::abs(c.value() - c.most) < 1e-9) << c.value();
            }
            EXPECT_LT(residentBytes(), residentBound);
        }
    }
    // The preferences and the drawer put away by Escape, as the person does.
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (shown->objectName() == QStringLiteral("preferencesWindow") && shown->isVisible()) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Escape);
            ASSERT_TRUE(testsupport::spinEventLoopUntil([shown] { return !shown->isVisible(); }));
        }
    makeDocumentWindowActive();
    VXWindowDrawer *drawer = theme->exportController()->windowDrawer();
    if (drawer->isOpen()) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([drawer] { return !drawer->isOpen(); }));
    }

    // Kept proportions: a typed width brings the height along, neither past the largest side.
    QWidget *panel = placementPanel(holder);
    ASSERT_TRUE(panel);
    auto *keep = panel->findChild<platform::controls::Button *>(QStringLiteral("proportionalButton"));
    ASSERT_TRUE(keep);
    if (holder->proportional()) {
        ASSERT_TRUE(clickVisible(keep));
        settleEvents();
    }
    ASSERT_TRUE(clickVisible(keep));
    settleEvents();
    ASSERT_TRUE(holder->proportional());
    ASSERT_TRUE(typeIntoField(placementField(holder, "proportionalWidthTF"), QStringLiteral("99999")));
    settleEvents();
    EXPECT_LE(holder->size().width(), largest + 1e-9);
    EXPECT_LE(holder->size().height(), largest + 1e-9);
    ASSERT_TRUE(clickVisible(keep));
    settleEvents();

    // The largest holder is drawn, and the program stays far below two gigabytes.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder] {
        return !holder->renderer().isBusy() && !holder->imageLayer()->contents().isNull();
    }));
    EXPECT_LT(residentBytes(), residentBound);

    // Typed without Return, then saved by Ctrl+S: the document keeps only bounded numbers.
    ASSERT_TRUE(typeIntoField(placementField(holder, "sizeWidthTF"), QStringLiteral("99999"), false));
    settleEvents();
    const QString saved = folder.filePath(QStringLiteral("Typed.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, &saved] {
        return QFileInfo::exists(saved + QStringLiteral("/Description.plist")) && !document->isDocumentEdited();
    }));
    const QVariantList holders = readPackageDescription(saved).value(QStringLiteral("Placeholders")).toList();
    ASSERT_EQ(holders.size(), 1);
    const QVariantMap description = holders.first().toMap();
    for (const char *key : {"size.width", "size.height"}) {
        EXPECT_LE(description.value(QLatin1String(key)).toDouble(), largest) << key;
        EXPECT_GE(description.value(QLatin1String(key)).toDouble(), 0.02) << key;
    }
    for (const char *key : {"location.x", "location.y"}) {
        EXPECT_LE(description.value(QLatin1String(key)).toDouble(), 1 + largest / 2) << key;
        EXPECT_GE(description.value(QLatin1String(key)).toDouble(), -largest / 2) << key;
    }
}
