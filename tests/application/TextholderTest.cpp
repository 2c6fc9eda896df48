/*
 * Checks a text holder from its description to its drawn picture and its text panel. A test makes
 * its holders through addTextholder, or through the factory, then changes them by the calls the
 * panel itself uses and reads text, size and alignment back. Holders in one test share the
 * fixture's theme, canvas, window and undo manager, so an undo reaches the last change made to a
 * holder. Alerts raised on the way land in a list that tests count. The shared text panel lives
 * beyond a single test, so tests that open it let their holder go before they end.
 */
#include "CanvasFixtures.h"
#include "InkCentre.h"

#include "application/package/LMPlaceholderFactory.h"
#include "application/editing/LMTextField.h"
#include "application/holders/LMTextPicture.h"
#include "application/holders/LMTextholderView.h"
#include "application/package/LMImageLocator.h"

#include "library/foundation/VXAlert.h"
#include "library/panels/VXTextPanel.h"

#include "platform/controls/TextView.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <QTest>
#include "library/controls/VXResizeView.h"
#include "support/VisibleClick.h"

#include <QAction>

#include <QFontMetricsF>

using applicationtest::inkCentre;
using canvastest::CanvasTest;

namespace {

class TextholderTest : public CanvasTest {
protected:
    // The base fixture is set up first, then alerts are caught, so an alert raised while a test
    // makes its holders is already recorded.
    void SetUp() override
    {
        CanvasTest::SetUp();
        // The presenter keeps a pointer to this fixture and adds each message text in the order
        // raised, which lets a test compare the whole list or only its length.
        VXSetAlertPresenter([this](const VXAlertRequest &request) { alerts << request.messageText; });
    }
    void TearDown() override
    {
        // The presenter is taken away before the fixture goes: it holds this, and an alert raised
        // after the test would otherwise write into a list that no longer exists.
        VXSetAlertPresenter({});
        CanvasTest::TearDown();
    }
    // A text holder on the canvas, read from the description.
    LMTextholderView *addTextholder(QVariantMap description)
    {
        // Made with new and handed to the canvas as its Qt parent, which deletes it with its other
        // children. Tests keep the plain pointer and must not delete it.
        auto *holder = new LMTextholderView(&theme);
        holder->setParent(canvas);
        holder->setupWithDictionary(description);
        // Qt leaves a child widget hidden when it joins a parent that is already on screen, so it
        // has to be shown by hand. Settling comes last because callers read sizes and pictures as
        // soon as this returns.
        holder->show();
        settle(holder);
        return holder;
    }
    // Message texts of the alerts raised so far. Google Test makes a new fixture for each test, so
    // the list starts empty every time.
    QStringList alerts;
};

}  // namespace

