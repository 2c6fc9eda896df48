// A text holder as a person makes and edits it in the document window: added from the tool bar,
// its text typed into the panel below it, its alignment chosen on the panel, its letters made
// larger by a drag of its corner, let go by a click beside it and taken again by a click on it.
#include "ChooserDoubleClick.h"
#include "DrawnLetter.h"
#include "HolderControlPoint.h"
#include "InkCentre.h"
#include "PanelAnswers.h"
#include "TemplateWindowFixture.h"
#include "support/TestData.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/controls/VXButton.h"
#include "library/controls/VXResizeView.h"
#include "library/panels/VXTextPanel.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/appkit/View.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/EventLoopSpinning.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <functional>
#include <optional>

using namespace applicationtest;

// The holders are registered and let go as for every window test; the template is opened here as
// the person opens it.
using TextholderRoadTest = TemplateWindowFixture;

namespace {

// The middle of the first line's letters, as a share of the picture's width: the upper half of
// the holder's two-line picture.
double firstLineMiddle(const QImage &picture)
{
    return inkCentre(picture.copy(0, 0, picture.width(), picture.height() / 2));
}

// Whether the holder comes to show a picture, rendered whole, for which the test holds.
bool comesToShow(LMTextholderView *holder, const std::function<bool(const QImage &)> &test)
{
    return testsupport::spinEventLoopUntil(
        [holder, &test] { return !holder->renderer().isBusy() && test(holder->imageLayer()->contents()); });
}

}  // namespace

TEST_F(TextholderRoadTest, ATextFromTheToolBarIsTypedAlignedAndEnlargedAsThePersonDoesIt)
{
    // The program's chooser, "Blank - Classical" double-clicked in it.
    controller->finishLaunching({});
    document = openFromChooser(*controller, QStringLiteral("Blank - Classical"));
    ASSERT_TRUE(document);
    window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    window->resize(1100, 720);
    theme = document->theme();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->canvasView() != nullptr; }));
    settleEvents();

    // A text from the tool bar: the new holder is the active one, its panel below it.
    auto *addText = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
    ASSERT_TRUE(addText);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([addText] { return bool(isClickable(addText)); })) << isClickable(addText);
    ASSERT_TRUE(clickVisible(addText));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->holders().size() == 1; }));
    auto *holder = dynamic_cast<LMTextholderView *>(theme->holders().back().get());
    ASSERT_TRUE(holder);
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder, &panel] { return holder->isActive() && panel.isVisible(); }));
    settleEvents();
    EXPECT_EQ(panel.delegate(), holder);
    LMCanvasView *canvas = theme->canvasView();
    EXPECT_GT(panel.focusPointBelow().y(), canvas->mapTo(window, holder->mapTo(canvas, holder->rect().center())).y());

    // The text typed into the panel's field goes onto the canvas: two lines, a short one over a
    // long one (Return in the field starts the second), both from the left.
    const QString typed = QStringLiteral("Dawn\nover the harbour");
    platform::controls::TextView *field = panel.inputField();
    ASSERT_TRUE(typeIntoField(field, QStringLiteral("Dawn"), true));
    QTest::keyClicks(field, QStringLiteral("over the harbour"));
    EXPECT_EQ(holder->textPanelString(), typed);
    EXPECT_TRUE(comesToShow(holder, [](const QImage &shown) { return firstLineMiddle(shown) > 0 && firstLineMiddle(shown) < 0.4; }))
        << "the short first line is not drawn on the left: " << firstLineMiddle(holder->imageLayer()->contents());

    // Right alignment by its button, among the font list the panel's corner button opens: the
    // short first line moves to the right.
    ASSERT_TRUE(clickVisible(panel.openButton()));
    VXButton *right = panel.alignmentButton(VXTextPanelDelegate::rightAlignment);
    ASSERT_TRUE(right);
    auto *alignments = qobject_cast<platform::appkit::View *>(right->parentWidget());
    ASSERT_TRUE(testsupport::spinEventLoopUntil([right, alignments] {
        return isClickable(right) && (!alignments || alignments->alphaValue() == 1.0);
    })) << isClickable(right);
    ASSERT_TRUE(clickVisible(right));
    EXPECT_EQ(holder->textPanelAlignment(), VXTextPanelDelegate::rightAlignment);
    EXPECT_TRUE(
        holder->settingsSubtitle().endsWith(LMTextholderView::alignmentWord(VXTextPanelDelegate::rightAlignment)));
    EXPECT_TRUE(comesToShow(holder, [](const QImage &shown) { return firstLineMiddle(shown) > 0.6; }))
        << "the short first line is not drawn on the right: " << firstLineMiddle(holder->imageLayer()->contents());

    // Its bottom right corner dragged out: the box and its letters grow together.
    VXResizeView *frame = holder->resizeView();
    ASSERT_TRUE(frame);
    const double letters = holder->lastFontSize();
    const QSizeF size = holder->size();
    const QPoint corner = controlPointOnCanvas(holder, frame, QPointF(frame->width() - 3, frame->height() - 3));
    ASSERT_TRUE(dragVisible(canvas, corner, corner + QPoint(60, 40)));
    settleEvents(3);
    EXPECT_GT(holder->size().width(), size.width());
    EXPECT_GT(holder->size().height(), size.height());
    EXPECT_GT(holder->lastFontSize(), letters * 1.1);
    EXPECT_EQ(holder->textPanelString(), typed);

    // A click on the backdrop beside the canvas lets the holder go and the panel with it; a click
    // on its letters takes it again, the panel back below it with its text.
    auto *backdrop = window->findChild<QWidget *>(QStringLiteral("shadowView"));
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(clickVisible(backdrop, canvas->mapTo(backdrop, QPoint(-8, -8))));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder, &panel] { return !holder->isActive() && !panel.isVisible(); }));
    const std::optional<QPoint> onLetters = drawnLetterNearestTheMiddle(holder);
    ASSERT_TRUE(onLetters) << "the holder draws no letters";
    ASSERT_TRUE(clickVisible(canvas, *onLetters));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder, &panel] { return holder->isActive() && panel.isVisible(); }));
    EXPECT_EQ(panel.delegate(), holder);
    EXPECT_EQ(panel.text(), typed);
    EXPECT_EQ(panel.alignment(), VXTextPanelDelegate::rightAlignment);
}

