// Every window and panel of the program used by keys alone, as a person without a pointer uses
// it: each opened by its key or by its menu's access keys, its controls reached by Tab, every stop
// one the person sees and showing that it has the keyboard, something done there by keys, and the
// window put away by Escape. Under X: with a window manager at one pixel per point, and on the
// bare server at two (keyboard_alone_xvfb, keyboard_alone_scale2_xvfb).

#include "NextModalDialog.h"
#include "TabWalk.h"
#include "WindowsByKeysFixture.h"

#include "application/export/LMExportController.h"
#include "application/holders/LMCanvasView.h"
#include "application/holders/LMHolderSettingsPanel.h"
#include "application/windows/LMListEntry.h"

#include "Tessarine/guidance/VXFeedbackController.h"
#include "Tessarine/guidance/VXFeedbackFormController.h"
#include "Tessarine/views/VXListHeaderView.h"

#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXRowView.h"
#include "library/effects/VXEffect.h"
#include "library/controls/VXToolBarButton.h"
#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXTutorialController.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/controls/ColorWell.h"
#include "platform/controls/TableView.h"
#include "platform/foundation/UserDefaults.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

using namespace applicationtest;

namespace {

class KeyboardAloneRoadTest : public WindowsByKeysFixture {
protected:
    // The export drawer rests on Save to Disk: the sharing row does not open by itself.
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        WindowsByKeysFixture::SetUp();
    }
    void TearDown() override
    {
        WindowsByKeysFixture::TearDown();
        platform::foundation::UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
    }

    // The part of its window where the control is drawn, a ring around it included.
    static QImage drawnAround(QWidget *control)
    {
        QWidget *shownIn = control->window();
        const QRect area = QRect(control->mapTo(shownIn, QPoint()), control->size()).adjusted(-4, -4, 4, 4);
        return shownIn->grab(area.intersected(shownIn->rect())).toImage();
    }
    static QString named(const QWidget *control)
    {
        return QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') + focusedControlName();
    }

