// Every window and panel of the program used by keys alone, as a person without a pointer uses
// it: each opened by its key or by its menu's access keys, its controls reached by Tab, every stop
// one the person sees and showing that it has the keyboard, something done there by keys, and the
// window put away by Escape. Under X: with a window manager at one pixel per point, and on the
// bare server at two (keyboard_alone_xvfb, keyboard_alone_scale2_xvfb).

#include "NextModalDialog.h"
#include "TabWalk.h"
#include "WindowsByKeysFixture.h"

#include "application/export/LMExportController.h"
#include "application/holders/LMHolderSettingsPanel.h"
#include "application/windows/LMListEntry.h"

#include "Tessarine/guidance/VXFeedbackController.h"
#include "Tessarine/guidance/VXFeedbackFormController.h"
#include "Tessarine/views/VXListHeaderView.h"

#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXRowView.h"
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
};

}  // namespace

// The document window: Tab reaches the tool bar, the holder list and the canvas; arrows walk the
// list, Return opens a row, and Tab goes through the holder's settings, each showing the keyboard.
TEST_F(KeyboardAloneRoadTest, TheDocumentWindowTheHolderListAndTheHolderPanel)
{
    openDocumentFromChooser();
    ASSERT_FALSE(HasFatalFailure());
    // Two holders made by keys: Insert › Image, twice.
    for (size_t made = 1; made <= 2; ++made) {
        makeDocumentWindowActive();
        const size_t before = theme->holders().size();
        chooseByKeys("menuInsert", QStringLiteral("actionAddImage"));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this, before] { return theme->holders().size() > before; }))
            << "Insert › Image adds no holder";
        settleEvents(3);
    }
    makeDocumentWindowActive();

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
