#pragma once

#include "DocumentControllerFixture.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"

#include "application/export/LMExportController.h"
#include "application/windows/LMThemeController.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/foundation/EventLoopSpinning.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>

namespace applicationtest {

// Exported to disk as a person does it: File › Export…, the drawer waited for until it has slid
// out whole, the width typed when one is given, its disk button clicked and the save panel
// answered with the path; then the file waited for, until the button is ready again.
inline ::testing::AssertionResult exportToDiskByMenu(QMainWindow *window, LMThemeController *theme, const QString &path,
                                                    const QString &typedWidth = {})
{
    QApplication::setActiveWindow(window);
    chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionExport")));
    settleEvents(30);
    LMExportController *panel = theme->exportController();
    if (!panel->view() || !panel->view()->isVisible())
        return ::testing::AssertionFailure() << "no export panel";
    if (!testsupport::spinEventLoopUntil([panel] {
            return panel->windowDrawer()->isOpen() && panel->windowDrawer()->drawerWindow()->width() == panel->view()->width();
        }))
        return ::testing::AssertionFailure() << "the export drawer did not slide out";
    auto *diskButton = panel->view()->findChild<QPushButton *>(QStringLiteral("diskButton"));
    if (!typedWidth.isEmpty()) {
        const ::testing::AssertionResult typed =
            typeIntoField(panel->view()->findChild<QWidget *>(QStringLiteral("diskWidth")), typedWidth);
        if (!typed)
            return typed;
    }
    {
        const auto answer = typeIntoNextPanel(path);
        const ::testing::AssertionResult clicked = clickVisible(diskButton);
        if (!clicked)
            return clicked;
        if (!testsupport::spinEventLoopUntil([&] { return answer->answered; }))
            return ::testing::AssertionFailure() << "no save panel";
    }
    if (!testsupport::spinEventLoopUntil([&] { return QFileInfo::exists(path) && diskButton->isEnabled(); }))
        return ::testing::AssertionFailure() << "nothing was exported";
    return ::testing::AssertionSuccess();
}

// Printed into a PDF file as a person does it: File › Print…, the print panel answered with the
// file's path; then the file waited for.
inline ::testing::AssertionResult printIntoPdfByMenu(QMainWindow *window, const QString &pdf)
{
    {
        NextModalDialog<QPrintDialog> printPanel([&pdf](QPrintDialog *dialog) { EXPECT_TRUE(printIntoPdfFile(dialog, pdf)); });
        QApplication::setActiveWindow(window);
        chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionPrint")));
        if (!testsupport::spinEventLoopUntil([&printPanel] { return printPanel.shown(); }))
            return ::testing::AssertionFailure() << "no print panel";
    }
    if (!testsupport::spinEventLoopUntil([&pdf] { return QFileInfo(pdf).size() > 0; }))
        return ::testing::AssertionFailure() << "nothing was printed";
    return ::testing::AssertionSuccess();
}

}  // namespace applicationtest
