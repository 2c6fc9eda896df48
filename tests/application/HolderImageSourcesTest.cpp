/*
 * Checks the ways a person gives an image holder its picture: the drop badge, the image catalogue
 * and the open panel. The badge and the catalogue's delegate are single objects shared by the
 * holders, so a test can leave them pointing at its own holder, and the fixture's teardown
 * releases both. The panel tests call the end handler directly with a result code and a path, or
 * work the real panel and its Open button, then compare the holder's image name with the one noted
 * before.
 */
#include "DamagedImages.h"
#include "HolderFixtures.h"
#include "SharedDropBadge.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMDropView.h"
#include "application/holders/LMPlaceholderView.h"

#include "platform/appkit/OpenSavePanel.h"
#include "support/VisibleClick.h"

#include <QFileInfo>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPainter>
#include <QTest>
#include <QPdfWriter>

using namespace holdertest;

namespace {

class ImageSourcesTest : public HolderTest {
protected:
    void TearDown() override
    {
        // The badge may still be a child of this test's holder, and Qt deletes children with their
        // parent, so it is dealt with before the base teardown.
        applicationtest::forgetSharedDropBadge();
        // The delegate is static and would carry over into the next test if the catalogue were
        // left open.
        if (LMBasicImageholderView *delegate = LMBasicImageholderView::imageCatalogDelegate())
            delegate->imageCatalogDidClose();
        HolderTest::TearDown();
    }
};

}  // namespace

TEST_F(ImageSourcesTest, TheDropBadgeIsShownOnceAndOnlyItsHolderHidesIt)
{
    showHolder();
    holder->setImageType(1);
    holder->showDropZone(true);
    // The repeated call must reuse the badge, which the count of direct children below proves.
    holder->showDropZone(true);
    LMDropView *badge = LMDropView::sharedDropView();
    EXPECT_EQ(badge->parentWidget(), holder.get());
    EXPECT_EQ(holder->findChildren<LMDropView *>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(badge->subTitle(), QStringLiteral("We recommend: Background"));
    EXPECT_EQ(badge->target(), holder.get());

    // This holder never took the badge, so its request to hide must leave the badge where it is.
    auto other = makeHolder();
    other->showDropZone(false);
    EXPECT_EQ(badge->parentWidget(), holder.get());
    holder->showDropZone(false);
    EXPECT_EQ(badge->parentWidget(), nullptr);
    EXPECT_FALSE(holder->showsDropZone());
}

TEST_F(ImageSourcesTest, TheCatalogueOpensOnTheCategoryTheTypeGivesAndToggles)
{
    LMCanvasView canvas;
    const struct {
        LMBasicImageholderView *view;
        int type, category;
    } cases[] = {{&canvas, 2, 1}, {&canvas, 0, 0}, {&canvas, 1, 0}, {holder.get(), 0, 1}, {holder.get(), 1, 0}, {holder.get(), 5, 1}};
    for (const auto &c : cases) {
        c.view->setUndoEnabled(false);
        c.view->setImageType(c.type);
        EXPECT_EQ(c.view->imageCatalogCategory(), c.category) << c.type;
    }
    EXPECT_TRUE(holder->showImageCatalog());
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), holder.get());
    EXPECT_TRUE(canvas.showImageCatalog());  // one delegate at a time
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), &canvas);
    // A second call from the current delegate closes the catalogue and returns false. It also
    // clears the static pointer before the local canvas goes out of scope.
    EXPECT_FALSE(canvas.showImageCatalog());
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);
}

TEST_F(ImageSourcesTest, TheOpenPanelLoadsAChosenPdfByItsPathAndACancelNothing)
{
    const QString pdf = inPackage(QStringLiteral("Flyer.pdf"));
    {
        // The inner block ends the painter first and then the writer, so the PDF is complete on
        // disk before the holder reads it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(100, 70), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 400, 300), Qt::darkBlue);
    }
    const QString before = holder->imageName();
    // Result 0 is a cancel: even with a valid path nothing may load. Result 1 below accepts the
    // same path.
    holder->openPanelDidEnd(0, pdf);
    EXPECT_EQ(holder->imageName(), before);
    holder->openPanelDidEnd(1, pdf);
    EXPECT_NE(holder->imageName(), before);
    EXPECT_EQ(holder->displayName(), QStringLiteral("Flyer"));
    EXPECT_GT(holder->imageExtent().width(), 0);

    platform::appkit::OpenSavePanel *panel = holder->showOpenDialog();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->nameFilters().join(QLatin1Char(' ')).contains(QStringLiteral("*.pdf")));
    EXPECT_TRUE(panel->nameFilters().join(QLatin1Char(' ')).contains(QStringLiteral("*.heic")));
    const QString loaded = holder->imageName();
    panel->reject();
    pump();
    EXPECT_EQ(holder->imageName(), loaded);
}

TEST_F(ImageSourcesTest, AProtectedHolderIsLetGoOnceThePanelOrTheCatalogueCloses)
{
    showHolder();
    theme.setIsProtected(true);
    holder->setIsProtected(true);
    ASSERT_FALSE(holder->isEditable());
    holder->setIsActive(true);
    // The end of the panel gives up the activation even on a cancel with no path, because the
    // holder is not editable.
    holder->openPanelDidEnd(0, QString());
    EXPECT_FALSE(holder->isActive());
    holder->setIsActive(true);
    EXPECT_TRUE(holder->showImageCatalog());
    holder->imageCatalogDidClose();
    EXPECT_FALSE(holder->isActive());

    // An editable holder stays as it was.
    theme.setIsProtected(false);
    // Only the theme's protection is lifted; the holder's own flag is still set, and that alone
    // does not make it lose its activation.
    holder->setIsActive(true);
    holder->openPanelDidEnd(0, QString());
    EXPECT_TRUE(holder->isActive());
}

// The person picks a file that holds no readable picture in the open panel and clicks Open: an alert says why, and the holder keeps its picture.
TEST_F(ImageSourcesTest, AnUnreadableFileChosenInTheOpenPanelIsReported)
{
    // Noted once, outside the loop, so that each damaged file is measured against the same
    // picture.
    const QString before = holder->imageName();
    for (const applicationtest::DamagedImage &damaged : applicationtest::damagedImages()) {
        SCOPED_TRACE(damaged.fileName);
        // The name x is only a means to get the package's folder; no such file is needed.
        const QString path = applicationtest::writeDamagedImage(QFileInfo(inPackage(QStringLiteral("x"))).absolutePath(), damaged);
        // A new recorder for each file makes the count of exactly one alert below apply to that
        // file alone.
        applicationtest::AlertRecorder recorder;
        platform::appkit::OpenSavePanel *panel = holder->showOpenDialog();
        ASSERT_NE(panel, nullptr);
        panel->selectFile(path);
        pump();
        auto *buttons = panel->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(clickVisible(open));
        pump();
        ASSERT_EQ(recorder.alerts.size(), 1U);
        EXPECT_TRUE(recorder.alerts[0].messageText.contains(QString::fromUtf8(damaged.fileName)));
        EXPECT_TRUE(recorder.alerts[0].messageText.endsWith(QStringLiteral("cannot be read.")));
        EXPECT_EQ(recorder.alerts[0].informativeText, QString::fromUtf8(damaged.reason));
        EXPECT_EQ(holder->imageName(), before);
    }
}
