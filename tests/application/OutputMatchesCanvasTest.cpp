#include "ChooserDoubleClick.h"
#include "CompositionPixels.h"
#include "DocumentControllerFixture.h"
#include "EveryPhotoShown.h"
#include "InkLines.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"
#include "ResidentMemory.h"
#include "SaveThroughTheDrawer.h"
#include "TextLinesOnCanvas.h"

#include "application/windows/LMDocument.h"
#include "application/export/LMExportController.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/controls/VXButton.h"
#include "library/panels/VXTextPanel.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/appkit/View.h"
#include "platform/controls/TextView.h"
#include "platform/appkit/PrintProgressWindow.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"
#include "support/VisibleClick.h"

#include <functional>
#include <optional>
#include <vector>

#include <QImageReader>
#include <QMainWindow>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

using namespace applicationtest;
using platform::foundation::UserDefaults;

namespace {

// The holders' photos: plain colours the comparison tells apart from the canvas's own picture.
const QColor green(0, 200, 0), red(230, 0, 0), blue(0, 0, 230);

class OutputMatchesCanvasTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        // The drawer rests on Save to Disk: the sharing row does not open by itself.
        UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        DocumentControllerFixture::SetUp();
    }
    void TearDown() override
    {
        DocumentControllerFixture::TearDown();
        UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }

    // A 3:2 document of three holders, back to front: a green one nearer to the eye than the
    // others, a red one turned in 3D (Turn 15 / 335) and a flat blue one above it in the list,
    // which the turned one passes through: its left part stands in front of the blue one's
    // plane, its right part behind it. The flat one has the effects given.
    QString writeOverlappingHolders(const QVariantList &flatEffects)
    {
        const QString package = folder.filePath(QStringLiteral("Overlap.Quorvanta"));
        QDir().mkpath(package);
        const auto photo = [&](const QString &name, const QColor &colour) {
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(colour);
            picture.save(package + QLatin1Char('/') + name);
            return name;
        };
        const auto holder = [](const QString &name, double x, double y, double width, double height) {
            return QVariantMap{{QStringLiteral("image.name"), name}, {QStringLiteral("location.x"), x},
                               {QStringLiteral("location.y"), y}, {QStringLiteral("size.width"), width},
                               {QStringLiteral("size.height"), height}};
        };
        QVariantMap nearer = holder(photo(QStringLiteral("green.png"), green), 0.75, 0.3, 0.2, 0.2);
        nearer.insert(QStringLiteral("location.z"), 0.15);
        QVariantMap turned = holder(photo(QStringLiteral("red.png"), red), 0.4, 0.5, 0.5, 0.5);
        turned.insert(QStringLiteral("rotation.x"), 15.0);
        turned.insert(QStringLiteral("rotation.y"), 335.0);
        QVariantMap flat = holder(photo(QStringLiteral("blue.png"), blue), 0.6, 0.5, 0.4, 0.4);
        flat.insert(QStringLiteral("effects"), flatEffects);
        // A background of its own: an empty one is shown only on the canvas, and the outputs
        // would be white around the holders.
        const QVariantMap canvas{{QStringLiteral("aspectRatio"), 1.5},
                                 {QStringLiteral("image.name"), photo(QStringLiteral("grey.png"), QColor(110, 110, 120))}};
        writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), canvas},
                                          {QStringLiteral("ThemeProtected"), false},
                                          {QStringLiteral("Placeholders"), QVariantList{nearer, turned, flat}}});
        return package;
    }

    LMDocument *openOverlappingHolders(const QVariantList &flatEffects = {})
    {
        return openWritten(writeOverlappingHolders(flatEffects));
    }
    // The package opened as a file manager opens it, in a window of a laptop's size, every photo
    // shown at its final quality.
    LMDocument *openWritten(const QString &package)
    {
        platform::appkit::DocumentError error;
        if (!controller->openDocumentWithContentsOfLocation(package, true, &error))
            return nullptr;
        LMDocument *document = onlyDocument();
        auto *window = document ? qobject_cast<QMainWindow *>(document->window()) : nullptr;
        if (!window)
            return nullptr;
        window->resize(1100, 720);
        window->activateWindow();
        if (!testsupport::spinEventLoopUntil([document] { return everyPhotoShown(*document); }))
            return nullptr;
        settleEvents();
        return document;
    }
    // A 3:2 document of one unturned holder in the middle of a plain canvas, showing a photo of
    // a colour ramp crossed by dark bars, with the effects given, opened as openWritten() opens it.
    LMDocument *openOneHolder(const QVariantList &effects)
    {
        const QString package = folder.filePath(QStringLiteral("One.Quorvanta"));
        QDir().mkpath(package);
        QImage photo(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixelColor(x, y, (x / 30) % 3 == 1 ? QColor(30, 30, 60) : QColor(40 + x * 2 / 3, 120, 240 - y));
        photo.save(package + QStringLiteral("/ramp.png"));
        QImage ground(300, 200, QImage::Format_RGB32);
        ground.fill(QColor(150, 140, 120));
        ground.save(package + QStringLiteral("/ground.png"));
        const QVariantMap holder{{QStringLiteral("image.name"), QStringLiteral("ramp.png")},
                                 {QStringLiteral("location.x"), 0.5}, {QStringLiteral("location.y"), 0.5},
                                 {QStringLiteral("size.width"), 0.4}, {QStringLiteral("size.height"), 0.4},
                                 {QStringLiteral("effects"), effects}};
        const QVariantMap canvas{{QStringLiteral("aspectRatio"), 1.5}, {QStringLiteral("image.name"), QStringLiteral("ground.png")}};
        writePackage(package, QVariantMap{{QStringLiteral("CanvasSetting"), canvas},
                                          {QStringLiteral("ThemeProtected"), false},
                                          {QStringLiteral("Placeholders"), QVariantList{holder}}});
        LMDocument *document = openWritten(package);
        LMCanvasView *shown = document ? document->theme()->canvasView() : nullptr;
        // The background too at its final quality, not the quick picture it shows first.
        if (!shown || !testsupport::spinEventLoopUntil([shown] { return shown->showsFinalPicture() && !shown->renderer().isBusy(); }))
            return nullptr;
        settleEvents();
        return document;
    }
    // Both pictures beside the screenshots, for a person to compare.
    static void keepForALook(const QImage &canvas, const QImage &made, const QString &name)
    {
        const QString pictures = QStringLiteral(QUORVANTA_SCREENSHOT_FOLDER);
        QDir().mkpath(pictures);
        canvas.save(pictures + QStringLiteral("/composition-canvas.png"));
        made.save(pictures + QStringLiteral("/composition-%1.png").arg(name));
    }

    // The picture saved through the export drawer as a person saves it, 1200 pixels wide; read
    // back from the file.
    QImage savedThroughTheDrawer(LMDocument *document, const QString &name)
    {
        QDir().mkpath(folder.filePath(QStringLiteral("Exports")));
        const QString saved = folder.filePath(QStringLiteral("Exports/") + name);
        if (!saveThroughTheDrawer(document, QStringLiteral("1200"), saved))
            return {};
        EXPECT_EQ(QImageReader(saved).size(), QSize(1200, 800));
        return QImage(saved);
    }
    // Blank Classical from the chooser, a text from the tool bar, the alignment chosen on its
    // panel, the text typed into the panel and Escape: the document and its text holder, once the
    // holder shows its picture, in `textDocument` and `textHolder`.
    void typeANewText(const QString &text, int alignment)
    {
        controller->finishLaunching({});
        textDocument = openFromChooser(*controller, QStringLiteral("Blank - Classical"));
        ASSERT_TRUE(textDocument);
        auto *window = qobject_cast<QMainWindow *>(textDocument->window());
        ASSERT_TRUE(window);
        window->resize(1100, 720);
        LMThemeController *theme = textDocument->theme();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([theme] { return theme->canvasView() != nullptr; }));
        settleEvents();

        auto *addText = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
        ASSERT_TRUE(addText);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([addText] { return bool(isClickable(addText)); })) << isClickable(addText);
        ASSERT_TRUE(clickVisible(addText));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([theme] { return theme->holders().size() == 1; }));
        textHolder = dynamic_cast<LMTextholderView *>(theme->holders().back().get());
        ASSERT_TRUE(textHolder);
        VXTextPanel &panel = VXTextPanel::sharedTextPanel();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this, &panel] { return textHolder->isActive() && panel.isVisible(); }));
        settleEvents();

        if (alignment != VXTextPanelDelegate::leftAlignment) {
            // The shared panel stays open as the person last left it.
            if (!panel.showsFontList()) {
                ASSERT_TRUE(clickVisible(panel.openButton()));
            }
            VXButton *aligned = panel.alignmentButton(alignment);
            ASSERT_TRUE(aligned);
            auto *alignments = qobject_cast<platform::appkit::View *>(aligned->parentWidget());
            ASSERT_TRUE(testsupport::spinEventLoopUntil([aligned, alignments] {
                return isClickable(aligned) && (!alignments || alignments->alphaValue() == 1.0);
            })) << isClickable(aligned);
            ASSERT_TRUE(clickVisible(aligned));
            ASSERT_EQ(textHolder->textPanelAlignment(), alignment);
        }
        platform::controls::TextView *field = panel.inputField();
        ASSERT_TRUE(typeIntoField(field, text, false));
        ASSERT_EQ(textHolder->textPanelString(), text);
        // Escape folds an open font list away first, then closes the panel.
        for (int presses = 0; presses < 2 && panel.isVisible(); ++presses)
            QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return !panel.isVisible(); }));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] {
            return !textHolder->renderer().isBusy() && !textHolder->imageLayer()->contents().isNull();
        }));
        settleEvents(3);
    }
    LMDocument *textDocument = nullptr;
    LMTextholderView *textHolder = nullptr;
};

}  // namespace

