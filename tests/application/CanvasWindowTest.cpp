// The canvas in its document window, driven as a person drives it: photos from a camera dropped
// on it, its effect and turn, saving and reopening, the crop-factor sheet, the hover badge and
// the backdrop, and the pixels of the screen. Also run under Xvfb, once at twice the pixels.
#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "support/VisibleClick.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/scene/LMDropView.h"
#include "application/holders/LMPlaceholderView.h"
// After the placed holder, whose class it needs complete.
#include "application/holders/LMCanvasView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMWindowController.h"

#include "library/browsers/VXImageView.h"
#include "library/controls/VXRotationView.h"
#include "library/effects/LibraryFilters.h"
#include "library/effects/VXCropFactorController.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"
#include "support/CameraPhoto.h"
#include "support/TestData.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

using namespace applicationtest;
using platform::foundation::UserDefaults;

namespace {

const QString cameraModel = QStringLiteral("Quorvanta Test Compact");

// The project's real photo, a ladybird on grass, 640 x 400.
QString realPhoto()
{
    return testsupport::testDataPath(QStringLiteral("../../library/effects/data/photo.jpg"));
}

// Per channel, the largest and the mean difference of two pictures of one size.
struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference differenceOf(const QImage &a, const QImage &b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    Difference difference;
    double sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            for (const int d : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                std::abs(qAlpha(p) - qAlpha(q))}) {
                difference.largest = std::max(difference.largest, d);
                sum += d;
            }
        }
    }
    difference.mean = sum / (4.0 * first.width() * first.height());
    return difference;
}

class CanvasWindowTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        UserDefaults::standard().removeObject(LMCanvasView::cropFactorsDefaultsKey);
        DocumentControllerFixture::SetUp();
        openClassical();
    }
    void TearDown() override
    {
        // The pointer leaves the windows for the tests after.
        QCursor::setPos(5000, 5000);
        DocumentControllerFixture::TearDown();
        UserDefaults::standard().removeObject(LMCanvasView::cropFactorsDefaultsKey);
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // "Blank - Classical" double-clicked in the chooser the program starts with.
    void openClassical()
    {
        controller->finishLaunching({});
        ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Blank - Classical")));
        showOnlyDocument();
    }
    void showOnlyDocument()
    {
        document = onlyDocument();
        ASSERT_TRUE(document);
        window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_TRUE(window);
        window->resize(1100, 720);
        if (auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter")))
            splitter->setSizes({780, 320});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return window->isVisible() && canvas() && canvas()->width() > 100; }));
        settleEvents();
    }
    LMCanvasView *canvas() const { return document ? document->theme()->canvasView() : nullptr; }

    QString cameraPhoto(const QString &name, const testsupport::CameraEntries &entries)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(testsupport::writeCameraPhoto(realPhoto(), path, entries)) << name.toStdString();
        return path;
    }

    // A file dragged from the desktop over the canvas at a point, and let go there when asked.
    bool dragFile(const QString &path, QPoint at, bool release)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas(), &move);
        if (!release)
            return move.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas(), &drop);
        return drop.isAccepted();
    }
    // The rendered texture of the canvas once no render is running or waiting any more, drawn
    // at full scale (a loaded machine first draws a slow render smaller).
    QImage finishedTexture()
    {
        LMCanvasView *shown = canvas();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([shown] {
            QCoreApplication::processEvents();
            return !shown->texture().isNull() && !shown->renderer().isBusy() && !shown->isLoadingImage()
                && shown->showsFinalPicture();
        }));
        settleEvents();
        while (shown->renderer().isBusy()) {
            shown->waitForRender();
            settleEvents(2);
        }
        return shown->texture();
    }
    // A press, a drag through the points and a release on the canvas, the left button held.
    void dragOnCanvas(const std::vector<QPoint> &path, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_TRUE(dragVisibleAlong(canvas(), path, modifiers));
        settleEvents();
    }

    LMDocument *document = nullptr;
    QMainWindow *window = nullptr;
};

}  // namespace

