// Wood Table's soft holder given a photo and, from the Effects menu, a picture frame and a blur
// after its own Blur and Shadow: the picture saved through the export drawer shows it as the
// canvas does, also across the soft edge between the photo and the frame's mat.
#include "ActiveWoodTableFixture.h"
#include "CompositionPixels.h"
#include "SaveThroughTheDrawer.h"

#include "application/scene/LMShadowView.h"
#include "library/effects/VXEffect.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace applicationtest;

namespace {

class FramedHolderOutputTest : public ActiveWoodTableFixture {
protected:
    void SetUp() override
    {
        // The drawer rests on Save to Disk: the sharing row does not open by itself.
        platform::foundation::UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        ActiveWoodTableFixture::SetUp();
    }
    void TearDown() override
    {
        ActiveWoodTableFixture::TearDown();
        platform::foundation::UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
    }
    // A camera's photo of a dark ramp crossed by light bars, so that every edge of it, the mat's
    // too, is one of strong contrast.
    QString writePhoto() const
    {
        QImage photo(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixelColor(x, y, (x * 10 / photo.width()) % 4 == 2 ? QColor(230, 220, 120) : QColor(20 + x * 90 / photo.width(), 40, 90 + y * 75 / photo.height()));
        const QString path = folder.filePath(QStringLiteral("ramp.jpg"));
        photo.save(path, "JPEG", 92);
        return path;
    }
    static void keepForALook(const QImage &canvas, const QImage &saved)
    {
        const QString pictures = QStringLiteral(QUORVANTA_SCREENSHOT_FOLDER);
        QDir().mkpath(pictures);
        canvas.save(pictures + QStringLiteral("/framed-soft-canvas.png"));
        saved.save(pictures + QStringLiteral("/framed-soft-saved.png"));
    }
};

QStringList chainNames(const LMBasicImageholderView *holder)
{
    QStringList names;
    for (const auto &effect : holder->effectsChain())
        names.append(effect->name());
    return names;
}

}  // namespace

// The photo dropped on the soft holder, Picture Frame and Blur chosen from the Effects menu, the
// holder let go by a click beside the canvas, and the picture saved through the export drawer
// 1200 pixels wide: shrunk to the canvas's size, it shows the soft holder as the canvas does, at
// the soft edge between photo and mat as inside the photo, within the JPEG's own noise.
TEST_F(FramedHolderOutputTest, TheSavedPictureShowsTheFramedSoftHolderAsTheCanvasDoes)
{
    clickOnCanvas(soft);
    ASSERT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(soft));
    QImage before = soft->imageLayer()->contents();
    dropFile(soft, writePhoto());
    before = shownAfterChange(soft, before);
    for (const QString &name : {QStringLiteral("Picture Frame"), QStringLiteral("Blur")}) {
        chooseFromMenu(window, QStringLiteral("effectMenu"), effectItem(name));
        before = shownAfterChange(soft, before);
    }
    ASSERT_EQ(chainNames(soft), (QStringList{QStringLiteral("Blur"), QStringLiteral("VXSimpleShadow"),
                                             QStringLiteral("VXPictureFrame"), QStringLiteral("Blur")}));
    EXPECT_EQ(soft->effectsChain().at(2)->settings().value(QStringLiteral("inputFrameName")).toString(),
              QStringLiteral("QVX-F#002#Passepartout"));

    auto *shadow = window->findChild<LMShadowView *>();
    ASSERT_TRUE(shadow);
    LMCanvasView *canvasView = theme->canvasView();
    ASSERT_TRUE(clickVisible(shadow, canvasView->mapTo(shadow, QPoint(-8, -8))));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->selectedHolder() == nullptr && everyPictureShown(); }));
    settleEvents();
    const QImage canvas = canvasAsShown(theme).convertToFormat(QImage::Format_RGB32);

    QDir().mkpath(folder.filePath(QStringLiteral("Exports")));
    const QString path = folder.filePath(QStringLiteral("Exports/Framed.jpg"));
    // Saved larger than the canvas shows it, as a person saves it, and looked at at the canvas's
    // size.
    ASSERT_TRUE(saveThroughTheDrawer(document, QStringLiteral("1200"), path));
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32)
                             .scaled(canvas.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(saved.size(), canvas.size());
    keepForALook(canvas, saved);

    // The soft holder where no other holder stands over it on the canvas: the others still wait
    // for their photos, which the saved picture leaves out.
    const QRect around = soft->geometry() & canvas.rect();
    const auto coveredByAnother = [this](QPoint point) {
        for (const auto &each : theme->holders()) {
            auto *other = dynamic_cast<LMPlaceholderView *>(each.get());
            if (other && other != soft && other->geometry().contains(point))
                return true;
        }
        return false;
    };
    int largest = 0;
    QPoint at;
    double squares = 0;
    long count = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            if (coveredByAnother(QPoint(x, y)))
                continue;
            const QRgb a = canvas.pixel(x, y), b = saved.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            squares += double(difference) * difference;
            ++count;
            if (difference > largest) {
                largest = difference;
                at = QPoint(x, y);
            }
        }
    const double rmse = std::sqrt(squares / double(count)) / 255;
    // Before, the export's shadow kept its pixels while the picture grew: the frame's window sat
    // tighter round the photo, and across the photo's edge to the mat the two differed by up to
    // 81 levels (0.077).
    EXPECT_LE(rmse, 0.03);
    EXPECT_LE(largest, 32) << "at (" << at.x() << ", " << at.y() << ")";
}