    struct Stop {
        QPointer<QWidget> control;
        QString name;
    };
    // One press of Tab (or Shift+Tab) where the keyboard is. The control it leaves must look
    // otherwise than while it had the keyboard, and the one it comes to must be in sight.
    Stop tab(Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *left = QApplication::focusWidget();
        settleEvents(2);
        const QImage withKeyboard = left ? drawnAround(left) : QImage();
        const QString leftName = left ? named(left) : QString();
        press(modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        QWidget *reached = QApplication::focusWidget();
        EXPECT_TRUE(reached) << "Tab left the keyboard nowhere";
        if (!reached)
            return {};
        if (left && left != reached && left->isVisible()) {
            settleEvents(2);
            EXPECT_NE(drawnAround(left), withKeyboard)
                << leftName.toStdString() << " looks the same with the keyboard and without";
        }
        EXPECT_TRUE(isClickableInSight(reached)) << "Tab reached " << named(reached).toStdString();
        return {reached, named(reached)};
    }
    // Tab pressed until the keyboard comes to a control the test accepts, at most `presses`
    // times; every stop on the way checked as tab() checks it.
    QWidget *tabUntil(const std::function<bool(QWidget *)> &wanted, int presses = 60)
    {
        for (int press = 0; press < presses; ++press) {
            const Stop reached = tab();
            if (reached.control && wanted(reached.control))
                return reached.control;
        }
        return nullptr;
    }
    QWidget *tabToName(const QString &name, int presses = 60)
    {
        return tabUntil([name](QWidget *) { return focusedControlName() == name; }, presses);
    }
    template <typename Control> Control *tabToClass(int presses = 60)
    {
        return qobject_cast<Control *>(tabUntil([](QWidget *reached) { return qobject_cast<Control *>(reached) != nullptr; }, presses));
    }
    // Tab once round the window or panel from where the keyboard is: the stops until it comes back.
    QList<Stop> tabRound(int presses = 80)
    {
        QWidget *start = QApplication::focusWidget();
        QList<Stop> round;
        for (int press = 0; press < presses; ++press) {
            round.append(tab());
            if (round.last().control == start)
                return round;
        }
        ADD_FAILURE() << "Tab did not come round in " << presses << " presses: " << namesOf(round).join(QStringLiteral(", ")).toStdString();
        return round;
    }
    static QStringList namesOf(const QList<Stop> &stops)
    {
        QStringList names;
        for (const Stop &stop : stops)
            names.append(stop.name);
        return names;
    }
    // A window opened by keys, with the keyboard in it; Tab goes round it, and Escape puts it away.
    void roundAndEscape(const char *what, const std::function<void()> &open, const std::function<QWidget *()> &shown)
    {
        SCOPED_TRACE(what);
        makeDocumentWindowActive();
        open();
        QPointer<QWidget> opened;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
            opened = shown();
            return opened && opened->isVisible();
        })) << what << " did not open";
        ASSERT_TRUE(takesTheKeyboard(opened));
        settleEvents(3);
        if (!QApplication::focusWidget())
            press(Qt::Key_Tab);
        ASSERT_TRUE(QApplication::focusWidget()) << "no control of " << what << " takes the keyboard by Tab";
        for (const Stop &stop : tabRound())
            EXPECT_TRUE(stop.control && opened->isAncestorOf(stop.control)) << "Tab leaves " << what << " for " << stop.name.toStdString();
        putAwayByKey(opened, Qt::Key_Escape);
    }
    void openDocumentFromChooser()
    {
        controller->finishLaunching({});
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; })) << "no chooser at launch";
        ASSERT_TRUE(takesTheKeyboard(chooserWindow()));
        settleEvents(3);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; })) << "Return opens nothing";
        document = onlyDocument();
        window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_TRUE(window);
        theme = document->theme();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->canvasView() != nullptr; }));
        settleEvents(3);
    }
    static bool focusIsIn(const QWidget *panel) { return panel && panel->isAncestorOf(QApplication::focusWidget()); }
    // Image holders made by keys: Insert › Image, as many times as asked.
    void insertImageHolders(size_t count)
    {
        for (size_t made = 1; made <= count; ++made) {
            makeDocumentWindowActive();
            const size_t before = theme->holders().size();
            chooseByKeys("menuInsert", QStringLiteral("actionAddImage"));
            ASSERT_TRUE(testsupport::spinEventLoopUntil([this, before] { return theme->holders().size() > before; }))
                << "Insert › Image adds no holder";
            settleEvents(3);
        }
        makeDocumentWindowActive();
    }
    static QStringList effectNames(const LMBasicImageholderView *holder)
    {
        QStringList names;
        for (const auto &effect : holder->effectsChain())
            names.append(effect->displayName());
        return names;
    }
    // The pop-up menu the next press opens, used by `walk` while it runs (it runs until it
    // closes); closed all the same afterwards so that a failing test does not wait for ever.
    // Whether one opened.
    static bool walkNextPopUp(const std::function<void()> &open, const std::function<void(QMenu *)> &walk)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QMenu *menu = nullptr;
            shown = testsupport::spinEventLoopUntil([&menu] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu != nullptr;
            });
            if (!shown)
                return;
            settleEvents(2);
            const QPointer<QMenu> guarded(menu);
            walk(menu);
            if (guarded && guarded->isVisible())
                guarded->close();
        });
        open();
        return shown;
    }
    // The highlighted item's name as the menu shows it.
    static QString highlighted(QMenu *menu)
    {
        QAction *item = menu->activeAction();
        return item ? item->text().remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
    }
};

}  // namespace

