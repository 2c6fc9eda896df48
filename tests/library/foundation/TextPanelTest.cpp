/*
 * Drives a real text panel over a shown document window and watches what it sends to its delegate.
 * Input from keys, buttons, menus or the font table reaches the owner through its setters; the
 * owner stores the value and emits a change signal, and the panel's bindings bring the new value
 * back into its controls. The tests check both directions, along with the panel's placement, its
 * closing and the menu items. Events must be processed after showing or moving before frames are
 * read. A separate test at the end compares pictures of the font sample table.
 */
#include "library/controls/VXButton.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXFontSampleTable.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXTextPanelDelegate.h"
#include "library/views/VXPointingView.h"

#include "platform/appkit/AttributedString.h"
#include "platform/controls/ColorWell.h"
#include "platform/controls/TableView.h"
#include "platform/controls/TextView.h"
#include "platform/controls/WindowUndo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using platform::foundation::Color;

namespace {

// A text holder as the panel sees it: four observable values and the setters the panel sends.
class TextOwner : public QObject, public VXTextPanelDelegate {
    Q_OBJECT
    Q_PROPERTY(QString textPanelString READ textPanelString NOTIFY textPanelStringChanged)
    Q_PROPERTY(platform::foundation::Color textPanelColor READ textPanelColor NOTIFY textPanelColorChanged)
    Q_PROPERTY(QString textPanelFontName READ textPanelFontName NOTIFY textPanelFontNameChanged)
    Q_PROPERTY(int textPanelAlignment READ textPanelAlignment NOTIFY textPanelAlignmentChanged)
public:
    QString text = QStringLiteral("Text");
    Color color = Color::calibratedWhite(0, 1);
    QString fontName;
    int alignment = 0;
    // A log of the setter and delegate calls in the order they arrive; tests mostly look at the
    // last entry or count the "end" entries.
    QStringList calls;
    // Without a value the owner leaves the decision to the panel, which then closes on a click
    // elsewhere; false keeps it open.
    std::optional<bool> autohide;

    QString textPanelString() const { return text; }
    Color textPanelColor() const { return color; }
    QString textPanelFontName() const { return fontName; }
    int textPanelAlignment() const { return alignment; }

    void setTextPanelString(const QString &value) override
    {
        calls << QStringLiteral("string");
        // The call is logged before this check, so setting the same text again leaves a log entry
        // but sends no signal back to the panel.
        if (value == text)
            return;
        text = value;
        emit textPanelStringChanged();
    }
    void setTextPanelColor(const Color &value) override
    {
        calls << QStringLiteral("color");
        color = value;
        emit textPanelColorChanged();
    }
    void setTextPanelFontName(const QString &value) override
    {
        calls << QStringLiteral("font ") + value;
        fontName = value;
        emit textPanelFontNameChanged();
    }
    void setTextPanelAlignment(int value) override
    {
        calls << QStringLiteral("alignment %1").arg(value);
        alignment = value;
        emit textPanelAlignmentChanged();
    }
    void textPanelDidEndEditing(VXTextPanel *) override { calls << QStringLiteral("end"); }
    std::optional<bool> textPanelShouldAutohide(VXTextPanel *) override { return autohide; }

    // How many bindings watch the text.
    int textWatchers() const { return receivers(SIGNAL(textPanelStringChanged())); }

signals:
    void textPanelStringChanged();
    void textPanelColorChanged();
    void textPanelFontNameChanged();
    void textPanelAlignmentChanged();
};

// A panel of its own (as the shared one would be) over a shown, active document window.
class TextPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.resize(800, 600);
        document.show();
        document.activateWindow();
        // A fatal failure here also keeps the test body from running, so the tests can use the
        // view's controls.
        ASSERT_NE(panel.view(), nullptr);
        QApplication::processEvents();  // the queued first close of the font list
    }
    // Showing may leave work in the event queue; it is run here so that the callers read a settled
    // frame.
    void show(QPointF point, TextOwner &owner)
    {
        panel.showAtPoint(point, &document, &owner);
        QApplication::processEvents();
    }
    // Where the panel goes; a visible panel slides there.
    QRect frame() const { return panel.lastWindowFrame().toRect(); }

    // Members are destroyed in reverse order: the owner first, then the panel, and the document
    // window it was shown over last.
    QWidget document;
    VXTextPanel panel;
    TextOwner owner;
};