// Follows one description through reading, saving and reading again. The first holder has gaps and
// an alignment code nobody knows; what it saves is then changed in two places and given to a
// second holder.
TEST_F(TextholderTest, DescriptionsFillInDefaultsAndKeepAMissingFontsName)
{
    LMTextholderView *holder = addTextholder({{QStringLiteral("text.font"), QStringLiteral("Qvx Missing Face")},
                                              {QStringLiteral("text.align"), 7},
                                              {QStringLiteral("size.width"), 0.4},
                                              {QStringLiteral("size.height"), 0.2}});
    // The description has no "text" entry, so this is the default text, and the default alignment
    // and auto adjust are checked the same way below.
    EXPECT_EQ(holder->textPanelString(), QStringLiteral("Text"));
    EXPECT_EQ(holder->textPanelAlignment(), VXTextPanelDelegate::leftAlignment);  // unknown codes read as left
    EXPECT_TRUE(holder->autoAdjust());
    EXPECT_EQ(holder->imageLocation(), LMImageLocator::text);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Font not found")});
    // Filling in defaults while reading is no edit by the person, so it must leave no undo step
    // behind.
    EXPECT_FALSE(undo.canUndo());

    QVariantMap resources;
    const QVariantMap saved = holder->saveDictionaryWithResources(resources, false);
    // The stored name survives, so another machine with the font still finds it.
    EXPECT_EQ(saved.value(QStringLiteral("text.font")), QStringLiteral("Qvx Missing Face"));
    // The code that was understood is saved, not the one that was read: 7 became left, and left is
    // stored as 0.
    EXPECT_EQ(saved.value(QStringLiteral("text.align")).toLongLong(), 0);
    EXPECT_EQ(saved.value(QStringLiteral("text.autoadjust")), QVariant(true));
    EXPECT_EQ(saved.value(QStringLiteral("text")), QStringLiteral("Text"));
    // The drawn text never goes into the package; another holder's photo of the same name stays.
    EXPECT_FALSE(resources.contains(holder->imageName()));
    // The map already holds something under this holder's own image name. Saving must neither
    // replace nor remove it, as it may belong to another holder.
    QVariantMap withPhoto{{holder->imageName(), QVariant(QStringLiteral("another holder's photo"))}};
    holder->saveDictionaryWithResources(withPhoto, false);
    EXPECT_EQ(withPhoto.value(holder->imageName()), QVariant(QStringLiteral("another holder's photo")));

    // The saved map is used as the next input, with auto adjust turned off and an installed font.
    // Reading false back shows that the stored value wins over the default of true.
    QVariantMap again = saved;
    again.insert(QStringLiteral("text.autoadjust"), false);
    again.insert(QStringLiteral("text.font"), QStringLiteral("DejaVu Sans"));
    LMTextholderView *other = addTextholder(again);
    EXPECT_FALSE(other->autoAdjust());
    // The one alert is still that of the first holder; the count covers the whole test, not only
    // the last load.
    EXPECT_EQ(alerts.size(), 1);  // an installed font raises no alert
    // The templates' default font is found through its metric-compatible family (URW's, installed
    // with the program), so opening a blank template asks nothing.
    EXPECT_TRUE(LMTextholderView::fontExists(QStringLiteral("Helvetica")));
    EXPECT_FALSE(LMTextholderView::fontExists(QStringLiteral("Qvx Missing Face")));
    QVariantMap otherResources;
    // The same value must come out whichever way the second argument is set; the saves above
    // passed false.
    EXPECT_EQ(other->saveDictionaryWithResources(otherResources, true).value(QStringLiteral("text.autoadjust")),
              QVariant(false));
}

// A description from a package may hold values of the wrong kind: each is ignored for its default,
// with a line that names its key.
TEST_F(TextholderTest, ValuesOfTheWrongKindAreIgnoredWithTheirKeyLogged)
{
    // The capture has to stand before the holder is made, because the lines it looks for are
    // written while the description is read.
    platform::foundation::LogCapture log;
    LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QVariantList{1, 2}},
                                              {QStringLiteral("text.font"), 12},
                                              {QStringLiteral("text.color"), QVariantMap{}},
                                              {QStringLiteral("text.align"), QStringLiteral("centre")},
                                              {QStringLiteral("text.autoadjust"), QStringLiteral("NO")}});
    EXPECT_EQ(holder->textPanelString(), QStringLiteral("Text"));
    EXPECT_EQ(holder->textPanelAlignment(), VXTextPanelDelegate::leftAlignment);
    // The text "NO" is not taken as a false value. It is of the wrong kind, so the default of true
    // stays.
    EXPECT_TRUE(holder->autoAdjust());
    // Each of the five keys needs a line of its own, so one bad value must not stop the reading of
    // those after it. On failure the key and all captured lines are printed.
    for (const char *key : {"text", "text.font", "text.color", "text.align", "text.autoadjust"}) {
        EXPECT_TRUE(log.contains(QStringLiteral("Description value \"%1\" of kind").arg(QLatin1String(key))))
            << key << ": " << log.lines().join(u'\n').toStdString();
    }
}

TEST_F(TextholderTest, TheFactoryMakesTextHoldersForDescriptionsWithText)
{
    // The maker is registered with the factory itself and not with the fixture, so the last line
    // of the test takes it out again. Without that, later tests would find a maker they never
    // asked for.
    LMTextholderView::registerWithFactory();
    const auto made = LMPlaceholderFactory::placeholderWithSettings({{QStringLiteral("text"), QStringLiteral("Hello")}},
                                                                    QString(), &theme);
    // The factory gives back a general holder; the cast shows that the "text" entry alone was
    // enough to choose the text kind. The null check must stop the test, as the next line reads
    // through the pointer.
    auto *text = dynamic_cast<LMTextholderView *>(made.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textPanelString(), QStringLiteral("Hello"));
    LMPlaceholderFactory::setTextHolderMaker({});
}