// The document window: Tab reaches the tool bar, the holder list and the canvas; arrows walk the
// list, Return opens a row, and Tab goes through the holder's settings, each showing the keyboard.
TEST_F(KeyboardAloneRoadTest, TheDocumentWindowTheHolderListAndTheHolderPanel)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    insertImageHolders(2);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(tabToClass<VXToolBarButton>()) << "Tab does not reach the tool bar";
    auto *row = tabToClass<VXRowView>();
    ASSERT_TRUE(row) << "Tab does not reach the holder list";
    VXListView *list = theme->placeholderList();
    ASSERT_GE(list->entries().size(), 2u);
    // Down to the next row and back; Return opens the row and selects its holder.
    press(Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), row) << "Down does not move in the holder list";
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), row) << "Up does not come back in the holder list";
    // Return toggles the row as a click does: an open one closes, and opens again.
    const auto rowIsOpen = [list, row] {
        auto *open = dynamic_cast<VXOpenableListEntryView *>(list->selectedEntry());
        return open && open->rowView() == row;
    };
    if (rowIsOpen()) {
        press(Qt::Key_Return);
        ASSERT_FALSE(rowIsOpen()) << "Return does not close the open row";
        ASSERT_TRUE(row->hasFocus()) << "the keyboard left the row for " << describedWidget(QApplication::focusWidget()).toStdString();
    }
    press(Qt::Key_Return);
    ASSERT_TRUE(rowIsOpen()) << "Return does not open the row";
    auto *entry = dynamic_cast<LMListEntry *>(list->selectedEntry());
    ASSERT_TRUE(entry);
    auto *holder = dynamic_cast<LMPlaceholderView *>(entry->imageView());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, holder] { return rowShowsSettings(holder); }));
    settleEvents(3);

    // The holder's settings, in reading order, each showing the keyboard.
    LMHolderSettingsPanel &panel = holder->settingsPanel();
    ASSERT_TRUE(tabUntil([&panel](QWidget *reached) { return reached == panel.photoTypeButton(); }, 40)) << "Tab does not reach Category";
    const Stop afterCategory = tab();
    ASSERT_TRUE(afterCategory.control);
    EXPECT_EQ(afterCategory.control->objectName(), QStringLiteral("flipButton")) << "Flip does not follow Category";
    const bool mirrored = holder->imageFlipped();
    press(Qt::Key_Space);
    EXPECT_NE(holder->imageFlipped(), mirrored) << "Space does not press Flip";
    ASSERT_TRUE(tabUntil([&panel](QWidget *reached) { return reached == panel.ratioButton(); }, 10)) << "Tab skips Ratio";
    ASSERT_TRUE(tabUntil([&panel](QWidget *reached) { return reached == panel.addEffectButton(); }, 20)) << "Tab skips Add Effect";

    // The canvas: its selected holder is a stop, where arrows move it.
    ASSERT_TRUE(tabUntil([holder](QWidget *reached) { return reached == holder; })) << "Tab does not reach the canvas";
    const QRect before = holder->geometry();
    press(Qt::Key_Right);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([holder, before] { return holder->geometry() != before; }))
        << "Right does not move the holder with the keyboard";
}