// The Postcard's greeting laid over its photo by a drag of its letters: a single click between
// its letters reaches the photo behind, but a double click there is meant for the text. It takes
// the text for editing, the text panel below it with the keyboard in its text, and opens no
// Choose Picture dialog for the photo.
TEST_F(TextholderRoadTest, ADoubleClickBetweenATextsLettersEditsTheTextAndOpensNoDialogForThePhotoBehind)
{
    openTemplate(QStringLiteral("Postcard"));
    ASSERT_FALSE(HasFatalFailure());
    makeDocumentWindowActive();
    LMPlaceholderView *photo = placed(0);
    auto *greeting = dynamic_cast<LMTextholderView *>(placed(1));
    ASSERT_TRUE(photo && !photo->isTextHolder() && greeting);
    LMCanvasView *canvas = theme->canvasView();
    const auto centreOf = [canvas](LMPlaceholderView *holder) { return holder->mapTo(canvas, holder->rect().center()); };

    // A photo of the person's own dropped onto the photo holder, then the greeting dragged by its
    // letters onto the photo's lower half, clear of the controls round its middle.
    const QImage before = photo->imageLayer()->contents();
    dropFile(photo, testsupport::testDataPath(QStringLiteral("turned6.jpg")));
    shownAfterChange(photo, before);
    const std::optional<QPoint> onLetters = drawnLetterNearestTheMiddle(greeting);
    ASSERT_TRUE(onLetters) << "the greeting draws no letters";
    const QPoint destination = centreOf(photo) + QPoint(0, photo->height() / 4);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ASSERT_TRUE(dragVisible(canvas, *onLetters, *onLetters + destination - centreOf(greeting), 8));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return everyPictureShown(); }));
    settleEvents(3);
    ASSERT_FALSE(greeting->isActive());

    const std::optional<QPoint> gap = gapBetweenLettersNearestTheMiddle(greeting);
    ASSERT_TRUE(gap) << "the greeting has no room between its letters";
    ASSERT_EQ(canvas->hitTestInCanvas(*gap), photo) << "a click between the letters does not reach the photo";
    const QString text = greeting->textPanelString();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ASSERT_TRUE(twoClicksVisible(canvas, *gap));

    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([greeting, &panel] {
        return greeting->isActive() && panel.isVisible() && panel.delegate() == greeting
               && QApplication::focusWidget() && panel.inputField()->isAncestorOf(QApplication::focusWidget());
    })) << "the double click left the keyboard in " << describedWidget(QApplication::focusWidget()).toStdString();
    settleEvents(3);
    EXPECT_TRUE(window->findChildren<platform::appkit::OpenSavePanel *>().isEmpty()) << "the photo's Choose Picture dialog opened";
    EXPECT_FALSE(photo->isActive());
    // What is typed now goes into the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    EXPECT_EQ(greeting->textPanelString(), text + QStringLiteral("!"));
}