// Two ways to change the box, with opposite effects on the letters: a new size scales them, while
// typing keeps them and lets the box grow.
TEST_F(TextholderTest, ResizingSetsTheFontSizeAndTypingWidensTheBoxFromItsLeftEdge)
{
    LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QStringLiteral("Ab")},
                                              {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                              {QStringLiteral("location.x"), 0.3},
                                              {QStringLiteral("size.width"), 0.1},
                                              {QStringLiteral("size.height"), 0.1}});
    // The first size only sets a measure to compare with. Going from 0.1 by 0.12 to 0.2 by 0.24
    // doubles both sides, so the letters must double too, within 5 per cent of the first size.
    holder->setSize({0.1, 0.12});
    const double first = holder->lastFontSize();
    ASSERT_GT(first, 0);
    holder->setSize({0.2, 0.24});
    const double resized = holder->lastFontSize();
    EXPECT_NEAR(resized, first * 2, first * 0.05);

    // The position is the middle of the box, so the left edge lies half a width before it. With
    // the middle at 0.3 and a width of 0.2 the edge is at 0.2; should typing widen the box to 0.5,
    // the middle has to move to 0.45 to keep that edge.
    const double leftEdge = holder->position().x() - holder->size().width() / 2;
    holder->setTextPanelString(QStringLiteral("Abcdef"));
    EXPECT_DOUBLE_EQ(holder->lastFontSize(), resized);  // typing keeps the letter size
    EXPECT_GT(holder->size().width(), 0.2);
    // Widths are shares of the canvas, so 1.0 is its full width and the most that typing may
    // reach.
    EXPECT_LE(holder->size().width(), 1.0);
    EXPECT_NEAR(holder->position().x() - holder->size().width() / 2, leftEdge, 1e-9);
    EXPECT_TRUE(undo.canUndo());
}

// Each alignment code is checked by where the ink of a short line falls, as a share of the
// picture's width: code 0 in the left 40 per cent, 1 in the middle fifth, 2 in the right 40 per
// cent.
TEST_F(TextholderTest, BitmapsPlaceTheTextByItsAlignment)
{
    struct Case {
        int alignment;
        double low, high;
    } cases[] = {{0, 0.0, 0.4}, {1, 0.4, 0.6}, {2, 0.6, 1.0}};
    for (const Case &c : cases) {
        LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QStringLiteral("a\nwide line")},
                                                  {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                                  {QStringLiteral("text.align"), c.alignment},
                                                  {QStringLiteral("size.width"), 0.5},
                                                  {QStringLiteral("size.height"), 0.3}});
        // The first, short line shows where the alignment puts text.
        QImage bitmap = holder->textBitmap({400, 200});
        ASSERT_FALSE(bitmap.isNull());
        // Only the top third is measured. The long second line has ink across most of its width
        // and would pull the centre towards the middle for every alignment.
        const QImage firstLine = bitmap.copy(0, 0, bitmap.width(), bitmap.height() / 3);
        const double centre = inkCentre(firstLine);
        EXPECT_GT(centre, c.low) << c.alignment;
        EXPECT_LT(centre, c.high) << c.alignment;
    }
}