// The document opened as a file manager opens it, the canvas looked at, and the picture saved
// through the export drawer (Ctrl+E, a width typed, Save..., a name typed into the save panel):
// the JPEG shows the holders as the canvas does, the turned one wholly behind the flat one above
// it in the list and the nearer one over both.
TEST_F(OutputMatchesCanvasTest, TheSavedPictureShowsTheHoldersAsTheCanvasDoes)
{
    LMDocument *document = openOverlappingHolders();
    ASSERT_TRUE(document);
    const QImage canvas = canvasAsShown(document->theme());

    const QImage exported = savedThroughTheDrawer(document, QStringLiteral("Composition.jpg"));
    ASSERT_FALSE(exported.isNull());

    keepForALook(canvas, exported, QStringLiteral("saved"));
    EXPECT_TRUE(showsTheSameHolders(canvas, exported, {green, red, blue}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

// A panorama wider than the device's largest texture, dragged from a file manager onto the flat
// holder, is shown there as any other photo, on the canvas and in the saved picture. The holder
// inverts its photo twice, so that the device reads the photo whatever else could.
TEST_F(OutputMatchesCanvasTest, APanoramaWiderThanAnyTextureIsShownOnTheCanvasAndInTheSavedPicture)
{
    const QVariantMap invert{{QStringLiteral("name"), QStringLiteral("Invert")}};
    LMDocument *document = openOverlappingHolders({invert, invert});
    ASSERT_TRUE(document);
    LMThemeController *theme = document->theme();
    auto *flat = dynamic_cast<LMPlaceholderView *>(theme->holders().at(2).get());
    ASSERT_TRUE(flat);
    const QColor orange(240, 140, 0);
    QImage panorama(20000, 200, QImage::Format_RGB32);
    panorama.fill(orange);
    const QString path = folder.filePath(QStringLiteral("Panorama.png"));
    ASSERT_TRUE(panorama.save(path));
    // On its right half, clear of the turned holder.
    LMCanvasView *canvasView = theme->canvasView();
    const QPoint onFlat = flat->mapTo(canvasView, flat->rect().center() + QPoint(flat->width() / 4, 0));
    const QImage before = flat->imageLayer()->contents();
    ASSERT_TRUE(dropFile(canvasView, onFlat, path));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return flat->imageLayer()->contents() != before && everyPhotoShown(*document); }));
    settleEvents();
    const QImage canvas = canvasAsShown(theme);
    EXPECT_EQ(shownColour(canvas.pixel(onFlat), {orange}), 0) << "the canvas shows " << std::hex << canvas.pixel(onFlat);

    const QImage exported = savedThroughTheDrawer(document, QStringLiteral("Panorama.jpg"));
    ASSERT_FALSE(exported.isNull());
    keepForALook(canvas, exported, QStringLiteral("panorama"));
    EXPECT_TRUE(showsTheSameHolders(canvas, exported, {green, red, orange}));
}

