#pragma once

// The document window the holder editing roads work in: the program started with its chooser,
// a package of three image holders side by side, and the steps a person takes with mouse and keys.
#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "HolderControlPoint.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"

#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMListEntry.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXListView.h"
#include "library/effects/LibraryFilters.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXRotationView.h"
#include "platform/controls/Button.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/WheelIntoSight.h"
#include "support/TestData.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

namespace applicationtest {


class HolderEditingRoadTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        DocumentControllerFixture::SetUp();
        // The program as it starts: the chooser, whose File menu opens the documents.
        controller->finishLaunching({});
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->templateWindowController()->isVisible(); }));
        settleEvents();
        package = writePackage(folder.filePath(QStringLiteral("Three.Quorvanta")),
                               QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                           {QStringLiteral("ThemeProtected"), false},
                                           {QStringLiteral("Placeholders"),
                                            QVariantList{placedHolder(0.25), placedHolder(0.5), placedHolder(0.75)}}});
    }
    void TearDown() override
    {
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // The window in front: the active document window, else the chooser the program opened with.
    QMainWindow *frontWindow() const
    {
        if (auto *active = qobject_cast<QMainWindow *>(QApplication::activeWindow()))
            return active;
        return qobject_cast<QMainWindow *>(controller->templateWindowController()->window());
    }
    // The holder selected by a click on it and turned by a drag along its ring through the
    // angles given (degrees anticlockwise from the ring's right); the holder's turn afterwards.
    double turnWithItsRing(LMThemeController &theme, LMPlaceholderView *holder, std::initializer_list<double> angles)
    {
        LMCanvasView *canvas = theme.canvasView();
        click(canvas, overHolder(holder, QPoint(-holder->width() / 3, 0)));
        EXPECT_TRUE(holder->isActive());
        VXRotationView *ring = holder->holderRotationView();
        EXPECT_TRUE(ring);
        if (!ring)
            return 0;
        const double radius = ring->radius() - 4;
        const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
        std::vector<QPoint> path;
        for (const double degrees : angles) {
            const double r = degrees / 180 * std::numbers::pi;
            path.push_back(onControl(holder, ring, centre + QPointF(radius * std::cos(r), -radius * std::sin(r))));
        }
        dragOnCanvas(canvas, path);
        return holder->rotationZ();
    }
    // The package opened as the person opens it: File › Open…, its path typed into the open
    // panel; its window shown and active.
    LMDocument *open(const QString &packagePath)
    {
        QMainWindow *from = frontWindow();
        EXPECT_TRUE(from);
        if (!from)
            return nullptr;
        const std::size_t count = controller->documents().size();
        {
            const auto answer = typeIntoNextPanel(packagePath);
            chooseFromMenu(from, QStringLiteral("menuFile"), from->menuBar()->findChild<QAction *>(QStringLiteral("actionOpen")));
            EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no open panel";
        }
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return controller->documents().size() == count + 1; }));
        return shownNewest();
    }
    // A new document of the shipped template, chosen as the person chooses it: File › New from
    // Template…, a double click on the template in the chooser.
    LMDocument *openTemplate(const QString &name)
    {
        QMainWindow *from = frontWindow();
        chooseFromMenu(from, QStringLiteral("menuFile"), from->menuBar()->findChild<QAction *>(QStringLiteral("actionNew")));
        EXPECT_TRUE(openFromChooser(*controller, name)) << "no new document of " << name.toStdString();
        return shownNewest();
    }
    LMDocument *shownNewest()
    {
        if (controller->documents().empty())
            return nullptr;
        auto *document = dynamic_cast<LMDocument *>(controller->documents().back().get());
        EXPECT_TRUE(document);
        if (!document)
            return nullptr;
        show(document);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([document] { return document->theme()->canvasView() != nullptr; }));
        settleEvents();
        return document;
    }
    static void show(LMDocument *document)
    {
        QWidget *window = document->window();
        window->resize(1100, 720);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settleEvents();
    }
    static QMainWindow *windowOf(LMDocument *document) { return qobject_cast<QMainWindow *>(document->window()); }
    // A new blank document, into which Edit › Paste puts the clipboard's holder; the holder that
    // arrived on top, or none when there is no new document or no one holder more.
    LMPlaceholderView *pastedIntoNewDocument(LMDocument *&other)
    {
        other = openTemplate(QStringLiteral("Blank - Widescreen"));
        if (!other)
            return nullptr;
        LMThemeController &theme = *other->theme();
        const std::size_t count = theme.holders().size();
        choose(other, QStringLiteral("menuEdit"), QStringLiteral("actionPaste"));
        if (theme.holders().size() != count + 1)
            return nullptr;
        return dynamic_cast<LMPlaceholderView *>(theme.holders().back().get());
    }
    // The item chosen from its menu; the window is active again afterwards, as the window
    // system makes it when a menu closes (the offscreen platform leaves the closed menu active).
    static void choose(LMDocument *document, const QString &menu, const QString &name)
    {
        chooseFromMenu(windowOf(document), menu, item(document, name));
        settleEvents();
        QApplication::setActiveWindow(document->window());
        settleEvents(3);
    }
    static QAction *item(LMDocument *document, const QString &name)
    {
        return windowOf(document)->menuBar()->findChild<QAction *>(name);
    }
    // A key as the person types it into the window.
    static void key(LMDocument *document, int keyCode, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *window = document->window();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key(keyCode), modifiers);
        settleEvents(3);
    }
    static LMPlaceholderView *placed(LMThemeController &theme, std::size_t index)
    {
        return dynamic_cast<LMPlaceholderView *>(theme.holders().at(index).get());
    }
    static std::vector<LMHolder *> order(LMThemeController &theme)
    {
        std::vector<LMHolder *> holders;
        for (const auto &holder : theme.holders())
            holders.push_back(holder.get());
        return holders;
    }
    // The holders standing on the canvas, back to front.
    static std::vector<LMHolder *> canvasOrder(LMThemeController &theme)
    {
        std::vector<std::pair<int, LMHolder *>> shown;
        for (LMPlaceholderView *holder : theme.canvasView()->findChildren<LMPlaceholderView *>(Qt::FindDirectChildrenOnly))
            shown.emplace_back(theme.canvasView()->indexAmongPlaceholders(holder), holder);
        std::sort(shown.begin(), shown.end());
        std::vector<LMHolder *> holders;
        for (const auto &[index, holder] : shown)
            holders.push_back(holder);
        return holders;
    }
    static LMListEntry *row(LMThemeController &theme, qsizetype index)
    {
        return dynamic_cast<LMListEntry *>(theme.placeholderList()->entryAtIndex(index));
    }
    // A click on the row's header, left of its buttons: the row opens.
    static void clickRow(LMListEntry *entry)
    {
        QWidget *header = entry->rowView();
        // Past the double-click interval, beside the title (a click on the title waits whether a
        // second one follows to rename).
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The list keeps in sight the row it opened last, which may leave this one scrolled out:
        // the person turns the wheel over the list until it shows.
        const QPoint besideTitle(12, header->height() / 2);
        ASSERT_TRUE(wheelIntoSight(header, besideTitle));
        ASSERT_TRUE(clickVisible(header, besideTitle));
        settleEvents();
    }
    // The point of the canvas over the holder's centre, where the canvas takes the pointer.
    static QPoint overHolder(LMPlaceholderView *holder, QPoint offset = {})
    {
        return holder->mapTo(holder->canvas(), holder->rect().center() + offset);
    }
    // A click of its own, past the double-click interval.
    static void click(QWidget *canvas, QPoint point)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ASSERT_TRUE(clickVisible(canvas, point));
        settleEvents(3);
    }
    static void dragOnCanvas(QWidget *canvas, const std::vector<QPoint> &path)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ASSERT_TRUE(dragVisibleAlong(canvas, path));
        settleEvents(3);
    }
    // A point of a control in the active holder's container, where the canvas shows it.
    static QPoint onControl(LMPlaceholderView *holder, QWidget *control, QPointF local)
    {
        return controlPointOnCanvas(holder, control, local);
    }
    // The "Edit" button amid the active holder's controls.
    static platform::controls::Button *editButton(LMPlaceholderView *holder)
    {
        auto *button = holder->containerView()->findChild<platform::controls::Button *>(QStringLiteral("contentEditingButton"));
        EXPECT_TRUE(button);
        return button;
    }
    // A new image holder from the Insert menu with a photo dropped onto it, as from the file
    // manager, its texture rendered; none when a step failed.
    LMPlaceholderView *addPhotoHolder(LMDocument *document)
    {
        LMThemeController &theme = *document->theme();
        choose(document, QStringLiteral("menuInsert"), QStringLiteral("actionAddImage"));
        auto *holder = dynamic_cast<LMPlaceholderView *>(theme.holders().back().get());
        const QString photo = cameraPhoto();
        if (!QFileInfo::exists(photo) && !QFile::copy(testsupport::testDataPath(QStringLiteral("turned6.jpg")), photo))
            return nullptr;
        if (!holder || !dropFile(theme.canvasView(), overHolder(holder), photo)
            || !testsupport::spinEventLoopUntil([holder] { return !holder->renderer().isBusy(); }))
            return nullptr;
        settleEvents();
        return holder;
    }

    // The package opened and a photo holder added to it by addPhotoHolder(); none when a step failed.
    LMPlaceholderView *openWithPhotoHolder(LMDocument *&document)
    {
        document = open(package);
        return document ? addPhotoHolder(document) : nullptr;
    }

    // Where addPhotoHolder() drops the photo from.
    QString cameraPhoto() const { return folder.filePath(QStringLiteral("camera.jpg")); }

    QString package;

private:
    // A holder without a picture, standing at x along the canvas's middle.
    static QVariantMap placedHolder(double x)
    {
        return {{QStringLiteral("image.name"), QStringLiteral("NoImage")},
                {QStringLiteral("location.x"), x},
                {QStringLiteral("location.y"), 0.5},
                {QStringLiteral("size.width"), 0.25},
                {QStringLiteral("size.height"), 0.4}};
    }
};

}  // namespace applicationtest
