#pragma once

#include "DocumentControllerFixture.h"
#include "NextModalDialog.h"

#include "application/export/LMExportController.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMThemeController.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/VisibleClick.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace applicationtest {

// The picture saved through the export drawer as a person saves it: Ctrl+E, the width typed into
// its field and Return, Save..., the path typed into the save panel. The drawer is to open on
// "Save to Disk" (LMExportController::autoOpenSharingKey off). Whether the file was
// written once the export had finished; a refusal or a failure is told as a test failure.
inline bool saveThroughTheDrawer(LMDocument *document, const QString &width, const QString &saved)
{
    auto *window = qobject_cast<QMainWindow *>(document->window());
    // The key reaches the window the person works in.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    LMExportController *drawer = document->theme()->exportController();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([drawer] { return drawer->view() && drawer->view()->isVisible(); }));
    settleEvents(30);
    auto *widthField = drawer->view() ? drawer->view()->findChild<QLineEdit *>(QStringLiteral("diskWidth")) : nullptr;
    auto *save = drawer->view() ? drawer->view()->findChild<QPushButton *>(QStringLiteral("diskButton")) : nullptr;
    EXPECT_TRUE(widthField && save);
    if (!widthField || !save || !clickVisible(widthField))
        return false;
    QTest::keyClick(widthField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widthField, width);
    QTest::keyClick(widthField, Qt::Key_Return);
    // The name leads through "/" into a folder that exists, where the panel saves it. Were it
    // refused, the refusal is answered and the panel put away, so that the test fails here
    // rather than wait on the alert.
    QString refused;
    NextModalDialog<platform::appkit::Alert> refusal([&refused](platform::appkit::Alert *alert) {
        refused = alert->messageText() + QLatin1Char('\n') + alert->informativeText();
        QTest::keyClick(alert, Qt::Key_Return);
    });
    NextModalDialog<platform::appkit::OpenSavePanel> savePanel([&saved](platform::appkit::OpenSavePanel *panel) {
        auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, saved);
        QTest::keyClick(field, Qt::Key_Return);
        if (panel->isVisible())
            QTest::keyClick(field, Qt::Key_Escape);
    });
    if (!clickVisible(save) || !savePanel.shown())
        return false;
    // The panel's answer starts the export, which runs on while its progress window stands: the
    // largest size takes minutes on a loaded machine, and is waited for while it runs.
    for (int round = 0; round < 10 && !drawer->runningExports().isEmpty(); ++round)
        testsupport::spinEventLoopUntil([drawer] { return drawer->runningExports().isEmpty(); });
    EXPECT_TRUE(drawer->runningExports().isEmpty());
    EXPECT_TRUE(testsupport::spinEventLoopUntil([save] { return save->isEnabled(); }));
    EXPECT_FALSE(refusal.shown()) << refused.toStdString();
    return !refusal.shown() && QFileInfo::exists(saved);
}

}  // namespace applicationtest
