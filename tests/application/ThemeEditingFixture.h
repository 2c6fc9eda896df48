#pragma once

// The document window the theme editing tests work in, opened from the chooser the program starts
// with, and the menu items, keys and clicks they edit it by.
#include "DocumentControllerFixture.h"
#include "HolderFixtures.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"
#include "support/VisibleClick.h"
#include "support/WheelIntoSight.h"

#include "application/windows/LMDocument.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMShadowView.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXRowView.h"
#include "library/effects/LibraryFilters.h"
#include "library/help/VXImagePreviewer.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Menu.h"
#include "platform/foundation/EventLoopSpinning.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace applicationtest {

// A 3:2 template shown in its window: rows 1 and 2 are a red and a blue image holder (the blue
// one under a user image name, with an effect), row 3 a text holder.
class ThemeEditingTest : public applicationtest::DocumentControllerFixture {
protected:
    using Menu = platform::appkit::Menu;

    // The front holder's picture, under a user image name.
    static inline const QString userImage = QStringLiteral("QRX-I#001#UserImage.png");

    static QVariantMap placedImage(const QString &name, const QString &title, QPointF centre, QSizeF size)
    {
        return {{QStringLiteral("image.name"), name},
                {QStringLiteral("displayName"), title},
                {QStringLiteral("location.x"), centre.x()},
                {QStringLiteral("location.y"), centre.y()},
                {QStringLiteral("size.width"), size.width()},
                {QStringLiteral("size.height"), size.height()}};
    }

