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
#include <QLocale>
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
        if (field && !field->isVisible()) {
            EXPECT_TRUE(chooseInPopUp(ratios, QStringLiteral("Free")));
            settleEvents();
        }
        return field && field->isVisible() ? &field->editor() : nullptr;
    }
    // The number a cell of the preferences' sharpening table shows.
    static std::function<double()> shownSharpening(int column)
    {
        return [column]() -> double {
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (auto *table = shown->findChild<QTableWidget *>(QStringLiteral("sharpenTable")); table && table->item(0, column)) {
                    bool isNumber = false;
                    const double number = QLocale::c().toDouble(table->item(0, column)->text(), &isNumber);
                    return isNumber ? number : std::nan("");
                }
            return std::nan("");
        };
    }
    // The field clicked, its text selected and removed by keys, the text typed and Return.
    static ::testing::AssertionResult retypeField(QWidget *field, const QString &text)
    {
        if (::testing::AssertionResult clicked = clickVisible(field); !clicked)
            return clicked;
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        return ::testing::AssertionSuccess();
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
// is in its text with the new holder's word "Text" selected: a typed sentence replaces it.
TEST_F(TypedTextAndSizesTest, ANewTextTakesTheSentenceTypedRightAfter)
{
    struct Case {
        const char *road;
        std::function<LMTextholderView *()> add;
        QString sentence;
    };
    const Case cases[] = {
        {"tool bar", [this] { return textFromToolBar(); }, QStringLiteral("Summer holidays at the lake")},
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
         QStringLiteral("With all of our friends")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        LMTextholderView *holder = c.add();
        ASSERT_TRUE(holder);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "nothing has the keyboard";
        QTest::keyClicks(focus, c.sentence);
        settleEvents();
        EXPECT_EQ(holder->textPanelString(), c.sentence) << "the keys went to " << describedWidget(focus).toStdString();
        EXPECT_EQ(VXTextPanel::sharedTextPanel().inputField()->toPlainText(), c.sentence);
    }
}

// What a person types into every number field reached from the document window, emptied first
// by keys: each placement field of a text holder, the free ratio of the holder and of the canvas,
// the export drawer's size and the preferences' sharpening. An emptied field and letters keep the
// value the field had; a number beyond a bound is kept as the bound (a turn wraps instead), and
// the field shows what is kept: never 0 for an emptied field, never a number the holder does not
// hold. The holder keeps sides of at most four canvases, a centre from which the largest holder
// still reaches the canvas and a depth the camera shows; all is drawn without running the memory
// away, and a number typed without Return and then saved is saved as bounded as the holder keeps
// it.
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
    // The number a field shows, in the unit the program keeps: a percent field shows a hundredth
    // of the canvas as 1.
    const auto shownNumber = [](const std::function<QWidget *()> &field, double unit) {
        return [=]() -> double {
            auto *editor = qobject_cast<QLineEdit *>(field());
            bool isNumber = false;
            const double number = editor ? QLocale().toDouble(editor->text(), &isNumber) : 0;
            return isNumber ? number / unit : std::nan("");
        };
    };
    // The ratio the two free fields of the holder or the canvas show.
    const auto shownRatio = [shownNumber, ratio](LMBasicImageholderView *owner) {
        return [=] { return shownNumber(ratio(owner, "ratioWidthTF"), 1)() / shownNumber(ratio(owner, "ratioHeightTF"), 1)(); };
    };
    LMCanvasView *canvas = theme->canvasView();
    struct Case {
        std::function<QWidget *()> field;  // brought into sight as the person brings it
        std::vector<const char *> typed;
        std::function<double()> value;  // what the program keeps
        std::function<double()> shown;  // what the field shows of it
        double least, most;
        double rounding;  // the most the shown number differs from the kept one
        bool bounded = true;  // a number beyond the range is kept as its least or most
    };
    const char *const emptied = "";
    const char *const letters = "abc";
    const char *const huge = "99999999";
    const char *const negative = "-99999999";
    const std::vector<const char *> typed = {emptied, letters, huge, negative, "1e308"};
    const double turn = 360;
    const auto placed = [&](const char *name, std::function<double()> value, double unit, double least, double most,
                            bool bounded = true) {
        return Case{placement(name), typed, std::move(value), shownNumber(placement(name), unit), least, most, 0.05 / unit, bounded};
    };
    const Case cases[] = {
        placed("sizeWidthTF", [holder] { return holder->size().width(); }, 100, 0.02, largest),
        placed("sizeHeightTF", [holder] { return holder->size().height(); }, 100, 0.02, largest),
        placed("positionXTF", [holder] { return holder->positionX(); }, 100, -largest / 2, 1 + largest / 2),
        placed("positionYTF", [holder] { return holder->positionY(); }, 100, -largest / 2, 1 + largest / 2),
        // Depth stops at the last whole percent the camera shows, which is no fixed bound.
        placed("positionZTF", [holder] { return holder->positionZ(); }, 100, -30, 4, false),
        placed("rotationXTF", [holder] { return holder->rotationX(); }, 1, -turn, turn, false),
        placed("rotationYTF", [holder] { return holder->rotationY(); }, 1, -turn, turn, false),
        placed("rotationZTF", [holder] { return holder->rotationZ(); }, 1, -turn, turn, false),
        // A free ratio is given once both its sides are typed: 5 by 2 first (no ratio of the
        // pop-up, which would take the fields away), then every text into each side.
        {ratio(holder, "ratioWidthTF"), {"5"}, [holder] { return holder->aspectRatio(); }, {}, 0.05, 20, 0},
        {ratio(holder, "ratioHeightTF"), {"2"}, [holder] { return holder->aspectRatio(); }, {}, 2.5, 2.5, 0},
        {ratio(holder, "ratioWidthTF"), typed, [holder] { return holder->aspectRatio(); }, shownRatio(holder), 0.05, 20, 1e-9},
        {ratio(holder, "ratioHeightTF"), typed, [holder] { return holder->aspectRatio(); }, shownRatio(holder), 0.05, 20, 1e-9},
        {ratio(canvas, "ratioWidthTF"), {"5"}, [canvas] { return canvas->aspectRatio(); }, {}, 0.05, 20, 0},
        {ratio(canvas, "ratioHeightTF"), {"2"}, [canvas] { return canvas->aspectRatio(); }, {}, 2.5, 2.5, 0},
        {ratio(canvas, "ratioWidthTF"), typed, [canvas] { return canvas->aspectRatio(); }, shownRatio(canvas), 0.05, 20, 1e-9},
        {ratio(canvas, "ratioHeightTF"), typed, [canvas] { return canvas->aspectRatio(); }, shownRatio(canvas), 0.05, 20, 1e-9},
        // A typed side brings the other along, and the longer stops at the largest side.
        {exported("diskWidth"), typed, shownNumber(exported("diskWidth"), 1), shownNumber(exported("diskWidth"), 1),
         LMExportController::minimumSide, LMExportController::maximumSide, 0, false},
        {exported("diskHeight"), typed, shownNumber(exported("diskHeight"), 1), shownNumber(exported("diskHeight"), 1),
         LMExportController::minimumSide, LMExportController::maximumSide, 0, false},
        {sharpening(0), typed, stored(LMPreferenceController::sharpenPixelKey), shownSharpening(0), 0,
         LMPreferenceController::largestSharpenPixel, 1e-5},
        {sharpening(1), typed, stored(LMPreferenceController::sharpenIntensityKey), shownSharpening(1), 0,
         LMPreferenceController::largestSharpenIntensity, 1e-5},
    };
    for (const Case &c : cases) {
        for (const char *text : c.typed) {
            QWidget *field = c.field();
            ASSERT_TRUE(field);
            SCOPED_TRACE(describedWidget(field->parentWidget() ? field->parentWidget() : field).toStdString() + " \"" + text
                         + "\"");
            const double before = c.value();
            // A text holder moved to the canvas's far corner puts its text panel over the
            // settings: the person closes it by its button.
            if (VXTextPanel &panel = VXTextPanel::sharedTextPanel(); panel.isVisible() && panel.closeButton()) {
                ASSERT_TRUE(clickVisible(panel.closeButton()));
                ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return !panel.isVisible(); }));
            }
            ASSERT_TRUE(retypeField(field, QString::fromLatin1(text)));
            settleEvents();
            const double kept = c.value();
            EXPECT_GE(kept, c.least - 1e-9);
            EXPECT_LE(kept, c.most + 1e-9);
            if (!c.shown)
                continue;
            if (text == emptied || text == letters) {
                EXPECT_NEAR(kept, before, 1e-9) << "the field had " << before;
            } else if (c.bounded && (text == huge || text == negative)) {
                EXPECT_TRUE(std::abs(kept - c.least) < 1e-9 || std::abs(kept - c.most) < 1e-9) << kept;
            }
            EXPECT_NEAR(c.shown(), kept, c.rounding) << "the field shows what is not kept";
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