// The picture must depend on the text's settings alone and not on the view around it. The cases
// differ in line count, alignment, auto adjust and in the shape of the box, from wide to tall.
TEST_F(TextholderTest, TheHolderDrawsThePictureItsTextDrawsAlone)
{
    struct Case {
        const char *text;
        int alignment;
        bool autoAdjust;
        QSizeF size;
    } cases[] = {{"One line", 0, true, {400, 100}},
                 {"a\nwide line", 2, false, {300, 200}},
                 {"many words that fill a narrow and tall box", 1, true, {100, 400}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QString::fromUtf8(c.text)},
                                                  {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                                  {QStringLiteral("text.color"), QStringLiteral("0.2 0.4 0.6 1")},
                                                  {QStringLiteral("text.align"), c.alignment},
                                                  {QStringLiteral("text.autoadjust"), c.autoAdjust}});
        // The same text, set on a model of its own that no view shows.
        LMTextholderModel alone;
        // The settings are copied from the holder and not from the description, so both sides
        // start from values already read and converted, such as the colour given as text.
        alone.setText(holder->textPanelString());
        alone.setFontName(holder->textPanelFontName());
        alone.setColor(holder->textPanelColor());
        alone.setAlignment(holder->textPanelAlignment());
        alone.setAutoAdjust(holder->autoAdjust());
        const QImage shown = holder->textBitmap(c.size);
        // Two null images compare as equal in Qt, so without this check the comparison below would
        // pass with nothing drawn.
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(LMTextPicture(alone).bitmap(c.size), shown);
    }
}

TEST_F(TextholderTest, AMissingFontIsToldOncePerLoadAndAlignmentsNameTheirWord)
{
    // Both holders name the same missing font, yet one alert is expected at the end: the person is
    // told once, not once for each holder.
    for (int alignment : {1, 2}) {
        LMTextholderView *holder = addTextholder({{QStringLiteral("text.font"), QStringLiteral("Qvx Missing Face")},
                                                  {QStringLiteral("text.align"), alignment}});
        EXPECT_TRUE(holder->settingsSubtitle().endsWith(LMTextholderView::alignmentWord(alignment)));
    }
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(
        LMTextholderView::alignmentWord(VXTextPanelDelegate::centerAlignment).contains(QStringLiteral("centre")));

    LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QStringLiteral("Ab")}});
    // The description gave no alignment, so the holder starts at left. The change made through the
    // panel's call is one undo step, and a single undo leads back to left.
    holder->setTextPanelAlignment(VXTextPanelDelegate::centerAlignment);
    undo.undo();
    EXPECT_EQ(holder->textPanelAlignment(), VXTextPanelDelegate::leftAlignment);
}

// Uses a field on its own, without canvas or theme. A press counts only where the letters are, so
// the empty part of the field lets it through to what lies behind.
TEST_F(TextholderTest, TheTextFieldTakesPressesOnlyOnItsLetters)
{
    LMTextField field;
    field.setBezeled(false);
    field.resize(300, 40);
    field.setStringValue(QStringLiteral("Hi"));
    field.setAlignment(Qt::AlignRight);
    // The rectangle of the letters inside a field of 300 by 40. Aligned right, it must end at the
    // field's right edge, 300, and leave the left part free.
    const QRectF letters = field.textRect(QSizeF(300, 40), field.measuredString());
    EXPECT_NEAR(letters.right(), 300, 1e-9);
    // The point 10, 10 lies inside the field but left of the two letters, so no view is returned
    // and hit() says false. The middle of the letters then gives the field itself and turns hit()
    // true.
    EXPECT_EQ(field.hitTest(QPointF(10, 10)), nullptr);
    EXPECT_FALSE(field.hit());
    EXPECT_EQ(field.hitTest(letters.center()), &field);
    EXPECT_TRUE(field.hit());

    field.setAlignment(Qt::AlignHCenter);
    EXPECT_NEAR(field.textRect(QSizeF(300, 40), field.measuredString()).center().x(), 150, 1e-9);
    field.setStringValue(QString());
    EXPECT_GT(field.textRect(QSizeF(300, 40), field.measuredString()).width(), 0);  // a blank

    // The fitted font is measured again with Qt's own metrics. A tolerance of 5 per cent allows
    // the text up to 210 by 52.5 for a box of 200 by 50.
    const QFont fitted = field.fontToFit(QStringLiteral("Hello"), QSizeF(200, 50));
    const QSizeF natural = QFontMetricsF(fitted).size(0, QStringLiteral("Hello"));
    EXPECT_LE(natural.width(), 200 * 1.05);
    EXPECT_LE(natural.height(), 50 * 1.05);
    // A size with no width gives a null image. The next checks show that drawing at 120 by 30
    // gives just that size and leaves the field at its own 300 by 40.
    EXPECT_TRUE(field.imageWithSize(QSizeF(0, 10)).isNull());
    EXPECT_EQ(field.imageWithSize(QSizeF(120, 30)).size(), QSize(120, 30));
    EXPECT_EQ(field.size(), QSize(300, 40));
}

