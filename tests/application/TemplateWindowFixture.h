#pragma once

#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMListEntry.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMHolderSettingsPanel.h"
#include "application/holders/LMPlaceholderView.h"
// After the placed holder, whose class it needs complete.
#include "application/holders/LMCanvasView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/effects/LibraryFilters.h"
#include "platform/animation/Layer.h"
#include "platform/controls/TabView.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/VisibleClick.h"
#include "support/WheelIntoSight.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include <algorithm>

namespace applicationtest {

// A shipped template opened by the document controller in its window, as the person has it; the
// holders are reached only through the person's clicks, keys and drops.
class TemplateWindowFixture : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        DocumentControllerFixture::SetUp();
    }
    void TearDown() override
    {
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // The program started as a person starts it, with its template chooser, and the shipped
    // template of that name double-clicked there. `holders` false: a blank template, which has
    // none but its canvas.
    void openTemplate(const QString &name, bool holders = true)
    {
        ASSERT_FALSE(shippedTemplate(name).isEmpty()) << name.toStdString();
        controller->finishLaunching({});
        ASSERT_TRUE(openFromChooser(*controller, name)) << "no new document of " << name.toStdString();
        document = onlyDocument();
        ASSERT_TRUE(document);
        window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_TRUE(window);
        // The size a person would have dragged the window to, for the holders' rows to fit.
        window->resize(1100, 720);
        theme = document->theme();
        ASSERT_TRUE(testsupport::spinEventLoopUntil(
            [this, holders] { return theme->canvasView() && theme->holders().empty() != holders; }));
        settleEvents();
        // A holder is taken by a click only where its picture is drawn, so nothing is clicked
        // before every picture has arrived, however long a loaded machine takes to draw them.
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }))
            << "the holders' pictures did not arrive";
        settleEvents(2);
    }
    // The window the person works in made the active one, so that its keys and first clicks
    // reach it.
    void makeDocumentWindowActive()
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return window->isActiveWindow(); }));
        settleEvents(2);
    }
    bool everyPictureShown() const
    {
        for (const auto &each : theme->holders()) {
            auto *holder = dynamic_cast<LMPlaceholderView *>(each.get());
            if (holder && (holder->renderer().isBusy() || holder->imageLayer()->contents().isNull()))
                return false;
        }
        return true;
    }

    LMPlaceholderView *placed(size_t index) const
    {
        return dynamic_cast<LMPlaceholderView *>(theme->holders().at(index).get());
    }
    // A click on the canvas left of the holder's middle, where its drop badge is not.
    void clickOnCanvas(LMPlaceholderView *holder)
    {
        LMCanvasView *canvas = theme->canvasView();
        const QPoint point = holder->mapTo(canvas, holder->rect().center() - QPoint(holder->width() / 4, 0));
        // Not taken for the second click of a double click, which asks for a new picture.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // A picture drawn again since (the window made active, a holder's frame changed) takes
        // clicks once it has arrived.
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }))
            << "the holders' pictures did not arrive";
        ASSERT_TRUE(clickVisible(canvas, point));
        settleEvents();
    }
    LMListEntry *rowOf(LMBasicImageholderView *holder) const
    {
        return dynamic_cast<LMListEntry *>(theme->placeholderList()->entryForContext(holder));
    }
    // A click on the row's title; it toggles the row, so a selected row closes.
    void clickRow(LMBasicImageholderView *holder)
    {
        VXListView *list = theme->placeholderList();
        LMListEntry *row = rowOf(holder);
        ASSERT_TRUE(row);
        const bool wasSelected = list->selectedEntry() == row;
        // Not taken for the second click of a double click, which renames.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // A title scrolled out of the list's sight is scrolled back to first.
        const QPoint onTitle = row->rowView()->titleRect().center().toPoint();
        ASSERT_TRUE(wheelIntoSight(row->rowView(), onTitle));
        ASSERT_TRUE(clickVisible(row->rowView(), onTitle));
        // A click on an editable title waits whether a second one follows.
        ASSERT_TRUE(testsupport::spinEventLoopUntil(
            [list, row, wasSelected] { return (list->selectedEntry() == row) != wasSelected; }));
        settleEvents();
    }
    // Opens the holder's row with a click and waits until its panel stands in it.
    LMHolderSettingsPanel &openRow(LMPlaceholderView *holder)
    {
        clickRow(holder);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([this, holder] { return rowShowsSettings(holder); }))
            << "the open row does not show its holder's settings";
        settleEvents();
        return holder->settingsPanel();
    }
    // Whether the holder's row stands wholly open, its settings in it.
    bool rowShowsSettings(LMPlaceholderView *holder) const
    {
        LMListEntry *row = rowOf(holder);
        return row && row->contentView() && row->contentView()->isVisible()
               && row->height() == qRound(holder->settingsHeight() + LMListEntry::settingsMargin);
    }
    // The holder's row opened and its "Placement" tab clicked; its panel, or none. A selected row
    // (a new holder's) opens by itself: it is waited for, not clicked shut.
    QWidget *openPlacement(LMPlaceholderView *holder)
    {
        if (theme->placeholderList()->selectedEntry() != rowOf(holder))
            openRow(holder);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([this, holder] { return rowShowsSettings(holder); }));
        QWidget *panel = holder->settingsView();
        auto *tabs = panel ? panel->findChild<platform::controls::TabView *>(QStringLiteral("settingsTabs")) : nullptr;
        auto *bar = tabs ? tabs->findChild<QTabBar *>() : nullptr;
        EXPECT_TRUE(bar && bar->count() == 2);
        if (!bar || bar->count() != 2)
            return nullptr;
        EXPECT_TRUE(clickVisible(bar, bar->tabRect(1).center()));
        settleEvents();
        EXPECT_EQ(tabs->indexOfSelectedItem(), 1);
        return tabs->indexOfSelectedItem() == 1 ? panel : nullptr;
    }
    // Opens the menu from the menu bar as the person does, reads the item and closes the menu.
    bool enabledInMenu(const QString &menuName, QAction *item)
    {
        const bool enabled = seenInMenu(window, menuName, item).enabled;
        settleEvents(2);
        return enabled;
    }
    bool enabledInMenu(const QString &menuName, const QString &itemName)
    {
        return enabledInMenu(menuName, window->menuBar()->findChild<QAction *>(itemName));
    }
    QAction *menuItem(const QString &itemName) const { return window->menuBar()->findChild<QAction *>(itemName); }
    QMenu *effectMenu() const { return window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu")); }
    // The Effects menu's item of the effect's display name.
    QAction *effectItem(const QString &displayName) const
    {
        for (QAction *item : effectMenu()->actions())
            if (item->text().remove(QLatin1Char('&')) == displayName)
                return item;
        return nullptr;
    }
    // What the holder shows once the renders a change started have finished.
    static QImage shownAfterChange(LMPlaceholderView *holder, const QImage &before)
    {
        EXPECT_TRUE(testsupport::spinEventLoopUntil([holder, &before] {
            return !holder->renderer().isBusy() && holder->imageLayer()->contents() != before;
        })) << "the picture on the canvas did not change";
        settleEvents(5);
        holder->waitForRender();
        QCoreApplication::processEvents();
        return holder->imageLayer()->contents();
    }
    // A file dropped on the holder as the window system delivers it to the canvas.
    void dropFile(LMPlaceholderView *holder, const QString &path)
    {
        LMCanvasView *canvas = theme->canvasView();
        EXPECT_TRUE(applicationtest::dropFile(canvas, holder->mapTo(canvas, holder->rect().center()), path));
    }

    LMDocument *document = nullptr;
    QMainWindow *window = nullptr;
    LMThemeController *theme = nullptr;
};

}  // namespace applicationtest