TEST_F(CanvasWindowTest, APhotoAnEffectAndATurnOfTheCanvasSurviveSaveCloseAndReopen)
{
    // A photo taken with the camera held upright (orientation 6) dropped on the empty canvas.
    const QString photo = cameraPhoto(QStringLiteral("upright.jpg"),
                                      {cameraModel, 7.5, 50, 6});
    ASSERT_TRUE(dragFile(photo, canvas()->rect().center(), true));
    EXPECT_EQ(canvas()->imageExtent().size(), QSizeF(400, 640));
    // Its 35 mm equivalent sets the field of view without a question.
    EXPECT_NEAR(canvas()->fov(), 2 * std::atan(43.266615305567875 / 100) * 180 / std::numbers::pi, 1e-6);
    EXPECT_FALSE(canvas()->cropFactorSheet());
    finishedTexture();

    // A click makes the canvas the window's selection; an effect from the Effects menu goes
    // onto it.
    const QPoint empty = canvas()->rect().center() + QPoint(canvas()->width() / 4, 0);
    ASSERT_TRUE(clickVisible(canvas(), empty));
    settleEvents();
    ASSERT_TRUE(canvas()->isActive());
    ASSERT_EQ(document->theme()->windowController()->selectedView(), canvas());
    auto *effects = window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    ASSERT_TRUE(effects && !effects->actions().isEmpty());
    chooseFromMenu(window, QStringLiteral("effectMenu"), effects->actions().first());
    settleEvents();
    ASSERT_EQ(canvas()->effectsChain().size(), 1u);

    // The picture turned by its ring, along the ring's band from 30 to 70 degrees.
    VXRotationView *ring = canvas()->imageRotationView();
    ASSERT_TRUE(ring && ring->isVisibleTo(ring->parentWidget()));
    const double radius = ring->radius() - 4;
    const QPointF centre = ring->frame().center();
    std::vector<QPoint> path;
    for (double degrees = 30; degrees <= 70; degrees += 5) {
        const double r = degrees / 180 * std::numbers::pi;
        path.push_back((centre + QPointF(radius * std::cos(r), -radius * std::sin(r))).toPoint());
    }
    dragOnCanvas(path);
    const double turned = canvas()->imageRotation();
    EXPECT_GT(turned, 10);
    const QImage before = finishedTexture();
    const QVariantList effectsBefore = canvas()->effectsSettings();

    // Saved by Ctrl+S into the save panel, closed through the menu, and opened again by File ›
    // Open… in the chooser that comes back, its name typed into the open panel.
    const QString saved = folder.filePath(QStringLiteral("Canvas.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, &saved] {
        return QFileInfo::exists(saved + QStringLiteral("/Description.plist")) && !document->isDocumentEdited();
    }));
    chooseFromMenu(window, QStringLiteral("menuFile"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionClose")));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }));
    document = nullptr;
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; }));
    {
        const auto answer = typeIntoNextPanel(saved);
        QMainWindow *chooser = chooserWindow();
        chooseFromMenu(chooser, QStringLiteral("menuFile"), chooser->menuBar()->findChild<QAction *>(QStringLiteral("actionOpen")));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no open panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; }));
    showOnlyDocument();
    const QImage after = finishedTexture();

    EXPECT_DOUBLE_EQ(canvas()->imageRotation(), turned);
    EXPECT_EQ(canvas()->effectsSettings(), effectsBefore);
    EXPECT_EQ(canvas()->imageExtent().size(), QSizeF(400, 640));
    EXPECT_NEAR(canvas()->fov(), 46.79, 0.01);
    // The same render: equal sizes, and pixels that differ by at most a rounding step.
    ASSERT_EQ(after.size(), before.size());
    const Difference difference = differenceOf(before, after);
    EXPECT_LE(difference.largest, 3);
    EXPECT_LE(difference.mean, 0.5);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CanvasWindowTest, APhotoWithoutTheEquivalentFocalLengthAsksForTheCropFactorOnce)
{
    const QString first = cameraPhoto(QStringLiteral("compact-6mm.jpg"), {cameraModel, 6, 0, 1});
    ASSERT_TRUE(dragFile(first, canvas()->rect().center(), true));
    settleEvents();
    // The sheet stands on the document window, named after the camera; the view stays.
    VXCropFactorController *sheet = canvas()->cropFactorSheet();
    ASSERT_TRUE(sheet);
    QWidget *sheetWindow = sheet->window();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([sheetWindow] { return sheetWindow->isVisible(); }));
    EXPECT_EQ(sheetWindow->parentWidget(), window);
    EXPECT_EQ(sheetWindow->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->outlet<QLineEdit>(QStringLiteral("cameraField"))->text(), cameraModel);
    EXPECT_DOUBLE_EQ(canvas()->fov(), 60);

    // The person types the factor of the camera and confirms.
    auto *factor = sheet->outlet<QLineEdit>(QStringLiteral("cropFactorField"));
    ASSERT_TRUE(factor);
    ASSERT_TRUE(typeIntoField(factor, QStringLiteral("5.6"), false));
    QTest::keyClick(factor, Qt::Key_Tab);
    ASSERT_TRUE(clickVisible(sheet->outlet<QPushButton>(QStringLiteral("okButton"))));
    settleEvents();
    EXPECT_FALSE(sheetWindow->isVisible());
    EXPECT_FALSE(canvas()->cropFactorSheet());
    EXPECT_NEAR(canvas()->focalLength(), 6 * 5.6, 1e-6);
    EXPECT_NEAR(UserDefaults::standard().dictionaryForKey(LMCanvasView::cropFactorsDefaultsKey).value(cameraModel).toDouble(), 5.6, 1e-9);

    // The next photo of that camera takes the remembered factor without asking.
    const QString second = cameraPhoto(QStringLiteral("compact-12mm.jpg"), {cameraModel, 12, 0, 1});
    ASSERT_TRUE(dragFile(second, canvas()->rect().center(), true));
    settleEvents();
    EXPECT_FALSE(canvas()->cropFactorSheet());
    EXPECT_NEAR(canvas()->focalLength(), 12 * 5.6, 1e-6);

    // Another camera asks; cancelling keeps the view and stores nothing for it.
    const QString other = cameraPhoto(QStringLiteral("other.jpg"), {QStringLiteral("Quorvanta Test Other"), 20, 0, 1});
    ASSERT_TRUE(dragFile(other, canvas()->rect().center(), true));
    settleEvents();
    ASSERT_TRUE(canvas()->cropFactorSheet());
    ASSERT_TRUE(clickVisible(canvas()->cropFactorSheet()->outlet<QPushButton>(QStringLiteral("cancelButton"))));
    settleEvents();
    EXPECT_FALSE(canvas()->cropFactorSheet());
    EXPECT_NEAR(canvas()->focalLength(), 12 * 5.6, 1e-6);
    EXPECT_FALSE(UserDefaults::standard().dictionaryForKey(LMCanvasView::cropFactorsDefaultsKey).contains(QStringLiteral("Quorvanta Test Other")));
}

