// Undo of what a person typed into a text holder, pressed where they typed it: in the shared text
// panel, whose field leaves Ctrl+Z to the document window's Edit › Undo.
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "TemplateWindowFixture.h"
#include "TextLinesOnCanvas.h"

#include "library/panels/VXTextPanel.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextView.h"

#include <QClipboard>

using namespace applicationtest;

namespace {

class TextUndoRoadTest : public TemplateWindowFixture {
protected:
    // The holder's lines of letters on the canvas, once the picture of its present text is drawn.
    std::vector<QRectF> shownLines(LMTextholderView *holder)
    {
        settleEvents(3);
        holder->waitForRender();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([holder] {
            return !holder->renderer().isBusy() && !holder->imageLayer()->contents().isNull();
        }));
        return holderLinesOnCanvas(holder, theme->canvasView()->size());
    }
};

}  // namespace

// Blank Classical, Insert › Text, the holder moved up by its Placement field and a sentence typed
// into its panel, then four thousand characters pasted over it, which move the grown box to the
// canvas's middle: Ctrl+Z in the panel brings the sentence back, with the holder where it stood and
// every line of letters, the first letter too, where it was on the canvas.
TEST_F(TextUndoRoadTest, CtrlZInThePanelTakesALongPasteBackWithTheLettersWhereTheyStood)
{
    openTemplate(QStringLiteral("Blank - Classical"), false);
    ASSERT_FALSE(HasFatalFailure());
    makeDocumentWindowActive();
    chooseFromMenu(window, QStringLiteral("menuInsert"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionAddText")));
    // Active again once the menu has gone, as the window system makes it when a menu closes.
    auto *insert = window->menuBar()->findChild<QMenu *>(QStringLiteral("menuInsert"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([insert] { return !insert->isVisible(); }));
    settleEvents();
    makeDocumentWindowActive();
    // The new text is the selected holder, its panel open below it.
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, &panel] {
        return panel.isVisible() && dynamic_cast<LMTextholderView *>(theme->selectedHolder());
    }));
    auto *holder = dynamic_cast<LMTextholderView *>(theme->selectedHolder());
    settleEvents();

    QWidget *placement = openPlacement(holder);
    ASSERT_TRUE(placement);
    auto *y = placement->findChild<platform::controls::TextField *>(QStringLiteral("positionYTF"));
    ASSERT_TRUE(y);
    ASSERT_TRUE(typeIntoField(&y->editor(), QStringLiteral("25")));
    settleEvents();
    ASSERT_NEAR(holder->positionY(), 0.25, 1e-6);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder, &panel] { return panel.isVisible() && panel.delegate() == holder; }));

    const QString sentence = QStringLiteral("Summer holidays at the lake with all of our friends");
    platform::controls::TextView *field = panel.inputField();
    ASSERT_TRUE(typeIntoField(field, sentence, false));
    ASSERT_EQ(holder->textPanelString(), sentence);
    const QPointF stood = holder->position();
    const std::vector<QRectF> typed = shownLines(holder);
    ASSERT_FALSE(typed.empty()) << "the holder draws no letters";

    QString words;
    while (words.size() < 4000)
        words += QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    words.truncate(4000);
    QGuiApplication::clipboard()->setText(words);
    ASSERT_EQ(QApplication::focusWidget(), field);
    pressWhereFocused(Qt::Key_A, Qt::ControlModifier);
    pressWhereFocused(Qt::Key_V, Qt::ControlModifier);
    settleEvents(3);
    ASSERT_EQ(holder->textPanelString(), words);
    ASSERT_GT(QLineF(holder->position(), stood).length(), 0.05) << "the paste left the box where it stood";

    ASSERT_EQ(QApplication::focusWidget(), field);
    pressWhereFocused(Qt::Key_Z, Qt::ControlModifier);
    settleEvents(3);
    EXPECT_EQ(holder->textPanelString(), sentence);
    EXPECT_NEAR(holder->position().x(), stood.x(), 1e-9) << "the holder did not go back sideways";
    EXPECT_NEAR(holder->position().y(), stood.y(), 1e-9) << "the holder did not go back up or down";
    const std::vector<QRectF> shown = shownLines(holder);
    ASSERT_EQ(shown.size(), typed.size()) << "typed:" << described(typed) << "\nafter Ctrl+Z:" << described(shown);
    SCOPED_TRACE("typed:" + described(typed) + "\nafter Ctrl+Z:" + described(shown));
    for (size_t index = 0; index < shown.size(); ++index) {
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(shown[index])) << "line " << index << " passes the canvas's edge";
        EXPECT_NEAR(shown[index].left(), typed[index].left(), 0.002) << "line " << index;
        EXPECT_NEAR(shown[index].top(), typed[index].top(), 0.002) << "line " << index;
        EXPECT_NEAR(shown[index].right(), typed[index].right(), 0.002) << "line " << index;
        EXPECT_NEAR(shown[index].bottom(), typed[index].bottom(), 0.002) << "line " << index;
    }
}