// The canvas with nothing selected is a stop of Tab, and shows that it has the keyboard; there
// Right chooses a holder, which takes the keyboard and moves by the arrows. Escape lets the holder
// go and gives the keyboard back to the canvas, where Right chooses the next holder and Left the
// one before.
TEST_F(KeyboardAloneRoadTest, TheBareCanvasIsAStopWhereTheArrowsChooseAHolder)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    insertImageHolders(2);
    ASSERT_FALSE(HasFatalFailure());
    LMCanvasView *canvas = theme->canvasView();
    const auto selected = [canvas] { return canvas->selectedPlaceholder(); };
    // The new holder has the keyboard; Escape lets it go.
    ASSERT_TRUE(selected());
    ASSERT_EQ(QApplication::focusWidget(), selected()) << describedWidget(QApplication::focusWidget()).toStdString();
    press(Qt::Key_Escape);
    ASSERT_FALSE(selected()) << "Escape leaves the holder selected";
    EXPECT_EQ(QApplication::focusWidget(), canvas) << "Escape leaves the keyboard in " << describedWidget(QApplication::focusWidget()).toStdString();

    // Round the window by Tab, and back to the canvas. Leaving it, it looks otherwise than while
    // it had the keyboard (its ring); Shift+Tab comes back to it.
    if (QApplication::focusWidget() == canvas)
        tab();
    ASSERT_TRUE(tabUntil([canvas](QWidget *reached) { return reached == canvas; })) << "Tab never stops on the canvas";
    tab();
    ASSERT_EQ(tab(Qt::ShiftModifier).control, canvas) << "Shift+Tab does not come back to the canvas";

    // Right chooses a holder, which then moves by the arrows.
    press(Qt::Key_Right);
    LMPlaceholderView *first = selected();
    ASSERT_TRUE(first) << "Right on the canvas chooses no holder";
    EXPECT_EQ(QApplication::focusWidget(), first) << "the holder chosen does not take the keyboard";
    const QRect before = first->geometry();
    press(Qt::Key_Right);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([first, before] { return first->geometry() != before; }))
        << "Right does not move the holder chosen";
    EXPECT_EQ(selected(), first);

    // Escape: back on the canvas; Right chooses the other holder, Left the first again.
    press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    press(Qt::Key_Right);
    LMPlaceholderView *second = selected();
    EXPECT_TRUE(second && second != first) << "Right does not go on to the next holder";
    EXPECT_EQ(QApplication::focusWidget(), second);
    press(Qt::Key_Escape);
    press(Qt::Key_Left);
    EXPECT_EQ(selected(), first) << "Left does not come back to the holder before";
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// The effect picker of a holder's Add Effect, and the Effects menu, used by keys: Space on Add
// Effect opens the picker, a letter goes to the effects that start with it and the arrows move on,
// Return adds the effect to the holder's chain; Escape closes the picker with nothing added. The
// Effects menu opens by its key, its arrows and Return add an effect, and Escape closes it with
// nothing added.
TEST_F(KeyboardAloneRoadTest, TheEffectPickerAndTheEffectsMenu)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    insertImageHolders(1);
    ASSERT_FALSE(HasFatalFailure());
    auto *holder = theme->canvasView()->selectedPlaceholder();
    ASSERT_TRUE(holder);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, holder] { return rowShowsSettings(holder); }));
    settleEvents(3);
    LMHolderSettingsPanel &panel = holder->settingsPanel();
    ASSERT_TRUE(tabUntil([&panel](QWidget *reached) { return reached == panel.addEffectButton(); })) << "Tab does not reach Add Effect";
    const QStringList effects = effectNames(holder);

    // T, T, T: Texture, Textured Frame, Tint; Up and Down move on; Return adds Tint.
    QStringList reached;
    ASSERT_TRUE(walkNextPopUp([] { press(Qt::Key_Space); }, [&reached](QMenu *picker) {
        for (const Qt::Key key : {Qt::Key_T, Qt::Key_T, Qt::Key_T, Qt::Key_Up, Qt::Key_Down}) {
            QTest::keyClick(picker, key);
            reached.append(highlighted(picker));
            EXPECT_TRUE(picker->activeAction() && isClickable(picker, picker->actionGeometry(picker->activeAction()).center()))
                << reached.last().toStdString() << " is out of sight";
        }
        QTest::keyClick(picker, Qt::Key_Return);
    })) << "Space on Add Effect opens no picker";
    EXPECT_EQ(reached, QStringList({QStringLiteral("Texture"), QStringLiteral("Textured Frame"), QStringLiteral("Tint"),
                                    QStringLiteral("Textured Frame"), QStringLiteral("Tint")}));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return effectNames(holder) == effects + QStringList{QStringLiteral("Tint")}; }))
        << "Return in the picker adds no Tint: " << effectNames(holder).join(QStringLiteral(", ")).toStdString();

    // Escape puts the picker away with nothing added.
    settleEvents(3);
    if (QApplication::focusWidget() != panel.addEffectButton()) {
        ASSERT_TRUE(tabUntil([&panel](QWidget *reached) { return reached == panel.addEffectButton(); }));
    }
    bool leftOpen = false;
    ASSERT_TRUE(walkNextPopUp([] { press(Qt::Key_Space); }, [&leftOpen](QMenu *picker) {
        QTest::keyClick(picker, Qt::Key_S);
        QTest::keyClick(picker, Qt::Key_Escape);
        leftOpen = !testsupport::spinEventLoopUntil([picker] { return !picker->isVisible(); });
    }));
    EXPECT_FALSE(leftOpen) << "Escape leaves the picker open";
    settleEvents(3);
    EXPECT_EQ(effectNames(holder), effects + QStringList{QStringLiteral("Tint")}) << "the picker put away adds an effect";

    // The Effects menu: Down to Blur and Return.
    makeDocumentWindowActive();
    auto *menu = window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    ASSERT_TRUE(menu);
    const QChar menuKey = LMMenuAccessKeys::keyOf(menu->title());
    QTest::keyClick(window, menuKey.toLatin1(), Qt::AltModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); })) << "the Effects menu does not open by its key";
    for (int presses = 0; presses < 30 && highlighted(menu) != QLatin1String("Blur"); ++presses)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(highlighted(menu), QStringLiteral("Blur")) << "Down does not reach Blur";
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&] {
        return effectNames(holder) == effects + QStringList{QStringLiteral("Tint"), QStringLiteral("Blur")};
    })) << "Return in the Effects menu adds no Blur: " << effectNames(holder).join(QStringLiteral(", ")).toStdString();

    // Opened again and put away by Escape: nothing added.
    settleEvents(3);
    makeDocumentWindowActive();
    QTest::keyClick(window, menuKey.toLatin1(), Qt::AltModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([menu] { return !menu->isVisible(); })) << "Escape leaves the Effects menu open";
    settleEvents(3);
    const QStringList added{QStringLiteral("Tint"), QStringLiteral("Blur")};
    EXPECT_EQ(effectNames(holder), effects + added);
}