// Whatever is typed into the crop-factor sheet, the factor stays one a camera has, and the view
// it gives stays within the narrowest and widest the canvas shows: the perspective layers and
// the canvas's picture follow a finite projection.
TEST_F(CanvasWindowTest, NumbersTypedIntoTheCropFactorSheetKeepACameraTheCanvasShows)
{
    struct Typed {
        const char *text;
        double factor;  // held by the sheet and shown in its field afterwards
    };
    struct Case {
        const char *camera;
        double focalLength;  // the photo's real focal length, millimetres
        std::vector<Typed> typed;
        double fov;  // once the sheet is confirmed
    };
    const double largest = VXCropFactorController::largestFactor;
    const double smallest = VXCropFactorController::smallestFactor;
    const Case cases[] = {
        {"Quorvanta Test Wide", 6,
         {{"99999999", largest}, {"0", largest}, {"-99999999", largest}, {"abc", largest}, {"0.000001", smallest},
          {"1e308", largest}, {"-1e308", largest}, {"0.00000001", smallest}},
         LMCanvasModel::widestFov},
        {"Quorvanta Test Tele", 2000, {{"99999999", largest}}, LMCanvasModel::narrowestFov},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.camera);
        const QString photo = cameraPhoto(QString::fromLatin1(c.camera) + QStringLiteral(".jpg"),
                                          {QString::fromLatin1(c.camera), c.focalLength, 0, 1});
        ASSERT_TRUE(dragFile(photo, canvas()->rect().center(), true));
        settleEvents();
        VXCropFactorController *sheet = canvas()->cropFactorSheet();
        ASSERT_TRUE(sheet);
        QWidget *sheetWindow = sheet->window();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([sheetWindow] { return sheetWindow->isVisible(); }));
        auto *field = sheet->outlet<QLineEdit>(QStringLiteral("cropFactorField"));
        ASSERT_TRUE(field);
        for (const Typed &t : c.typed) {
            SCOPED_TRACE(t.text);
            ASSERT_TRUE(typeIntoField(field, QString::fromLatin1(t.text), false));
            QTest::keyClick(field, Qt::Key_Tab);
            settleEvents();
            EXPECT_DOUBLE_EQ(sheet->cropFactor(), t.factor);
            EXPECT_DOUBLE_EQ(QLocale().toDouble(field->text()), t.factor) << field->text().toStdString();
        }
        ASSERT_TRUE(clickVisible(sheet->outlet<QPushButton>(QStringLiteral("okButton"))));
        settleEvents();
        ASSERT_FALSE(canvas()->cropFactorSheet());
        EXPECT_NEAR(canvas()->fov(), c.fov, 1e-9);
        // The perspective layers read their view back in single precision.
        EXPECT_NEAR(canvas()->layer3D()->fov(), c.fov, 1e-3);
        EXPECT_NEAR(canvas()->layer3DControls()->fov(), c.fov, 1e-3);
        EXPECT_TRUE(std::isfinite(canvas()->depthFactor()) && canvas()->depthFactor() > 0);
        EXPECT_TRUE(std::isfinite(canvas()->focalLength()) && canvas()->focalLength() > 0);
        // The canvas still draws its photo, as large as before.
        const QImage drawn = finishedTexture();
        EXPECT_FALSE(drawn.isNull());
        EXPECT_EQ(canvas()->imageExtent().size(), QSizeF(640, 400));
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CanvasWindowTest, ThePointerAndADraggedFileShowTheDropBadgeAndThePhotoDimsTheBackdrop)
{
    // An image holder from the tool bar still shows the template's empty picture.
    LMThemeController *theme = document->theme();
    auto *addImage = window->findChild<QWidget *>(QStringLiteral("addImageButton"));
    ASSERT_TRUE(addImage);
    // The template keeps its tool bar open: the add button is there once the bar has opened.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([addImage] { return bool(isClickable(addImage)); })) << isClickable(addImage);
    ASSERT_TRUE(clickVisible(addImage));
    settleEvents();
    ASSERT_EQ(theme->holders().size(), 1u);
    auto *holder = dynamic_cast<LMPlaceholderView *>(theme->holders().back().get());
    ASSERT_TRUE(holder);
    // The new holder is the active one; a click on the backdrop beside the canvas lets it go.
    const QPoint beside = canvas()->rect().topLeft() + QPoint(30, 30);
    auto *shadow = window->findChild<QWidget *>(QStringLiteral("shadowView"));
    ASSERT_TRUE(shadow);
    ASSERT_TRUE(clickVisible(shadow, canvas()->mapTo(shadow, QPoint(-8, -8))));
    settleEvents();
    ASSERT_FALSE(holder->isActive());
    ASSERT_FALSE(canvas()->isActive());

    // The pointer over the holder shows its badge; over the empty canvas the canvas's own.
    const QPoint overHolder = holder->mapTo(canvas(), holder->rect().center());
    QTest::mouseMove(window, canvas()->mapTo(window, overHolder));
    settleEvents();
    EXPECT_TRUE(holder->showsDropZone());
    EXPECT_EQ(canvas()->hoverTarget(), holder);
    QTest::mouseMove(window, canvas()->mapTo(window, beside));
    settleEvents();
    EXPECT_FALSE(holder->showsDropZone());
    EXPECT_TRUE(canvas()->showsDropZone());
    // Out of the canvas, no badge.
    QTest::mouseMove(window, canvas()->mapTo(window, QPoint(-10, -10)));
    settleEvents();
    EXPECT_FALSE(canvas()->showsDropZone());
    EXPECT_FALSE(canvas()->hoverTarget());

    // A file dragged over the empty area: the canvas shows the badge, until the photo lands.
    const QString photo = cameraPhoto(QStringLiteral("backdrop.jpg"), {cameraModel, 7.5, 50, 1});
    ASSERT_TRUE(dragFile(photo, beside, false));
    EXPECT_TRUE(canvas()->showsDropZone());
    ASSERT_TRUE(dragFile(photo, beside, true));
    EXPECT_FALSE(canvas()->showsDropZone());
    finishedTexture();

    // The photo, dimmed and blurred, fills the area behind the canvas.
    auto *backdrop = window->findChild<VXImageView *>(QStringLiteral("backgroundView"));
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(canvas()->backgroundView(), backdrop);
    EXPECT_EQ(backdrop->image().size(), QSize(640 - 44, 400 - 44));
    settleEvents();
    const QImage shown = window->grab().toImage();
    const QPoint corner = backdrop->mapTo(window, QPoint(4, 4)) * shown.devicePixelRatio();
    const QColor seen = shown.pixelColor(corner);
    const QColor plain = window->palette().color(QPalette::Window);
    EXPECT_NE(seen.rgb(), plain.rgb());
    // Dimmed: darker than the photo's own average.
    EXPECT_LT(seen.lightness(), 140);
    // The photo now on the canvas is the person's: hovering it shows no badge.
    QTest::mouseMove(window, canvas()->mapTo(window, beside));
    settleEvents();
    EXPECT_FALSE(canvas()->showsDropZone());
}

