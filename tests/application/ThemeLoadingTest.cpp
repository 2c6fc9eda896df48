#include "EveryPhotoShown.h"
#include "TemplateWindowFixture.h"

#include "application/windows/LMLoadingView.h"

#include "library/foundation/VXBundleManager.h"
#include "platform/controls/ProgressIndicator.h"
#include "platform/foundation/Bundle.h"

#include <QPointer>

using namespace applicationtest;

namespace {

class ThemeLoadingTest : public TemplateWindowFixture {};

// How far two pictures of one size differ on average per channel, left out a band around the
// middle, where the spinner's panel lies.
double meanDifferenceAroundTheMiddle(const QImage &a, const QImage &b)
{
    const QRect middle(a.width() / 2 - 60, a.height() / 2 - 60, 120, 120);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4) {
            if (middle.contains(x, y))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    return count ? sum / count : 255;
}

}  // namespace

// Wood Table double-clicked in the chooser: its window shows the package's preview over the
// canvas with a spinner turning in the middle before the holders' pictures are there, and the
// canvas itself once they all are.
TEST_F(ThemeLoadingTest, WoodTableShowsItsPreviewWithASpinnerUntilTheHoldersArrive)
{
    controller->finishLaunching({});
    LMDocument *document = openFromChooser(*controller, QStringLiteral("Wood Table"));
    ASSERT_TRUE(document);
    LMThemeController *theme = document->theme();
    auto *window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window && theme->canvasView());

    QPointer<LMLoadingView> loading = theme->loadingView();
    ASSERT_TRUE(loading) << "nothing stands for the canvas while its pictures are on their way";
    EXPECT_FALSE(theme->holdersShowTheirPictures());
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return !loading || (window->isVisible() && loading->isVisible()); }));
    ASSERT_TRUE(loading) << "the preview went before it was seen";
    EXPECT_EQ(loading->geometry(), theme->canvasView()->geometry());
    EXPECT_TRUE(loading->spinner()->isAnimating());
    EXPECT_TRUE(loading->spinner()->isVisible());
    const QRect panel(loading->spinnerPanel()->mapTo(loading, QPoint()), loading->spinnerPanel()->size());
    EXPECT_LE(std::abs(panel.center().x() - loading->width() / 2), 1);
    EXPECT_LE(std::abs(panel.center().y() - loading->height() / 2), 1);
    // What the window shows over the canvas is the package's preview.
    const platform::foundation::Bundle package(shippedTemplate(QStringLiteral("Wood Table")));
    const QImage preview = VXBundleManager::previewForBundle(&package);
    ASSERT_FALSE(preview.isNull());
    const QRect canvasArea(theme->canvasView()->mapTo(window, QPoint()), theme->canvasView()->size());
    const QImage shown = window->grab(canvasArea).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = preview.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(meanDifferenceAroundTheMiddle(shown, expected), 12);

    // Gone once every picture is there, never before.
    bool goneEarly = false;
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
        if (!loading || !loading->isVisible())
            goneEarly = goneEarly || !everyPhotoShown(*document);
        return !loading;
    })) << "the preview stayed";
    EXPECT_FALSE(goneEarly);
    EXPECT_TRUE(everyPhotoShown(*document));
    EXPECT_EQ(theme->loadingView(), nullptr);
}