// The export drawer by Ctrl+E: Tab goes round Close, the rows and the open row's fields; arrows
// walk the rows, Return opens one; a size typed adapts the other, Save… asks where; Escape closes.
TEST_F(KeyboardAloneRoadTest, TheExportDrawer)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    VXWindowDrawer *drawer = theme->exportController()->windowDrawer();
    makeDocumentWindowActive();
    press(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, drawer] {
        return drawer->isOpen() && drawer->drawerWindow()->isVisible()
               && drawer->drawerWindow()->width() == theme->exportController()->view()->width();
    }));
    settleEvents(3);
    QWidget *panel = theme->exportController()->view();
    EXPECT_TRUE(focusIsIn(panel)) << "the drawer opens without the keyboard, which is in "
                                  << describedWidget(QApplication::focusWidget()).toStdString();

    const QList<Stop> stops = tabRound();
    const QStringList round = namesOf(stops);
    for (const char *control : {"QPushButton closeButton", "QLineEdit diskWidth", "QLineEdit diskHeight", "QPushButton diskButton"})
        EXPECT_TRUE(round.contains(QLatin1String(control))) << control << " is not reached: " << round.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(round.filter(QStringLiteral("VXListHeaderView")).size(), 4) << round.join(QStringLiteral(", ")).toStdString();
    for (const Stop &stop : stops)
        EXPECT_TRUE(stop.control && panel->isAncestorOf(stop.control)) << stop.name.toStdString() << " lies outside the drawer";

    // The first row's header: Down goes to the next header, Return opens that row, Up and Return
    // come back to Save to Disk.
    auto *header = tabToClass<Tessarine::VXListHeaderView>();
    ASSERT_TRUE(header);
    press(Qt::Key_Down);
    auto *next = qobject_cast<Tessarine::VXListHeaderView *>(QApplication::focusWidget());
    ASSERT_TRUE(next && next != header) << "Down does not walk the rows";
    press(Qt::Key_Return);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([next] { return next->isSelected(); })) << "Return does not open the row";
    press(Qt::Key_Up);
    ASSERT_EQ(QApplication::focusWidget(), header);
    press(Qt::Key_Return);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([header] { return header->isSelected(); }));
    settleEvents(5);

    // A width typed: the height follows the picture's ratio.
    auto *width = qobject_cast<QLineEdit *>(tabUntil([](QWidget *) { return focusedControlName() == QLatin1String("diskWidth"); }, 10));
    ASSERT_TRUE(width);
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("1200"));
    auto *height = panel->findChild<QLineEdit *>(QStringLiteral("diskHeight"));
    ASSERT_TRUE(height);
    EXPECT_EQ(height->text().toInt(), qRound(1200 / theme->aspectRatio()));

    // Save…: the save panel comes, and Escape puts it away.
    ASSERT_TRUE(tabToName(QStringLiteral("diskButton"), 5));
    bool asked = false;
    NextModalDialog<platform::appkit::OpenSavePanel> savePanel([&asked](platform::appkit::OpenSavePanel *dialog) {
        asked = true;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        if (dialog->isVisible())
            dialog->reject();
    });
    press(Qt::Key_Space);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&asked] { return asked; })) << "Space on Save… asks nothing";
    settleEvents(3);

    // The bare server gives the keyboard back to no window once the save panel has gone.
    if (!window->isActiveWindow())
        makeDocumentWindowActive();
    putAwayByKey(drawer->drawerWindow(), Qt::Key_Escape);
}