TEST_F(TextPanel, LoadsHiddenWithTheFontListClosed)
{
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.showsFontList());
    EXPECT_FALSE(panel.showsAlignment());
    // Without a delegate there is no alignment, and -1 stands apart from the three real values 0
    // to 2.
    EXPECT_EQ(panel.alignment(), -1);
    EXPECT_EQ(panel.openButton()->name(), QStringLiteral("TextPanelShowFonts"));
    auto *pointing = qobject_cast<VXPointingView *>(panel.view());
    ASSERT_NE(pointing, nullptr);
    EXPECT_EQ(pointing->pointingSide(), int(VXPointingView::Top));
    for (int alignment = 0; alignment < 3; ++alignment)
        EXPECT_NE(panel.alignmentButton(alignment), nullptr);
    EXPECT_NE(panel.inputField(), nullptr);
    EXPECT_NE(panel.colorWell(), nullptr);
    EXPECT_NE(panel.fontTable(), nullptr);
}

TEST_F(TextPanel, EmptyTextStillGetsTheMinimumSize)
{
    owner.text.clear();
    show(QPointF(400, 100), owner);
    EXPECT_EQ(panel.measuredText(), QSizeF());
    // 150 + 8 + 1 + 20 + 20 + the corner's 88 - 2, and 24 + 12 + 10 + 1.
    EXPECT_EQ(frame().size(), QSize(285, 47));
    EXPECT_EQ(frame().topLeft(), QPoint(258, 100)) << "centred below the point (257.5 rounds up)";
    EXPECT_EQ(panel.panelWindow()->geometry(), frame());
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(TextPanel, PushedFromTheWindowEdgePointsAtThePointStill)
{
    const struct {
        // Centred on 790, a panel 285 wide would reach past 800, so it starts at 515 instead;
        // centred on 10 it would start left of the window, so it starts at 0. The pointer's
        // distance along the panel makes up for the push: 275 in the first case and 10 in the
        // second.
        QPointF point;
        int x;
    } cases[] = {{QPointF(790, 100), 800 - 285}, {QPointF(10, 100), 0}, {QPointF(400, 100), 258}};
    for (const auto &c : cases) {
        show(c.point, owner);
        EXPECT_EQ(frame().x(), c.x) << c.point.x();
        EXPECT_LE(frame().right(), 799);
        auto *pointing = qobject_cast<VXPointingView *>(panel.view());
        // Half a pixel is allowed because the frame is rounded to whole pixels, as from 257.5 to
        // 258.
        EXPECT_NEAR(frame().x() + pointing->distance(), c.point.x(), 0.5) << c.point.x();
    }
    show(QPointF(400, 590), owner);
    // A QRect's bottom is its last row inside, so 599 is the lowest one in a window 600 high. Its
    // right edge counts the same way, hence 799 above.
    EXPECT_EQ(frame().bottom(), 599) << "kept above the window's bottom";
}

TEST_F(TextPanel, ShowingAgainForTheSameDelegateOnlyMoves)
{
    show(QPointF(300, 100), owner);
    show(QPointF(350, 120), owner);
    // A second binding to the same owner would handle each text change twice, so the count must
    // stay at one after the second call.
    EXPECT_EQ(owner.textWatchers(), 1);
    EXPECT_EQ(panel.focusPointBelow(), QPointF(350, 120));
    TextOwner other;
    show(QPointF(350, 120), other);
    // The switch to another delegate must drop the old bindings, or the first owner's changes
    // would still reach the panel.
    EXPECT_EQ(owner.textWatchers(), 0);
    EXPECT_EQ(other.textWatchers(), 1);
    EXPECT_EQ(panel.delegate(), &other);
}

TEST_F(TextPanel, ReturnAddsALineAndKeepsEditing)
{
    owner.text = QStringLiteral("One");
    show(QPointF(300, 100), owner);
    const int height = frame().height();
    platform::controls::TextView *field = panel.inputField();
    ASSERT_EQ(field->toPlainText(), QStringLiteral("One"));
    // Return is text here and not the end of editing, so the letters that follow must land on the
    // second line.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("Two"));
    EXPECT_EQ(owner.text, QStringLiteral("One\nTwo"));
    // Each key goes to the owner and comes back through its signal. If that reset the insertion
    // point, the letters typed next would end up in the wrong place.
    EXPECT_EQ(field->toPlainText(), QStringLiteral("One\nTwo")) << "the echo does not move the insertion point";
    EXPECT_TRUE(panel.isVisible());
    EXPECT_GT(frame().height(), height) << "the panel grows with the text";
}

TEST_F(TextPanel, ClickElsewhereClosesUnlessTheDelegateSaysNo)
{
    owner.autohide = false;
    show(QPointF(300, 100), owner);
    // The point lies well clear of the panel, which is centred on x 300 and starts at y 100.
    QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(700, 500));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.delegate(), &owner);

    owner.autohide.reset();
    panel.setIsHidden(false);  // key again
    QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(700, 500));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(owner.calls.last(), QStringLiteral("end"));
    // Closing must undo all that showing set up: the delegate, the focus window and the binding to
    // the text.
    EXPECT_EQ(panel.delegate(), nullptr);
    EXPECT_EQ(panel.focusWindow(), nullptr);
    EXPECT_EQ(owner.textWatchers(), 0);
}