TEST_F(CanvasWindowTest, TheCanvasRendersAtThePixelsOfItsScreen)
{
    const QString photo = cameraPhoto(QStringLiteral("pixels.jpg"), {cameraModel, 7.5, 50, 1});
    ASSERT_TRUE(dragFile(photo, canvas()->rect().center(), true));
    const QImage texture = finishedTexture();
    const double scale = window->devicePixelRatioF();
    // Run with QT_SCALE_FACTOR=2, the screen has twice the pixels.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) {
        EXPECT_DOUBLE_EQ(scale, 2.0);
    }
    EXPECT_DOUBLE_EQ(canvas()->screenScale(), scale);
    EXPECT_NEAR(texture.width(), canvas()->width() * scale, 1.0);
    EXPECT_NEAR(texture.height(), canvas()->height() * scale, 1.0);
}

TEST_F(CanvasWindowTest, MovedToAScreenOfOtherPixelsTheCanvasRendersAtThem)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        GTEST_SKIP() << "Two screens of different pixels are set up by the test canvas_two_screens.";
    window->move(screens[0]->geometry().topLeft() + QPoint(20, 20));
    settleEvents();
    const QString photo = cameraPhoto(QStringLiteral("screens.jpg"), {cameraModel, 7.5, 50, 1});
    ASSERT_TRUE(dragFile(photo, canvas()->rect().center(), true));
    const QSize plain = finishedTexture().size();
    EXPECT_DOUBLE_EQ(canvas()->screenScale(), screens[0]->devicePixelRatio());

    // The window taken to the other screen: the canvas renders again at that screen's pixels.
    const QSize canvasSize = canvas()->size();
    window->move(screens[1]->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return canvas()->screenScale() == screens[1]->devicePixelRatio(); }));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return finishedTexture().size() != plain; }));
    const double scale = screens[1]->devicePixelRatio();
    EXPECT_EQ(canvas()->size(), canvasSize);
    EXPECT_NEAR(canvas()->texture().width(), canvasSize.width() * scale, 1.0);
    EXPECT_NEAR(canvas()->texture().height(), canvasSize.height() * scale, 1.0);
}