// The text panel of a text holder made by Insert › Text: Tab reaches its font list button, Space
// unfolds the list, whose rows answer arrows, letters and Return; the colour well's panel opens by
// Space and goes by Escape; Escape folds the list, then closes the panel.
TEST_F(KeyboardAloneRoadTest, TheTextPanelItsFontListAndTheColourPanel)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    VXTextPanel &textPanel = VXTextPanel::sharedTextPanel();
    makeDocumentWindowActive();
    chooseByKeys("menuInsert", QStringLiteral("actionAddText"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&textPanel] { return textPanel.isVisible(); }));
    settleEvents(3);
    ASSERT_TRUE(tabUntil([&textPanel](QWidget *reached) { return reached == textPanel.openButton(); }, 10))
        << "Tab does not reach the font list's button";
    press(Qt::Key_Space);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&textPanel] { return textPanel.showsFontList(); })) << "Space does not unfold the fonts";
    settleEvents(3);
    auto *fonts = qobject_cast<platform::controls::TableView *>(textPanel.fontTable());
    ASSERT_TRUE(fonts);
    ASSERT_TRUE(tabUntil([fonts](QWidget *reached) { return reached == fonts; }, 10)) << "Tab does not reach the font list";
    const int first = fonts->selectedRow();
    press(Qt::Key_Down);
    EXPECT_NE(fonts->selectedRow(), first) << "Down does not move in the font list";
    const int afterDown = fonts->selectedRow();
    press(Qt::Key_PageDown);
    EXPECT_GT(fonts->selectedRow(), afterDown) << "Page Down does not move in the font list";
    press(Qt::Key_Home);
    EXPECT_EQ(fonts->selectedRow(), 0);
    press(Qt::Key_D);
    EXPECT_TRUE(textPanel.availableFonts().value(fonts->selectedRow()).startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
        << "D chose " << textPanel.availableFonts().value(fonts->selectedRow()).toStdString();
    press(Qt::Key_Return);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&textPanel] { return !textPanel.showsFontList(); })) << "Return leaves the font list open";

    // The colour well: Space opens the colour panel, Escape puts it away and leaves the text panel.
    ASSERT_TRUE(tabUntil([&textPanel](QWidget *reached) { return reached == static_cast<QWidget *>(textPanel.colorWell()); }, 10));
    press(Qt::Key_Space);
    QColorDialog &colours = platform::appkit::ColourPanel::shared();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&colours] { return colours.isVisible(); }));
    EXPECT_TRUE(takesTheKeyboard(&colours));
    putAwayByKey(&colours, Qt::Key_Escape);
    EXPECT_TRUE(textPanel.isVisible());
    for (int press = 0; press < 2 && textPanel.isVisible(); ++press)
        KeyboardAloneRoadTest::press(Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&textPanel] { return !textPanel.isVisible(); })) << "Escape leaves the text panel";
}