TEST_F(TextPanel, CloseForDelegateClosesOnlyForItsDelegate)
{
    show(QPointF(300, 100), owner);
    TextOwner stranger;
    EXPECT_FALSE(panel.closeForDelegate(&stranger));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.closeForDelegate(&owner));
    EXPECT_FALSE(panel.isVisible());
    // The refused attempt for the stranger must not have told the owner that editing ended, so
    // there is exactly one entry.
    EXPECT_EQ(owner.calls.count(QStringLiteral("end")), 1);
}

TEST_F(TextPanel, MenuItemsWorkOnlyWhileThePanelIsOpen)
{
    QMenu menu;
    panel.integrateIntoMenu(&menu);
    const QList<QAction *> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Alignment"));
    EXPECT_EQ(items[0]->menu()->actions().size(), 3);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Font"));
    EXPECT_EQ(items[1]->menu()->actions().size(), panel.availableFonts().size());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Pick Text Color"));

    // The menus are not opened on screen, so the signal is sent by hand. States and titles are
    // read only after it, and the submenu needs a signal of its own.
    emit menu.aboutToShow();
    emit items[0]->menu()->aboutToShow();
    for (QAction *item : items)
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_FALSE(items[0]->menu()->actions()[0]->isEnabled());
    EXPECT_EQ(items[3]->text(), QStringLiteral("Show Text Settings"));

    show(QPointF(300, 100), owner);
    emit menu.aboutToShow();
    emit items[0]->menu()->aboutToShow();
    for (QAction *item : items)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    items[3]->trigger();
    EXPECT_TRUE(panel.showsFontList());
    // The title of the last item depends on whether the font list is open, so it is read again
    // only after another signal.
    emit menu.aboutToShow();
    EXPECT_EQ(items[3]->text(), QStringLiteral("Hide Text Settings"));

    // Covers the full circle: the menu item calls the owner's setter, the owner signals the
    // change, and the binding switches the buttons.
    items[0]->menu()->actions()[2]->trigger();
    EXPECT_EQ(owner.calls.last(), QStringLiteral("alignment 2"));
    EXPECT_EQ(panel.alignmentButton(VXTextPanelDelegate::rightAlignment)->state(), VXButton::onState)
        << "the binding shows the delegate's new value";
    EXPECT_EQ(panel.alignmentButton(VXTextPanelDelegate::leftAlignment)->state(), VXButton::offState);

    // Takes the second font if there is one, else the first: five fonts give row 1 and one font
    // gives row 0. An empty list gives -1 and stops at the next line.
    const int row = std::min(1, int(panel.availableFonts().size()) - 1);
    ASSERT_GE(row, 0) << "fontconfig lists no font";
    items[1]->menu()->actions()[row]->trigger();
    EXPECT_EQ(owner.calls.last(), QStringLiteral("font ") + panel.availableFonts()[row]);
    EXPECT_EQ(panel.fontTable()->selectedRow(), row);
}

TEST_F(TextPanel, FontListShowsEveryInstalledFontInItsFace)
{
    const QStringList fonts = panel.availableFonts();
    ASSERT_FALSE(fonts.isEmpty());
    const QList<platform::appkit::AttributedString> samples = panel.samples();
    ASSERT_EQ(samples.size(), fonts.size());
    for (int index = 0; index < fonts.size(); ++index) {
        // Samples and font names must run in the same order, because a row of the table is used as
        // an index into the names.
        EXPECT_EQ(samples[index].string(), fonts[index]);
        ASSERT_TRUE(samples[index].attributesAt(0).font.has_value());
        EXPECT_EQ(samples[index].attributesAt(0).font->family(), fonts[index]);
        EXPECT_EQ(samples[index].attributesAt(0).font->pixelSize(), 18);
    }

    show(QPointF(300, 100), owner);
    panel.openCloseFontList();
    EXPECT_TRUE(panel.showsFontList());
    EXPECT_TRUE(panel.showsAlignment());
    EXPECT_EQ(panel.openButton()->name(), QStringLiteral("TextPanelHideFonts"));
    // 47 is the height of the closed panel at its minimum size; the open list has to add more than
    // 150 to it.
    EXPECT_GT(frame().height(), 47 + 150);
    EXPECT_EQ(panel.fontTable()->numberOfRows(), fonts.size());

    // Selecting a row sends the font to the owner. The lines after it go the other way: a change
    // made at the owner must move the selection in the table.
    panel.fontTable()->selectRow(0);
    EXPECT_EQ(owner.calls.last(), QStringLiteral("font ") + fonts[0]);
    owner.setTextPanelFontName(fonts.last());
    EXPECT_EQ(panel.fontName(), fonts.last());
    EXPECT_EQ(panel.fontTable()->selectedRow(), fonts.size() - 1) << "the delegate's font is selected";
}

