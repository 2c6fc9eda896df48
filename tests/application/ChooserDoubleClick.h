#pragma once

#include "DocumentControllerFixture.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplateWindowController.h"
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "support/VisibleClick.h"
#include "support/WheelIntoSight.h"

#include "platform/controls/Animator.h"
#include "platform/foundation/EventLoopSpinning.h"

#include <QFileInfo>
#include <QTest>

namespace applicationtest {

// The shipped template package of that name ("Postcard"), or an empty path.
inline QString shippedTemplate(const QString &name)
{
    for (const QString &path : LMTemplateWindowController::templatePackages())
        if (QFileInfo(path).completeBaseName() == name)
            return path;
    return {};
}

// The chooser's grid item of the package once the grid stands still, scrolled into sight and
// with the pointer over its centre; none when the chooser has no such item or it cannot be
// brought into sight.
inline VXGridItem *itemInSightInChooser(LMTemplateWindowController &chooser, const QString &packagePath)
{
    VXGridViewController *grid = chooser.gridViewController();
    VXGridItem *item = grid->gridItemForContext(packagePath);
    if (!item)
        return nullptr;
    settleEvents();
    // The grid moves its items to their places in an animation of its own, a moment after it is
    // shown: a person aims at an item once it stands still.
    const auto itemsInPlace = [grid] {
        if (grid->layoutPending())
            return false;
        for (int section = 0; section < grid->sectionCount(); ++section)
            for (const VXGridItem *each : grid->gridItemsInSection(section))
                if (platform::controls::Animator::isAnimating(each))
                    return false;
        return true;
    };
    if (!testsupport::spinEventLoopUntil(itemsInPlace))
        return nullptr;
    const QPoint centre = item->rect().center();
    // A grid scrolled elsewhere is scrolled to the item first.
    const ::testing::AssertionResult inSight = wheelIntoSight(item, centre);
    EXPECT_TRUE(inSight);
    if (!inSight)
        return nullptr;
    QTest::mouseMove(item, centre);
    return item;
}

// A click on the chooser's grid item of the package, only where a person could click it.
inline ::testing::AssertionResult clickInChooser(LMTemplateWindowController &chooser, const QString &packagePath)
{
    VXGridItem *item = itemInSightInChooser(chooser, packagePath);
    if (!item)
        return ::testing::AssertionFailure() << "the chooser shows no item for " << packagePath.toStdString();
    return clickVisible(item, item->rect().center());
}

// A click on the chooser's pile beside the grid, which swaps the templates and the recent
// documents.
inline ::testing::AssertionResult clickThePile(LMTemplateWindowController &chooser)
{
    QWidget *stack = chooser.stackView();
    return clickVisible(stack, stack->rect().center() + QPoint(0, stack->height() / 4));
}

// Double-clicks the chooser's grid item of the template as the window system delivers a double
// click: a click, then a second press and release, only where a person could click it. False
// when the chooser has no such item or it cannot be clicked.
inline bool doubleClickInChooser(LMDocumentController &controller, const QString &templatePath)
{
    VXGridItem *item = itemInSightInChooser(*controller.templateWindowController(), templatePath);
    if (!item)
        return false;
    const QPoint centre = item->rect().center();
    const ::testing::AssertionResult clicked = clickVisible(item, centre);
    EXPECT_TRUE(clicked);
    if (!clicked)
        return false;
    const ::testing::AssertionResult doubleClicked = doubleClickVisible(item, centre);
    EXPECT_TRUE(doubleClicked);
    if (!doubleClicked)
        return false;
    QTest::mouseRelease(item, Qt::LeftButton, {}, centre);
    return true;
}

// The shipped template opened as the person opens it: a double click on it in the chooser, once
// the chooser is shown. The new document, or none.
inline LMDocument *openFromChooser(LMDocumentController &controller, const QString &templateName)
{
    LMTemplateWindowController *chooser = controller.templateWindowController();
    if (!testsupport::spinEventLoopUntil([chooser] { return chooser->isVisible(); }))
        return nullptr;
    settleEvents();
    const size_t before = controller.documents().size();
    if (!doubleClickInChooser(controller, shippedTemplate(templateName))
        || !testsupport::spinEventLoopUntil([&controller, before] { return controller.documents().size() == before + 1; }))
        return nullptr;
    return dynamic_cast<LMDocument *>(controller.documents().back().get());
}

}  // namespace applicationtest