// The feedback window by Help › Send Feedback: the message has the keyboard at once; Escape with
// a message typed asks first, and keeps it; Discard lets it go and the window closes.
TEST_F(KeyboardAloneRoadTest, TheFeedbackWindowAsksBeforeDiscardingWhatWasTyped)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    Tessarine::VXFeedbackController *feedback = controller->feedbackController();
    makeDocumentWindowActive();
    chooseByKeys("menuHelp", QStringLiteral("actionSendFeedback"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([feedback] { return feedback->formWindow()->isVisible(); }));
    ASSERT_TRUE(takesTheKeyboard(feedback->formWindow()));
    Tessarine::VXFeedbackFormController *form = feedback->formControllers().front();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([form] { return QApplication::focusWidget() == form->messageTextView(); }))
        << "the message does not have the keyboard: " << describedWidget(QApplication::focusWidget()).toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("The export is slow"));
    ASSERT_TRUE(form->message().contains(QStringLiteral("The export is slow")));

    // Escape asks; Escape in the question keeps the window and the text.
    QString question;
    NextModalDialog<platform::appkit::Alert> kept([&question](platform::appkit::Alert *alert) {
        question = alert->messageText();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : alert, Qt::Key_Escape);
        if (alert->isVisible())
            alert->done(0);
    });
    press(Qt::Key_Escape);
    // The question runs in the press, and is answered there.
    ASSERT_TRUE(kept.shown()) << "Escape closes without asking";
    settleEvents(3);
    EXPECT_EQ(question, QStringLiteral("Discard your feedback?"));
    EXPECT_TRUE(feedback->formWindow()->isVisible()) << "the window went though the question was answered Keep Writing";
    EXPECT_TRUE(form->message().contains(QStringLiteral("The export is slow")));

    // Escape again, and Discard chosen by Tab and Space.
    if (!feedback->formWindow()->isActiveWindow())
        QApplication::setActiveWindow(feedback->formWindow());
    NextModalDialog<platform::appkit::Alert> discarded([](platform::appkit::Alert *alert) {
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : alert;
        QTest::keyClick(keys, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        if (alert->isVisible())
            alert->done(0);
    });
    press(Qt::Key_Escape);
    ASSERT_TRUE(discarded.shown()) << "Escape closes without asking";
    EXPECT_TRUE(testsupport::spinEventLoopUntil([feedback] { return !feedback->formWindow()->isVisible(); }))
        << "Discard leaves the window open";
    EXPECT_FALSE(form->hasTypedMessage()) << "the discarded text comes back";
}

// The program's other windows and panels, each opened by its key or menu, walked round by Tab,
// and put away by Escape: the preferences, the tips, the about and tutorial windows, the chooser
// over the document, the picture catalogue and the print panel.
TEST_F(KeyboardAloneRoadTest, EveryOtherWindowIsWalkedByTabAndPutAwayByEscape)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    VXTutorialController *tutorial = controller->tutorialController();
    roundAndEscape("the preferences", [] { press(Qt::Key_Comma, Qt::ControlModifier); },
                   [] { return topLevelNamed(QStringLiteral("preferencesWindow")); });
    roundAndEscape("the tips", [] { press(Qt::Key_F1); }, [] { return VXInformationCatalog::sharedInformationCatalog().window(); });
    roundAndEscape("the about window", [this] { chooseByKeys("menuHelp", QStringLiteral("actionAbout")); },
                   [] { return VXAboutBoxController::sharedAboutBox()->window(); });
    roundAndEscape("the tutorial", [this] { chooseByKeys("menuHelp", QStringLiteral("actionShowTutorial")); },
                   [tutorial] { return tutorial->window(); });
    roundAndEscape("the chooser over the document", [] { press(Qt::Key_N, Qt::ControlModifier); },
                   [this] { return static_cast<QWidget *>(chooserWindow()); });

    // The picture catalogue for a holder made by Insert › Image.
    makeDocumentWindowActive();
    const size_t holders = theme->holders().size();
    chooseByKeys("menuInsert", QStringLiteral("actionAddImage"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, holders] { return theme->holders().size() > holders; }));
    settleEvents(3);
    roundAndEscape("the picture catalogue", [this] { chooseByKeys("menuInsert", QStringLiteral("actionImageCatalog")); }, [] {
        VXWindowDrawer *drawer = VXImageCatalog::sharedImageCatalog().windowDrawer();
        return drawer && drawer->isOpen() ? static_cast<QWidget *>(drawer->drawerWindow()) : nullptr;
    });

    putAwayPrintPanelByEscape();
}