TEST_F(TextholderTest, TypingWidensTheBoxNoFurtherThanTheCanvas)
{
    LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QStringLiteral("Ab")},
                                              {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                              {QStringLiteral("size.width"), 0.1},
                                              {QStringLiteral("size.height"), 0.1}});
    // Setting the size fixes the letter size that typing will keep. At that size 200 wide letters
    // need far more room than the canvas has, so the width must stop at exactly 1.0.
    holder->setSize({0.1, 0.12});
    holder->setTextPanelString(QString(200, u'W'));
    EXPECT_DOUBLE_EQ(holder->size().width(), 1.0);

    // With auto adjust off the text no longer moves the box: two letters replace two hundred and
    // the box stays as wide as the canvas.
    holder->setAutoAdjust(false);
    const QSizeF kept = holder->size();
    holder->setTextPanelString(QStringLiteral("Ab"));
    EXPECT_EQ(holder->size(), kept);
}

TEST_F(TextholderTest, TextPanelShowsAndEditsTheHolder)
{
    LMTextholderView *holder = addTextholder({{QStringLiteral("size.width"), 0.4}, {QStringLiteral("size.height"), 0.2}});
    holder->setTextPanelAlignment(VXTextPanelDelegate::rightAlignment);
    // A panel of the test's own, not the shared one, so its state ends with the test.
    VXTextPanel panel;
    panel.showAtPoint(QPointF(300, 200), window.get(), holder);
    EXPECT_EQ(panel.text(), QStringLiteral("Text"));
    EXPECT_EQ(panel.alignment(), VXTextPanelDelegate::rightAlignment);
    EXPECT_EQ(panel.fontName(), holder->textPanelFontName());

    // One key typed must give "Texts", so the panel opens with its caret after the text and
    // without replacing it. The edit reaches the holder at once, with no step to confirm it.
    QTest::keyClicks(panel.inputField(), QStringLiteral("s"));
    EXPECT_EQ(holder->textPanelString(), QStringLiteral("Texts"));
    // The undo acts on the holder, not on the panel's field. The panel has to take the old text
    // back, or the next key typed would bring the undone letter in again.
    undo.undo();
    EXPECT_EQ(holder->textPanelString(), QStringLiteral("Text"));
    EXPECT_EQ(panel.text(), QStringLiteral("Text")) << "the panel follows the holder's undo";
    EXPECT_TRUE(panel.closeForDelegate(holder));
}

TEST_F(TextholderTest, HintsMenusAndTheTextPanelFollowTheTextHolder)
{
    LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QStringLiteral("Ab")},
                                              {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")}});
    // The two hover hints get a text holder's own names, while the drag hint is passed through
    // unchanged. A hint with no text version must keep its name.
    EXPECT_EQ(holder->hintForName(QStringLiteral("PlaceholderSelHover")), QStringLiteral("TextholderSelHover"));
    EXPECT_EQ(holder->hintForName(QStringLiteral("PlaceholderHover")), QStringLiteral("TextholderHover"));
    EXPECT_EQ(holder->hintForName(QStringLiteral("PlaceholderDrag")), QStringLiteral("PlaceholderDrag"));
    EXPECT_TRUE(holder->forbidImageReplacement());

    // (Copy and cut of a text holder from the Edit menu and by their keys are in the holder
    // editing road.)
    holder->setIsActive(true);

    // The panel stands below the holder, leaves while a ring is turned and comes back after (and
    // so for a handle dragged, in the holder editing road).
    EXPECT_TRUE(holder->textPanelShown());
    // The holder's position counts up from the bottom of the canvas and widget coordinates count
    // down from the top, hence the 1 - y. A position of 0.6 on a canvas 800 high lies 320 from the
    // top, and the anchor must be lower than that.
    EXPECT_GT(holder->textPanelAnchor().y(), canvas->height() * (1 - holder->position().y()));
    // The last argument tells whether the turn is still going on: true hides the panel, and the
    // same call with false brings it back. A turn that never sent its closing call would leave the
    // panel hidden.
    holder->rotationViewDidRotateTo(holder->holderRotationView(), 10, true);
    EXPECT_FALSE(holder->textPanelShown());
    holder->rotationViewDidRotateTo(holder->holderRotationView(), 10, false);
    EXPECT_TRUE(holder->textPanelShown());
    holder->setIsActive(false);
    EXPECT_FALSE(holder->textPanelShown());

    // Coming back from the panel's window, the next click keeps the holder as it is.
    holder->textWindowDidResignKey();
    pump();
    EXPECT_TRUE(holder->justSwitchedToFirstResponder());
}

