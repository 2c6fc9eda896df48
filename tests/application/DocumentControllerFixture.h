#pragma once

#include "ApplicationFixtures.h"
#include "MenuChoice.h"
#include "SharedDropBadge.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplateWindowController.h"

#include "library/foundation/VXAlert.h"

#include "platform/appkit/DocumentController.h"
#include "platform/appkit/DocumentPresenter.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace applicationtest {

// Lets the event loop run a few short rounds, for slides, fades and queued work to settle.
inline void settleEvents(int passes = 10)
{
    for (int pass = 0; pass < passes; ++pass) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// The document controller as the program starts it, with no recent documents, its errors and
// alerts recorded instead of shown; whatever it opened is closed afterwards.
class DocumentControllerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
        defaults.removeObject(platform::appkit::DocumentController::recentDocumentsKey);
        // Every window opens where and as wide as a window first opens, its side panel too,
        // whatever an earlier test left them at.
        for (const QString &key : defaults.dictionaryRepresentation().keys()) {
            if (key.startsWith(platform::appkit::WindowPlacement::frameKey({})))
                defaults.removeObject(key);
        }
        defaults.removeObject(QStringLiteral("DocumentListWidth"));
        platform::appkit::DocumentPresenter::setCurrent(&presenter);
        VXSetAlertPresenter([this](const VXAlertRequest &request) { alerts.append(request.informativeText); });
        controller = std::make_unique<LMDocumentController>();
        controller->awakeFromNib();
    }
    void TearDown() override
    {
        if (controller) {
            for (const auto &document : std::vector(controller->documents()))
                document->close();
        }
        controller.reset();
        // A closed window goes later, and with it a badge one of its holders still shows.
        forgetSharedDropBadge();
        VXSetAlertPresenter({});
        platform::appkit::DocumentPresenter::setCurrent(nullptr);
    }
    LMDocument *onlyDocument() const
    {
        return controller->documents().size() == 1 ? dynamic_cast<LMDocument *>(controller->documents()[0].get()) : nullptr;
    }
    // The chooser's window while it is shown.
    QMainWindow *chooserWindow() const
    {
        LMTemplateWindowController *chooser = controller->templateWindowController();
        return chooser->isVisible() ? qobject_cast<QMainWindow *>(chooser->window()) : nullptr;
    }
    // File › Open… in the chooser, the path chosen in the open panel, also one a panel would not
    // take: the document it opened, or none (and the error in presenter.errors).
    LMDocument *openThroughOpenPanel(const QString &path)
    {
        QMainWindow *window = chooserWindow();
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        presenter.openPanelChoice = {path};
        chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionOpen")));
        testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr || !presenter.errors.empty(); });
        return onlyDocument();
    }

    // The document saved under the name in the test's folder and opened again; none when either fails.
    std::shared_ptr<LMDocument> savedAndReopened(LMDocument *document, const QString &name)
    {
        const QString saved = folder.filePath(name);
        if (document->saveToLocationAndWait(saved, LMDocument::typeName, platform::appkit::Document::SaveOperation::saveAs))
            return nullptr;
        platform::appkit::DocumentError error;
        return std::dynamic_pointer_cast<LMDocument>(controller->openDocumentWithContentsOfLocation(saved, false, &error));
    }

    QTemporaryDir folder;
    RecordingPresenter presenter;
    QStringList alerts;
    std::unique_ptr<LMDocumentController> controller;
};

}  // namespace applicationtest
