#pragma once

#include "ChooserDoubleClick.h"
#include "FakeDesktopServices.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"

#include "application/export/LMExportController.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMDocument.h"

#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "library/controls/VXPopupButton.h"
#include "library/effects/LibraryFilters.h"
#include "library/foundation/VXAlert.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace applicationtest {

using platform::foundation::UserDefaults;

// A document of "Blank - Classical" opened from the chooser the program starts with, its window
// 900 × 700, its export drawer loaded, the desktop played by FakeDesktopServices and every alert
// kept as "message|information".
class ExportPanelFixture : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DocumentControllerFixture::SetUp();
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        auto fake = std::make_unique<FakeDesktopServices>();
        services = fake.get();
        services->pictures = folder.filePath(QStringLiteral("Pictures"));
        QDir().mkpath(services->pictures);
        LMDesktopServices::setShared(std::move(fake));
        UserDefaults::standard().removeObject(LMExportController::exportLibraryKey);
        UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        VXSetAlertPresenter([this](const VXAlertRequest &request) { alerts.append(request.messageText + QLatin1Char('|') + request.informativeText); });
        // "Blank - Classical" (3:2) from the chooser the program starts with.
        controller->finishLaunching({});
        openClassicalFromChooser();
    }
    // "Blank - Classical" double-clicked in the chooser, its window 900 × 700.
    void openClassicalFromChooser()
    {
        ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Blank - Classical")));
        document = std::dynamic_pointer_cast<LMDocument>(controller->documents().front());
        ASSERT_TRUE(document);
        document->window()->resize(900, 700);
        settleEvents();
        panel = document->theme()->exportController();
        ASSERT_TRUE(panel->view());
    }
    // The key pressed in the document's window, once it is in front and has the keyboard.
    void pressInWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWidget *window = document->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    // The document closed by Ctrl+W, the unsaved template let go, and the same template opened
    // again from the chooser that comes back: a new window with a drawer of its own.
    void closeAndOpenAgain()
    {
        pressInWindow(Qt::Key_W);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }));
        document.reset();
        panel = nullptr;
        openClassicalFromChooser();
    }
    // File › Export… as the person chooses it; the drawer slides out whole on its first row.
    void openDrawer()
    {
        auto *window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_TRUE(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionExport")));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
            return panel->windowDrawer()->isOpen() && panel->windowDrawer()->drawerWindow()->width() == panel->view()->width()
                   && panel->listController()->selectedRow() != nullptr
                   && !panel->listController()->selectedRow()->contentView()->isHidden();
        }));
    }
    // A click on the row's header opens it.
    void openRow(Tessarine::VXListRowView *row)
    {
        ASSERT_TRUE(clickVisible(row->header(), QPoint(row->header()->width() / 3, row->header()->height() / 2)));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this, row] {
            return panel->listController()->selectedRow() == row && !row->contentView()->isHidden();
        }));
        runQueued();
    }
    template <typename Widget = QWidget> Widget *control(const char *name) const
    {
        return panel->view()->findChild<Widget *>(QLatin1String(name));
    }
    // A click on the button; true once its work is done and it takes clicks again.
    ::testing::AssertionResult pressAndWait(const char *name)
    {
        auto *button = control<QPushButton>(name);
        ::testing::AssertionResult clicked = clickVisible(button);
        if (!clicked)
            return clicked;
        if (!testsupport::spinEventLoopUntil([this, button] { return !panel->isWaiting(button); }))
            return ::testing::AssertionFailure() << name << " kept waiting";
        runQueued();
        return ::testing::AssertionSuccess();
    }
    void TearDown() override
    {
        document.reset();
        DocumentControllerFixture::TearDown();
        LMDesktopServices::setShared(nullptr);
        VXSetAlertPresenter({});
        UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }
    VXPopupButton *library() const { return control<VXPopupButton>("libraryPopupButton"); }
    static QString titleOf(VXPopupButton *popup) { return popup->selectedItem() ? popup->selectedItem()->text() : QString(); }
    void runQueued()
    {
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

    FakeDesktopServices *services = nullptr;
    std::shared_ptr<LMDocument> document;
    LMExportController *panel = nullptr;
};

}  // namespace applicationtest