TEST_F(TextholderTest, AClickedTextHolderEditsItsTextInTheSharedPanelBelowIt)
{
    // The preference lives in the standard user defaults and not in the fixture, so the test sets
    // the value it needs instead of relying on what is there.
    platform::foundation::UserDefaults::standard().setBool(false, LMPlaceholderView::fullEditingDefaultsKey);
    theme.setIsProtected(false);
    // Solid blocks, so the click lands on drawn letters: the holder takes no clicks elsewhere.
    LMTextholderView *holder = addTextholder({{QStringLiteral("text"), QStringLiteral("\u2588\u2588")},
                                              {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                              {QStringLiteral("location.x"), 0.5},
                                              {QStringLiteral("location.y"), 0.6},
                                              {QStringLiteral("size.width"), 0.3},
                                              {QStringLiteral("size.height"), 0.15}});
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Turns the holder's position into a point on a canvas of 1000 by 800, with y reversed: 0.5
    // and 0.6 give 500, 320.
    const QPoint centre = QPointF(1000 * holder->position().x(), 800 * (1 - holder->position().y())).toPoint();
    ASSERT_TRUE(clickVisible(canvas, centre));
    pump();
    ASSERT_TRUE(holder->isActive());

    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.delegate(), holder);
    EXPECT_EQ(panel.focusWindow(), window.get());
    // The panel has to point at the anchor the holder works out, which lies lower than the clicked
    // middle, so the panel does not cover the text being edited.
    EXPECT_EQ(panel.focusPointBelow(), holder->textPanelAnchor());
    EXPECT_GT(panel.focusPointBelow().y(), centre.y());
    const QString typed = holder->textPanelString();
    EXPECT_EQ(panel.text(), typed);

    QTest::keyClicks(panel.inputField(), QStringLiteral("c"));
    EXPECT_EQ(holder->textPanelString(), typed + QStringLiteral("c"));
    undo.undo();
    EXPECT_EQ(holder->textPanelString(), typed);

    // (A handle drag makes the panel transparent until it ends: the holder editing road drags it.)

    // Going back to the document window keeps the panel; letting the holder go closes it.
    window->activateWindow();
    pump();
    EXPECT_TRUE(panel.isVisible());
    holder->setIsActive(false);
    EXPECT_FALSE(panel.isVisible());
    // The shared panel outlives the holder, so it must drop its delegate on closing; a pointer
    // kept here would soon lead to a deleted view.
    EXPECT_EQ(panel.delegate(), nullptr);
}

TEST_F(TextholderTest, TheSharedPanelOutlivesADocumentWindowClosedUnderIt)
{
    LMTextholderView *holder = addTextholder({{QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")}});
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    {
        // This window is destroyed at the closing brace while the panel is still shown for it. Qt
        // deletes child widgets with their parent, so a panel left as its child would go too.
        QWidget other;
        other.resize(400, 300);
        other.show();
        pump();
        panel.showAtPoint(QPointF(200, 100), &other, holder);
        ASSERT_TRUE(panel.isVisible());
    }
    pump();
    ASSERT_NE(panel.panelWindow(), nullptr);
    // Activating the holder must bring the same panel up again, now for the fixture's window and
    // with nothing left that points to the closed one.
    holder->setIsActive(true);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.focusWindow(), window.get());
    holder->setIsActive(false);
    EXPECT_FALSE(panel.isVisible());
}