TEST_F(TextPanel, ButtonsAndWellSendTheirValues)
{
    show(QPointF(300, 100), owner);
    const struct {
        // The owner starts at 0, so beginning with 2 makes every press a real change of value.
        int button;
        int sent;
    } alignments[] = {{2, 2}, {1, 1}, {0, 0}};
    for (const auto &a : alignments) {
        panel.updateAlignment(panel.alignmentButton(a.button));
        EXPECT_EQ(owner.calls.last(), QStringLiteral("alignment %1").arg(a.sent));
        EXPECT_EQ(panel.alignment(), a.sent);
    }
    panel.colorWell()->setColour(QColor(255, 0, 0));
    panel.updateColorFromWell(panel.colorWell());
    EXPECT_EQ(owner.calls.last(), QStringLiteral("color"));
    // The well's 0 to 255 range arrives as components from 0 to 1, so a red of 255 reads 1.0.
    EXPECT_DOUBLE_EQ(owner.color.red(), 1.0);
    EXPECT_DOUBLE_EQ(owner.color.green(), 0.0);
}

TEST_F(TextPanel, FollowsItsWindowAndHidesWhileTheTextMoves)
{
    show(QPointF(300, 100), owner);
    // The distance between the two windows is taken in global coordinates, since that is what must
    // stay the same when the document moves.
    const QPoint offset = panel.panelWindow()->mapToGlobal(QPoint()) - document.mapToGlobal(QPoint());
    document.move(document.pos() + QPoint(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(panel.panelWindow()->mapToGlobal(QPoint()) - document.mapToGlobal(QPoint()), offset);
    // The stored frame is relative to the document window, so it equals the offset and does not
    // change with the move.
    EXPECT_EQ(panel.lastWindowFrame().topLeft(), QPointF(offset));

    // Hidden and closed are separate states: a hidden panel still counts as visible, and showing
    // it again needs no new call to showAtPoint.
    panel.setIsHidden(true);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(panel.isVisible()) << "transparent, not closed";
    panel.setIsHidden(false);
    EXPECT_FALSE(panel.isHidden());
}

TEST_F(TextPanel, TypingIsUndoneWithTheDocument)
{
    show(QPointF(300, 100), owner);
    // The panel hands out the document window's own undo manager, so typing in the field joins the
    // document's undo steps.
    EXPECT_EQ(panel.windowWillReturnUndoManager(), platform::controls::WindowUndo::undoManager(&document));
    EXPECT_NE(panel.windowWillReturnUndoManager(), nullptr);
}

TEST_F(TextPanel, ClosingTheDocumentWindowClosesThePanel)
{
    show(QPointF(300, 100), owner);
    document.close();
    QApplication::processEvents();
    EXPECT_EQ(panel.delegate(), nullptr);
    // The owner hears of the end once, even though it was the window and not the panel that was
    // closed.
    EXPECT_EQ(owner.calls.count(QStringLiteral("end")), 1);
}

// One row of styled text, drawn by the sample table.
class OneSample : public platform::controls::TableView::DataSource {
public:
    int pixelSize = 0;
    int numberOfRows(const platform::controls::TableView &) const override { return 1; }
    QVariant objectValue(const platform::controls::TableView &, int) const override
    {
        platform::appkit::TextAttributes attributes;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixelSize);
        attributes.font = font;
        // The font travels inside the value, so the table can draw each row in a different one.
        // Capital H has no descender, which makes the ink height follow the font size closely.
        return QVariant::fromValue(platform::appkit::AttributedString(QStringLiteral("HHHH"), attributes));
    }
};

// Rows of ink in the picture of the table.
int inkHeight(VXFontSampleTable &table)
{
    const QImage picture = table.grab().toImage();
    // The corner pixel serves as the background, so the drawn text must leave that corner free.
    const QRgb background = picture.pixel(0, 0);
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) {
                // The first row with ink sets the top once, while the bottom moves on with each
                // later one. Both count as ink: rows 12 to 20 give a height of 9.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(FontSampleTable, DrawsEachRowInItsOwnFont)
{
    OneSample source;
    VXFontSampleTable table;
    table.resize(200, 40);
    table.setRowHeight(40);
    table.setDataSource(&source);
    source.pixelSize = 10;
    table.reloadData();
    const int small = inkHeight(table);
    source.pixelSize = 30;
    table.reloadData();
    const int large = inkHeight(table);
    EXPECT_GT(small, 0);
    // The size grows threefold from 10 to 30, but only more than double is asked for, which leaves
    // room for rounding to whole pixels.
    EXPECT_GT(large, small * 2) << small << " " << large;
}

}  // namespace

#include "TextPanelTest.moc"
