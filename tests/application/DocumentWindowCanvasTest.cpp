/*
 * Opens a template package as documents and checks how its holders behave on the canvas of a real
 * window. The fixture registers the real holder view with the factory first, then writes a package
 * with two image holders for the tests to open. The first test compares a document that has a
 * window with one that has none: widget nesting, stacking order, selection and the saved
 * description. The second follows lifetimes, showing that the theme's list keeps a holder alive
 * while the canvas only displays it.
 */
#include "ApplicationFixtures.h"

#include "application/scene/LMAspectRatioView.h"
#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMShadowView.h"
#include "application/windows/LMThemeController.h"
#include "application/windows/LMWindowController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

using namespace applicationtest;

namespace {

// A template with a 3:2 canvas and two image holders, opened with the real placed holders.
class DocumentWindowCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        LMPlaceholderView::registerWithFactory();
        const QVariantList holders{imageHolder(QStringLiteral("Back.jpg")), imageHolder(QStringLiteral("Front.jpg"))};
        package = writePackage(folder.filePath(QStringLiteral("Two.Quorvanta")),
                               QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                           {QStringLiteral("Placeholders"), holders}});
    }
    // The factory is reached through static calls, so a maker left in it would carry over into
    // tests run later in the same process.
    void TearDown() override { LMPlaceholderFactory::setImageHolderMaker({}); }

    std::shared_ptr<LMDocument> openTemplate()
    {
        platform::appkit::DocumentError error;
        std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(package, &error);
        EXPECT_TRUE(document);
        return document;
    }

    // The resources gathered while saving go into a local map and are dropped; the tests compare
    // the description alone.
    static QVariantMap description(LMThemeController &theme)
    {
        QVariantMap resources;
        return theme.saveDescriptionWithResources(resources, true);
    }

    // The directory and the package in it are removed with the fixture, so a document must not
    // need the package after its test ends.
    QTemporaryDir folder;
    QString package;
};

}  // namespace

TEST_F(DocumentWindowCanvasTest, TheWindowShowsTheCanvasWithItsHoldersAndSavesTheSameDescription)
{
    std::shared_ptr<LMDocument> shown = openTemplate();
    // Opened from the same package but never given a window, this one supplies the description to
    // compare against.
    std::shared_ptr<LMDocument> unshown = openTemplate();
    ASSERT_TRUE(shown && unshown);
    shown->makeWindows();
    QWidget *window = shown->window();
    ASSERT_TRUE(window);
    window->resize(1000, 700);
    window->show();

    auto *shadow = window->findChild<LMShadowView *>();
    auto *aspect = window->findChild<LMAspectRatioView *>();
    auto *canvas = window->findChild<LMCanvasView *>();
    ASSERT_TRUE(shadow && aspect && canvas);
    EXPECT_EQ(canvas, shown->theme()->canvasView());
    EXPECT_EQ(canvas->parentWidget(), aspect);
    EXPECT_EQ(aspect->parentWidget(), shadow);
    EXPECT_DOUBLE_EQ(aspect->aspectRatio(), 1.5);
    // Widgets have whole-pixel sizes, so the ratio can only come close to 1.5: a height of 401
    // would need a width of 601.5.
    EXPECT_NEAR(double(aspect->width()) / aspect->height(), 1.5, 0.02);

    // Both holders of the list stand on the canvas, back to front, and are the list's own.
    const QList<LMPlaceholderView *> placed = canvas->findChildren<LMPlaceholderView *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(placed.size(), 2);
    ASSERT_EQ(shown->theme()->holders().size(), 2U);
    for (const auto &holder : shown->theme()->holders()) {
        auto *view = dynamic_cast<LMPlaceholderView *>(holder.get());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->parentWidget(), canvas);
    }
    // The first holder in the list must lie behind the second, so the list order is also the
    // stacking order.
    EXPECT_LT(canvas->indexAmongPlaceholders(dynamic_cast<LMPlaceholderView *>(shown->theme()->holders()[0].get())),
              canvas->indexAmongPlaceholders(dynamic_cast<LMPlaceholderView *>(shown->theme()->holders()[1].get())));

    // The window controller selects a holder of the canvas.
    LMWindowController *controller = shown->theme()->windowController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->canvas(), canvas);
    controller->setSelectedView(placed.last());
    EXPECT_EQ(controller->selectedView(), placed.last());
    EXPECT_EQ(canvas->selectedPlaceholder(), placed.last());
    // The selection is cleared again before the descriptions are taken.
    controller->setSelectedView(nullptr);

    // Showing the theme changes nothing of what it saves but the canvas, now written by the
    // canvas shown, which keeps every value the template gave it.
    QVariantMap shownDescription = description(*shown->theme());
    QVariantMap unshownDescription = description(*unshown->theme());
    // Taking the canvas settings out of both maps lets them be compared by their own rule, and the
    // remaining entries as a whole.
    const QVariantMap shownCanvas = shownDescription.take(QStringLiteral("CanvasSetting")).toMap();
    const QVariantMap readCanvas = unshownDescription.take(QStringLiteral("CanvasSetting")).toMap();
    // Only the keys the unshown document wrote are looked up, so the shown canvas may add keys of
    // its own without failing here.
    for (auto entry = readCanvas.constBegin(); entry != readCanvas.constEnd(); ++entry)
        EXPECT_EQ(shownCanvas.value(entry.key()), entry.value()) << entry.key().toStdString();
    // This entry is removed from both sides, so the two documents may differ in it.
    shownDescription.remove(QStringLiteral("MaxImageNumber"));
    unshownDescription.remove(QStringLiteral("MaxImageNumber"));
    EXPECT_EQ(shownDescription, unshownDescription);
}

TEST_F(DocumentWindowCanvasTest, HoldersOutliveTheCanvasAndLeaveItWhenRemoved)
{
    std::shared_ptr<LMDocument> document = openTemplate();
    ASSERT_TRUE(document);
    document->makeWindows();
    LMThemeController &theme = *document->theme();
    // A guarded pointer turns null when the widget is destroyed, which is how the end of the
    // canvas is observed below.
    QPointer<LMCanvasView> canvas = theme.canvasView();
    ASSERT_TRUE(canvas);

    // A removed holder leaves the canvas with its row.
    auto *front = dynamic_cast<LMPlaceholderView *>(theme.holders()[1].get());
    // The raw pointer would dangle after the deletion; this one can still be asked.
    QPointer<LMPlaceholderView> gone = front;
    theme.placeholderShouldDelete(front);
    // Its row goes once the event loop deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_EQ(canvas->findChildren<LMPlaceholderView *>(Qt::FindDirectChildrenOnly).size(), 1);

    // The list, not the canvas, owns the holders: closing the canvas lets the holder go.
    std::shared_ptr<LMHolder> kept = theme.holders()[0];
    // A widget deletes its children when it is destroyed. The holder must therefore have been
    // taken off the canvas before that, or it would be deleted a second time through its shared
    // pointer.
    delete document->window();
    EXPECT_FALSE(canvas);
    auto *view = dynamic_cast<LMPlaceholderView *>(kept.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_EQ(theme.holders().size(), 1U);
}