// Ctrl+P shows the print panel; the person prints into a PDF file. Once Print is pressed a
// progress window stands while the picture is finished and printed, and the PDF's page shows the
// holders as the canvas does.
TEST_F(OutputMatchesCanvasTest, CtrlPPrintsUnderAProgressWindowWhatTheCanvasShows)
{
    LMDocument *document = openOverlappingHolders();
    ASSERT_TRUE(document);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    const QImage canvas = canvasAsShown(document->theme());

    QDir().mkpath(folder.filePath(QStringLiteral("Printed")));
    const QString pdf = folder.filePath(QStringLiteral("Printed/Composition.pdf"));
    NextModalDialog<platform::appkit::PrintProgressWindow> progress([](platform::appkit::PrintProgressWindow *) {});
    bool progressBeforePanel = true;
    NextModalDialog<QPrintDialog> panel([&](QPrintDialog *dialog) {
        progressBeforePanel = progress.shown();
        EXPECT_TRUE(printIntoPdfFile(dialog, pdf));
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(panel.shown());
    EXPECT_FALSE(progressBeforePanel);
    EXPECT_TRUE(progress.shown());

    QPdfDocument printed;
    ASSERT_EQ(printed.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 1);
    const QSizeF page = printed.pagePointSize(0);
    EXPECT_GT(page.width(), page.height());
    const QImage picture = printedPicture(printed.render(0, (page * 2).toSize()));
    keepForALook(canvas, picture, QStringLiteral("printed"));
    EXPECT_TRUE(showsTheSameHolders(canvas, picture, {green, red, blue}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(presenter.errors.empty());
}

// A person who turns the paper to portrait in the print panel for the landscape canvas gets the
// picture turned a quarter, its long side along the page's height from edge to edge, not a
// smaller picture lying across the page.
TEST_F(OutputMatchesCanvasTest, OnPaperTurnedTheOtherWayThePrintedPictureTurnsAndFillsThePage)
{
    LMDocument *document = openOverlappingHolders();
    ASSERT_TRUE(document);
    auto *window = qobject_cast<QMainWindow *>(document->window());
    const QImage canvas = canvasAsShown(document->theme());

    const QString pdf = folder.filePath(QStringLiteral("Portrait.pdf"));
    NextModalDialog<platform::appkit::PrintProgressWindow> progress([](platform::appkit::PrintProgressWindow *) {});
    NextModalDialog<QPrintDialog> panel([&](QPrintDialog *dialog) {
        EXPECT_TRUE(printIntoPdfFile(dialog, pdf, QStringLiteral("portrait")));
    });
    QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(panel.shown());

    QPdfDocument printed;
    ASSERT_EQ(printed.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 1);
    const QSizeF page = printed.pagePointSize(0);
    EXPECT_LT(page.width(), page.height());
    const QImage rendered = printed.render(0, (page * 2).toSize());
    const QImage picture = printedPicture(rendered);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.height(), rendered.height() - 4) << "the picture is " << picture.width() << " x " << picture.height();
    EXPECT_GT(picture.height(), picture.width());
    // Turned back a quarter clockwise, it shows the holders where the canvas shows them.
    const QImage turnedBack = picture.transformed(QTransform().rotate(90));
    keepForALook(canvas, turnedBack, QStringLiteral("printed-portrait"));
    EXPECT_TRUE(showsTheSameHolders(canvas, turnedBack, {green, red, blue}));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

// A blur at the end of a chain of the flat holder (Sharpen, then Blur, which the processor draws
// on a halved copy) spreads past the holder's right edge as a blur does: half way between the
// holder's blue and the background's right at the edge, the picture neither stretched nor moved.
TEST_F(OutputMatchesCanvasTest, ABlurAfterSharpenFadesAtTheHoldersEdgeOnTheCanvas)
{
    const QVariantMap sharpen{{QStringLiteral("name"), QStringLiteral("Sharpen")}};
    const QVariantMap blur{{QStringLiteral("name"), QStringLiteral("Blur")}, {QStringLiteral("inputRadius"), 0.02}};
    LMDocument *document = openOverlappingHolders({sharpen, blur});
    ASSERT_TRUE(document);
    const QImage canvas = canvasAsShown(document->theme());
    // Along a row clear of the other holders, from inside the holder out past its right edge.
    const int row = int(canvas.height() * 0.35), edge = int(canvas.width() * 0.8);
    const int inside = qBlue(canvas.pixel(edge - 60, row)), outside = qBlue(canvas.pixel(edge + 80, row));
    ASSERT_GT(inside, outside + 60) << "the holder is not blue inside";
    int halfWay = 80;
    for (int dx = -60; dx <= 80 && halfWay == 80; ++dx)
        if (qBlue(canvas.pixel(edge + dx, row)) * 2 < inside + outside)
            halfWay = dx;
    EXPECT_LE(std::abs(halfWay), 4) << "the blur fades " << halfWay << " pixels from the holder's edge";
    // Still blue a few pixels past the edge, and not yet the background: it spreads.
    EXPECT_LT(qBlue(canvas.pixel(edge + 6, row)), inside - 10);
    EXPECT_GT(qBlue(canvas.pixel(edge + 6, row)), outside + 10);
}

namespace {

// Where, as a share of the picture's width, the blue along a row first falls half way from the
// blue at `from` to the background's at `to` (both shares of the width); between pixels by line.
double halfWayAlong(const QImage &picture, double row, double from, double to)
{
    const int y = int(picture.height() * row);
    const auto blueAt = [&](double share) { return qBlue(picture.pixel(int(picture.width() * share), y)); };
    const double middle = (blueAt(from) + blueAt(to)) / 2.0;
    const int first = int(picture.width() * from), last = int(picture.width() * to);
    for (int x = first; x < last; ++x) {
        const int here = qBlue(picture.pixel(x, y)), next = qBlue(picture.pixel(x + 1, y));
        if (here >= middle && next < middle)
            return (x + 0.5 + (here - middle) / double(here - next)) / picture.width();
    }
    return -1;
}

// The flat holder's effects, ending in a soft blur.
struct BlurredChain {
    const char *name;
    QVariantList effects;
};

void PrintTo(const BlurredChain &chain, std::ostream *out)
{
    *out << chain.name;
}

class BlurredHolderOutputTest : public OutputMatchesCanvasTest, public ::testing::WithParamInterface<BlurredChain> {};

const QVariantMap sharpen{{QStringLiteral("name"), QStringLiteral("Sharpen")}};
const QVariantMap invert{{QStringLiteral("name"), QStringLiteral("Invert")}};
const QVariantMap softBlur{{QStringLiteral("name"), QStringLiteral("Blur")}, {QStringLiteral("inputRadius"), 0.02}};

INSTANTIATE_TEST_SUITE_P(Chains, BlurredHolderOutputTest,
                         ::testing::Values(BlurredChain{"BlurAlone", {softBlur}},
                                           BlurredChain{"SharpenThenBlur", {sharpen, softBlur}},
                                           BlurredChain{"LongChain", {invert, sharpen, invert, softBlur}}),
                         [](const ::testing::TestParamInfo<BlurredChain> &info) { return std::string(info.param.name); });

}  // namespace

// The flat holder blurred at the end of its chain, the canvas looked at and the picture saved
// through the export drawer: along a row clear of the other holders the saved picture fades from
// the holder's blue to the background where the canvas does, neither sooner nor later, and as
// softly.
TEST_P(BlurredHolderOutputTest, TheSavedPictureFadesAtTheHoldersEdgeAsTheCanvasDoes)
{
    LMDocument *document = openOverlappingHolders(GetParam().effects);
    ASSERT_TRUE(document);
    const QImage canvas = canvasAsShown(document->theme());
    const QImage exported = savedThroughTheDrawer(document, QStringLiteral("Blurred.jpg"));
    ASSERT_FALSE(exported.isNull());
    keepForALook(canvas, exported, QStringLiteral("blurred-") + QLatin1String(GetParam().name));

    // The holder's right edge lies at 0.8 of the width; a pixel of the export is 1/1200 of it.
    const double row = 0.35, inside = 0.72, outside = 0.9;
    const double seen = halfWayAlong(canvas, row, inside, outside);
    const double made = halfWayAlong(exported, row, inside, outside);
    ASSERT_GT(seen, 0);
    ASSERT_GT(made, 0);
    EXPECT_NEAR(seen, 0.8, 4.0 / canvas.width());
    EXPECT_NEAR(made, seen, 4.0 / 1200) << "the saved picture fades " << (made - seen) * 1200 << " pixels further out";
    // As softly: the share of the way out at a few pixels past the edge agrees.
    const auto shareOut = [&](const QImage &picture, double at) {
        const int y = int(picture.height() * row);
        const auto blueAt = [&](double share) { return double(qBlue(picture.pixel(int(picture.width() * share), y))); };
        return (blueAt(inside) - blueAt(at)) / (blueAt(inside) - blueAt(outside));
    };
    for (const double at : {0.79, 0.805, 0.81})
        EXPECT_NEAR(shareOut(exported, at), shareOut(canvas, at), 0.12) << "at " << at << " of the width";
}

namespace {

// A text typed into a new text holder from the tool bar, in an alignment chosen on its panel.
struct TypedText {
    const char *name;
    QString text;
    int alignment;
};

void PrintTo(const TypedText &typed, std::ostream *out)
{
    *out << typed.name;
}

class TypedTextOutputTest : public OutputMatchesCanvasTest, public ::testing::WithParamInterface<TypedText> {};

QString longText()
{
    QString words;
    while (words.size() < 600)
        words += QStringLiteral("Summer holidays at the lake with all of our friends. ");
    return words.trimmed();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedTextOutputTest,
    ::testing::Values(TypedText{"Sentence", QStringLiteral("Summer holidays at the lake with all of our friends"),
                                VXTextPanelDelegate::leftAlignment},
                      TypedText{"RightAligned", QStringLiteral("Summer holidays at the lake"), VXTextPanelDelegate::rightAlignment},
                      TypedText{"LongCentred", longText(), VXTextPanelDelegate::centerAlignment}),
    [](const ::testing::TestParamInfo<TypedText> &info) { return std::string(info.param.name); });

// The saved picture's lines of dark letters stand where the canvas shows the holder's lines.
void expectTheSameLines(const std::vector<QRectF> &shown, const QImage &exported)
{
    const std::vector<QRectF> saved = inkLines(exported, [](QRgb pixel) { return qGray(pixel) < 50; });
    ASSERT_EQ(saved.size(), shown.size()) << "on the canvas:" << described(shown) << "\nsaved:" << described(saved);
    SCOPED_TRACE("on the canvas:" + described(shown) + "\nsaved:" + described(saved));
    for (size_t index = 0; index < shown.size(); ++index) {
        EXPECT_NEAR(saved[index].left(), shown[index].left(), 0.01) << "line " << index;
        EXPECT_NEAR(saved[index].right(), shown[index].right(), 0.01) << "line " << index;
        EXPECT_NEAR(saved[index].top(), shown[index].top(), 0.015) << "line " << index;
        EXPECT_NEAR(saved[index].bottom(), shown[index].bottom(), 0.015) << "line " << index;
    }
}

}  // namespace

// Blank Classical from the chooser, a text from the tool bar, its alignment chosen on its panel, a
// text typed into the panel and Escape: every line of letters stands inside the canvas, and the
// picture saved through the export drawer shows the same lines in the same places.
TEST_P(TypedTextOutputTest, EveryTypedLetterStaysOnTheCanvasAndInTheSavedPicture)
{
    const TypedText &typed = GetParam();
    typeANewText(typed.text, typed.alignment);
    if (HasFatalFailure())
        return;
    LMDocument *document = textDocument;
    LMTextholderView *holder = textHolder;
    LMThemeController *theme = document->theme();

    const QSizeF canvasSize = theme->canvasView()->size();
    const std::vector<QRectF> shown = holderLinesOnCanvas(holder, canvasSize);
    ASSERT_FALSE(shown.empty()) << "the holder draws no letters";
    const QRectF wholeCanvas(0, 0, 1, 1);
    for (const QRectF &line : shown)
        EXPECT_TRUE(wholeCanvas.contains(line)) << "a line passes the canvas's edge:" << described(shown);

    const QImage exported = savedThroughTheDrawer(document, QStringLiteral("Typed.jpg"));
    ASSERT_FALSE(exported.isNull());
    keepForALook(canvasAsShown(theme), exported, QStringLiteral("typed-") + QLatin1String(typed.name));
    expectTheSameLines(shown, exported);
}

// A number far past the largest side typed into the drawer's width, for a typed text: the
// picture is saved whole at the largest size the drawer keeps, 16000 x 10667, the text's lines
// where the canvas shows them, within the memory any typed number may take, and nothing is told
// of a failure.
TEST_F(OutputMatchesCanvasTest, AHugeWidthTypedSavesTheLargestPictureWhole)
{
    typeANewText(QStringLiteral("Summer holidays at the lake"), VXTextPanelDelegate::leftAlignment);
    if (HasFatalFailure())
        return;
    const std::vector<QRectF> shown = holderLinesOnCanvas(textHolder, textDocument->theme()->canvasView()->size());
    ASSERT_FALSE(shown.empty()) << "the holder draws no letters";

    const bool peakCounted = resetPeakResident();
    const QString saved = folder.filePath(QStringLiteral("Largest.jpg"));
    ASSERT_TRUE(saveThroughTheDrawer(textDocument, QStringLiteral("99999999"), saved))
        << alerts.join(QLatin1Char('\n')).toStdString();
    if (peakCounted) {
        EXPECT_LT(peakResidentBytes(), residentBound);
    }
    QImageReader reader(saved);
    EXPECT_EQ(reader.size(), QSize(LMExportController::maximumSide, 10667));
    // Read back at a twelfth of its size, as the decoder scales it.
    reader.setScaledSize(QSize(1200, 800));
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    expectTheSameLines(shown, picture);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
}

namespace {

// Every effect of the catalogue, last in a holder's chain, alone or after a picture frame.
struct LastEffect {
    const char *name;
    bool framed;
};

void PrintTo(const LastEffect &last, std::ostream *out)
{
    *out << last.name << (last.framed ? " framed" : " plain");
}

const char *const catalogueEffects[] = {"Blur", "Sharpen", "Exposure", "Invert", "VXSimpleShadow", "VXAdjustableBlend",
                                        "VXGaussianBlur", "VXDimmedBW", "VXRotateColor", "VXKeepColor", "VXColorMultiply",
                                        "VXWatermark", "VXReplaceColor", "VXGradientMap", "VXGradientMultiplyFilter",
                                        "VXMaskImage", "VXPictureFrame", "VXPictureShadow", "VXReflection",
                                        "VXTexturedFrame", "VXShapedBorder", "Texturize"};

std::vector<LastEffect> everyEffectLast()
{
    std::vector<LastEffect> cases;
    for (const bool framed : {false, true})
        for (const char *name : catalogueEffects)
            cases.push_back({name, framed});
    return cases;
}

class LastEffectOutputTest : public OutputMatchesCanvasTest, public ::testing::WithParamInterface<LastEffect> {};

INSTANTIATE_TEST_SUITE_P(Catalogue, LastEffectOutputTest, ::testing::ValuesIn(everyEffectLast()),
                         [](const ::testing::TestParamInfo<LastEffect> &info) {
                             return std::string(info.param.name) + (info.param.framed ? "Framed" : "Plain");
                         });

// The root mean square of the channels' differences, as a share of full scale, over the pixels of
// `area` (shares of the pictures' sides) for which `counted` holds.
double rmseOver(const QImage &one, const QImage &other, const QRectF &area, const std::function<bool(QPointF)> &counted)
{
    double squares = 0;
    long count = 0;
    const QRect pixels(QPoint(int(area.left() * one.width()), int(area.top() * one.height())),
                       QPoint(int(area.right() * one.width()), int(area.bottom() * one.height())));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (!counted(QPointF((x + 0.5) / one.width(), (y + 0.5) / one.height())))
                continue;
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                squares += d * d;
            count += 3;
        }
    return count ? std::sqrt(squares / count) / 255 : 0;
}

}  // namespace

// The effect last in the holder's chain, after a picture frame or alone: the finished picture
// that the export and the print draw, at the canvas's size, shows the holder as the canvas does,
// inside it and along its edges, where frames, shadows and blurs reach past it.
TEST_P(LastEffectOutputTest, TheFinishedPictureShowsTheHolderAsTheCanvasDoes)
{
    const LastEffect &last = GetParam();
    QVariantList effects;
    if (last.framed)
        effects.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("VXPictureFrame")},
                                   {QStringLiteral("inputFrameName"), QStringLiteral("QVX-F#002#Passepartout")}});
    effects.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(last.name)}});
    LMDocument *document = openOneHolder(effects);
    ASSERT_TRUE(document);
    const QImage canvas = canvasAsShown(document->theme()).convertToFormat(QImage::Format_RGB32);
    const QImage made = QVXExtension::nsImage(document->theme()->imageWithSize(canvas.size(), false)())
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(made.size(), canvas.size());
    keepForALook(canvas, made, QStringLiteral("last-%1-%2").arg(QLatin1String(last.name), last.framed ? "framed" : "plain"));

    // The holder covers the middle 0.4 of the canvas; its edge strip reaches a tenth of its width
    // to either side of its edge.
    // Compared a quarter as large, so that a hair's difference in where an edge falls or how it
    // is smoothed does not count, but a picture stretched, cut or faded differently does.
    const QSize compared = canvas.size() / 4;
    const QImage seen = canvas.scaled(compared, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shown = made.scaled(compared, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRectF holder(0.3, 0.3, 0.4, 0.4), inner = holder.adjusted(0.04, 0.04, -0.04, -0.04);
    const QRectF outer = holder.adjusted(-0.04, -0.04, 0.04, 0.04);
    const double inside = rmseOver(seen, shown, inner, [](QPointF) { return true; });
    const double edge = rmseOver(seen, shown, outer, [&inner](QPointF at) { return !inner.contains(at); });
    std::printf("| %s | %s | inside %.3f | edge %.3f |\n", last.name, last.framed ? "framed" : "plain", inside, edge);
    // A frame's sharp outer edge may fall a pixel apart; a picture stretched, cut short or faded
    // differently differs by several times as much.
    EXPECT_LE(inside, 0.03);
    EXPECT_LE(edge, 0.06);
}

// The table above names every effect of the catalogue.
TEST_F(OutputMatchesCanvasTest, TheTableOfLastEffectsNamesTheWholeCatalogue)
{
    QStringList named;
    for (const char *name : catalogueEffects)
        named.append(QString::fromLatin1(name));
    QStringList catalogue = VXEffectsCatalog::sharedEffectsCatalog().catalog().keys();
    named.sort();
    catalogue.sort();
    EXPECT_EQ(named, catalogue);
}