// A ratio typed into the canvas's free fields is the document's: the canvas keeps filling its
// place in the window (no strip of it between areas left from before), the document is saved
// and exported at that ratio, and Undo gives the template's ratio back to all of them.
TEST_F(TypedTextAndSizesTest, ACanvasRatioTypedShapesTheDocument)
{
    registerApplicationClasses();
    LMCanvasView *canvas = theme->canvasView();
    ASSERT_DOUBLE_EQ(theme->aspectRatio(), 1.5);
    // Its shape within the pixels a side is rounded to.
    const auto fillsItsPlace = [canvas] {
        return canvas->parentWidget() && canvas->geometry() == canvas->parentWidget()->rect()
               && std::abs(canvas->width() / canvas->aspectRatio() - canvas->height()) < 2;
    };
    struct Step {
        const char *field;
        const char *typed;
        double ratio;
    };
    // A side beyond the bound gives the widest canvas the program keeps.
    const Step steps[] = {{"ratioWidthTF", "4", 1.5}, {"ratioHeightTF", "1", 4}, {"ratioWidthTF", "99999999", 20}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.typed);
        ASSERT_TRUE(retypeField(freeRatioField(canvas, step.field), QString::fromLatin1(step.typed)));
        settleEvents();
        EXPECT_DOUBLE_EQ(canvas->aspectRatio(), step.ratio);
        EXPECT_DOUBLE_EQ(theme->aspectRatio(), step.ratio);
        EXPECT_TRUE(testsupport::spinEventLoopUntil(fillsItsPlace)) << canvas->geometry().width() << " x " << canvas->geometry().height();
    }

    const QString saved = folder.filePath(QStringLiteral("Wide.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        makeDocumentWindowActive();
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, &saved] {
        return QFileInfo::exists(saved + QStringLiteral("/Description.plist")) && !document->isDocumentEdited();
    }));
    const QVariantMap canvasSetting = readPackageDescription(saved).value(QStringLiteral("CanvasSetting")).toMap();
    EXPECT_DOUBLE_EQ(canvasSetting.value(QStringLiteral("aspectRatio")).toDouble(), 20);

    // Edit › Undo, step by step, to the template's ratio.
    for (int step = 0; step < 2; ++step) {
        makeDocumentWindowActive();
        chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionUndo")));
        settleEvents();
    }
    EXPECT_DOUBLE_EQ(canvas->aspectRatio(), 1.5);
    EXPECT_DOUBLE_EQ(theme->aspectRatio(), 1.5);
    EXPECT_TRUE(testsupport::spinEventLoopUntil(fillsItsPlace));
}