    static void pump()
    {
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DocumentControllerFixture::SetUp();
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        package = folder.filePath(QStringLiteral("Three.Quorvanta"));
        writeThreeHolders(package);
        // The program as it starts, with its chooser, from which the package is opened.
        controller->finishLaunching({});
        document = open();
        ASSERT_TRUE(document);
        theme = document->theme();
    }
    void TearDown() override
    {
        // A merge shows its pictures in the shared image previewer, whose window, left open,
        // would stand over the next test's windows and take their pointer.
        VXImagePreviewer &previewer = VXImagePreviewer::sharedImagePreviewer();
        if (previewer.isWindowLoaded())
            previewer.forceCloseWindow();
        document.reset();
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // The package of the fixture, or one like it at another place.
    static void writeThreeHolders(const QString &location)
    {
        QVariantMap front = placedImage(userImage, QStringLiteral("Front"), {0.6, 0.5}, {0.3, 0.3});
        front.insert(QStringLiteral("effects"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("Invert")}}});
        const QVariantList holders{placedImage(QStringLiteral("Back.png"), QStringLiteral("Back"), {0.4, 0.5}, {0.3, 0.3}),
                                   front, textHolder(QStringLiteral("Words"))};
        writePackage(location, QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                           {QStringLiteral("Placeholders"), holders}});
        holdertest::writePicture(location + QStringLiteral("/Back.png"), QSize(300, 200), Qt::red);
        holdertest::writePicture(location + QLatin1Char('/') + userImage, QSize(300, 200), Qt::blue);
    }

    // The package opened as the person opens it: Ctrl+O in the window in front (the chooser, or
    // the document already open) and its name typed into the open panel.
    std::shared_ptr<LMDocument> open(const QString &location)
    {
        const size_t before = controller->documents().size();
        if (before == 0)
            testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; });
        QWidget *front = before == 0 ? chooserWindow() : controller->documents().back()->window();
        EXPECT_TRUE(front) << "no window to open the package from";
        if (!front)
            return nullptr;
        {
            const auto answer = typeIntoNextPanel(location);
            front->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(front));
            QTest::keyClick(front->windowHandle(), Qt::Key_O, Qt::ControlModifier);
            EXPECT_TRUE(testsupport::spinEventLoopUntil([&answer] { return answer->answered; })) << "no open panel";
        }
        if (!testsupport::spinEventLoopUntil([this, before] { return controller->documents().size() == before + 1; }))
            return nullptr;
        auto opened = std::dynamic_pointer_cast<LMDocument>(controller->documents().back());
        // The size a person would have dragged the window to.
        opened->window()->resize(900, 700);
        pump();
        return opened;
    }
    std::shared_ptr<LMDocument> open() { return open(package); }

    // Closes the fixture's document by Ctrl+W, to open the package again from the chooser that
    // comes back.
    void closeDocument()
    {
        QWidget *window = document->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        document.reset();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty() && chooserWindow(); }));
    }
    LMHolder *row(qsizetype index) const
    {
        return index == 0 ? theme->canvasHolder() : theme->holders().at(static_cast<size_t>(index - 1)).get();
    }
    LMPlaceholderView *placed(qsizetype index) const { return dynamic_cast<LMPlaceholderView *>(row(index)); }
    // The menu bar's item that sends the action.
    QAction *menuItemFor(const QString &action) const
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        for (QAction *item : window->menuBar()->findChildren<QAction *>())
            if (item->property("action").toString() == action || Menu::actionName(item) == action)
                return item;
        return nullptr;
    }
    // The item of the action as the person sees it in its open menu: whether it is offered, and
    // its title, check mark and tool tip, which the menu's validation set as it opened.
    struct Seen {
        bool enabled = false;
        QString text;
        Menu::State state = Menu::State::Off;
        QString toolTip;
    };
    Seen seen(const char *action)
    {
        QAction *item = menuItemFor(QLatin1String(action));
        EXPECT_NE(item, nullptr) << "no menu item sends " << action;
        if (!item)
            return {};
        QMenu *menu = nullptr;
        for (QObject *holder : item->associatedObjects())
            if (auto *shown = qobject_cast<QMenu *>(holder); shown && !menu)
                menu = shown;
        EXPECT_NE(menu, nullptr) << action;
        if (!menu)
            return {};
        auto *window = qobject_cast<QMainWindow *>(document->window());
        QApplication::setActiveWindow(window);
        pump();
        const applicationtest::MenuItemSeen shown = applicationtest::seenInMenu(window, menu->objectName(), item);
        pump();
        QApplication::setActiveWindow(window);
        pump();
        // An action without a tool tip of its own answers its title as one.
        QString title = item->text();
        title.remove(QLatin1Char('&'));
        const QString toolTip = item->toolTip() == title ? QString() : item->toolTip();
        return {shown.enabled, shown.text, Menu::state(item), toolTip};
    }
    // The item of the window's menu bar chosen as the person chooses it: a click on the menu's
    // title, then on the item.
    void choose(const QString &menu, const QString &item)
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        pump();
        applicationtest::chooseFromMenu(window, menu, window->menuBar()->findChild<QAction *>(item));
        pump();
    }
    // The key pressed in the document's window (the fixture's by default), where its keyboard
    // focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, LMDocument *in = nullptr)
    {
        QWidget *window = (in ? in : document.get())->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, modifiers);
        pump();
    }
    // Arrange › Merge chosen on the selected holder and its question answered by the button of
    // that title ("Continue" or "Cancel"); the question asked, empty when none was.
    QString mergeByTheMenu(const QString &answer)
    {
        QString asked;
        bool answered = false;
        NextModalDialog<platform::appkit::Alert> question([&](platform::appkit::Alert *shown) {
            asked = shown->informativeText();
            EXPECT_TRUE(clickAlertButton(shown, answer));
            answered = true;
        });
        choose(QStringLiteral("menuArrange"), QStringLiteral("actionMerge"));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&answered] { return answered; })) << "no question to merge";
        testsupport::spinEventLoopUntil([] { return QApplication::activeModalWidget() == nullptr; });
        pump();
        return asked;
    }
    // The Edit menu's "Edit Description", chosen as the person chooses it.
    void chooseEditDescription()
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_NE(window, nullptr);
        QAction *item = window->menuBar()->findChild<QAction *>(QStringLiteral("actionEditDescription"));
        ASSERT_NE(item, nullptr) << "the Edit menu has no Edit Description";
        EXPECT_EQ(applicationtest::shownTitle(item), QStringLiteral("Edit Description"));
        applicationtest::chooseFromMenu(window, QStringLiteral("menuEdit"), item);
        pump();
        QApplication::setActiveWindow(window);
        pump();
    }
    // Arrange › Merge for the selected holder, and Continue clicked in the alert it brings: the
    // alert's message, once the merged holder has taken the two holders' place (empty when no
    // alert came or the merge did not happen).
    QString mergeThroughMenu()
    {
        QString asked;
        NextModalDialog<platform::appkit::Alert> alert([&asked](platform::appkit::Alert *shown) {
            QPushButton *proceed = shown->buttons().value(0);
            ASSERT_TRUE(proceed);
            ASSERT_EQ(proceed->text(), QStringLiteral("Continue"));
            asked = shown->informativeText();
            ASSERT_TRUE(clickVisible(proceed, proceed->rect().center()));
        });
        const size_t before = theme->holders().size();
        auto *window = qobject_cast<QMainWindow *>(document->window());
        applicationtest::chooseFromMenu(window, QStringLiteral("menuArrange"), menuItemFor(QStringLiteral("mergePlaceholder:")));
        if (!testsupport::spinEventLoopUntil([this, before] { return theme->holders().size() == before - 1; }) || !alert.shown())
            return {};
        return asked;
    }
    // Selects as the person does: a click on the row's title (a row already selected stays so),
    // or for nothing (-1) a click on the empty backdrop around the canvas.
    void select(qsizetype index)
    {
        if (index < 0) {
            auto *backdrop = document->window()->findChild<LMShadowView *>();
            ASSERT_TRUE(backdrop);
            ASSERT_TRUE(clickVisible(backdrop, QPoint(4, 4)));
            pump();
            ASSERT_EQ(theme->selectedHolder(), nullptr);
            return;
        }
        VXListView *list = theme->placeholderList();
        auto *entry = dynamic_cast<VXOpenableListEntryView *>(list->entryAtIndex(index));
        ASSERT_TRUE(entry);
        if (list->selectedEntry() != entry) {
            // Not taken for the second click of a double click, which renames.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QPoint onTitle = entry->rowView()->titleRect().center().toPoint();
            ASSERT_TRUE(wheelIntoSight(entry->rowView(), onTitle));
            ASSERT_TRUE(clickVisible(entry->rowView(), onTitle));
            // A click on an editable title waits whether a second one follows.
            ASSERT_TRUE(testsupport::spinEventLoopUntil([list, entry] { return list->selectedEntry() == entry; }));
        }
        ASSERT_EQ(theme->selectedHolder(), row(index));
    }

    QString package;
    std::shared_ptr<LMDocument> document;
    LMThemeController *theme = nullptr;
};

}  // namespace applicationtest
