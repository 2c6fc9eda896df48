#include "HolderFixtures.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "WoodTableFixture.h"

#include "application/holders/LMHolderSettingsPanel.h"

#include "library/browsers/VXBasicListEntryView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/controls/VXSlider.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectsCatalog.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TextField.h"
#include "support/TestData.h"
#include "support/VisibleClick.h"
#include "support/WheelIntoSight.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

using namespace applicationtest;

namespace {

QString displayNameOf(const QString &effectName)
{
    const VXEffectsCatalog &catalog = VXEffectsCatalog::sharedEffectsCatalog();
    for (const QString &displayName : catalog.sortedDisplayNames()) {
        const std::unique_ptr<VXEffect> effect = catalog.effectForDisplayName(displayName);
        if (effect && effect->name() == effectName)
            return displayName;
    }
    return QString();
}

QStringList chainNames(const LMBasicImageholderView *holder)
{
    QStringList names;
    for (const auto &effect : holder->effectsChain())
        names.append(effect->name());
    return names;
}

class HolderSettingsRowTest : public WoodTableFixture {
protected:
    void SetUp() override
    {
        WoodTableFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(chainNames(soft), (QStringList{QStringLiteral("Blur"), QStringLiteral("VXSimpleShadow")}));
        ASSERT_EQ(chainNames(negative), (QStringList{QStringLiteral("Invert"), QStringLiteral("VXSimpleShadow")}));
    }
    static VXBasicListEntryView *effectRow(LMHolderSettingsPanel &panel, qsizetype index)
    {
        return dynamic_cast<VXBasicListEntryView *>(panel.effectList()->entryAtIndex(index));
    }
    // The row's button once the pointer rests on the row's title and the buttons have faded in.
    template <typename Button>
    static Button *hoveredButton(VXBasicListEntryView *row, Button *(VXBasicListEntryView::*button)() const)
    {
        if (!row || !(row->*button)())
            return nullptr;
        // From just above the box onto its title: a pointer an earlier step left on the title
        // would not move, and the box would not learn that it is there.
        QTest::mouseMove(row, QPoint(row->width() / 2, -3));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([row] { return !row->mouseInside(); }));
        settleEvents();
        QTest::mouseMove(row, row->titleRect().center().toPoint());
        Button *shown = (row->*button)();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([shown] { return shown->alphaValue() == 1; }))
            << "the pointer on the box does not show its buttons";
        return shown;
    }
    // Every pixel of the button lies inside the box it belongs to and, when it can be pressed, is
    // shown (a paste button waits disabled for something to paste).
    static ::testing::AssertionResult isWhollyInside(QWidget *button, QWidget *box)
    {
        if (!button)
            return ::testing::AssertionFailure() << "no button";
        const QRect inBox(button->mapTo(box, QPoint(0, 0)), button->size());
        if (!box->rect().contains(inBox))
            return ::testing::AssertionFailure() << describedWidget(button).toStdString() << " reaches out of its box";
        return button->isEnabled() ? isWhollyVisible(button) : ::testing::AssertionSuccess();
    }
    static QImage shown(LMPlaceholderView *holder)
    {
        settleEvents(5);
        holder->waitForRender();
        QCoreApplication::processEvents();
        return holder->imageLayer()->contents();
    }
    // The soft holder selected by a click on the canvas and a white photo of the size dropped
    // on it; what the holder shows then.
    QImage softWithWhitePhoto(QSize size)
    {
        clickOnCanvas(soft);
        EXPECT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(soft));
        const QString photo = holdertest::writePicture(folder.filePath(QStringLiteral("white.png")), size, Qt::white);
        const QImage empty = shown(soft);
        dropFile(soft, photo);
        return shownAfterChange(soft, empty);
    }
    void undo() { chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionUndo"))); }
    // Ctrl+Z where the keyboard focus is, as the window system delivers it: the window is active
    // again once a menu has closed.
    void undoByKey()
    {
        QApplication::setActiveWindow(window);
        settleEvents(2);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Z, Qt::ControlModifier);
        settleEvents();
    }

};

}  // namespace

TEST_F(HolderSettingsRowTest, AnOpenRowShowsTheHoldersPanelWhosePickerPreviewsAndAddsAnEffect)
{
    LMHolderSettingsPanel &panel = openRow(soft);
    LMListEntry *row = rowOf(soft);
    EXPECT_EQ(row->contentView(), soft->settingsView()) << "the holder's own panel, not a stand-in";
    ASSERT_TRUE(panel.effectList());
    EXPECT_EQ(panel.effectList()->entries().size(), 2U) << "a row per effect of the chain";
    EXPECT_EQ(panel.photoTypeButton()->indexOfSelectedItem(), soft->imageType());
    EXPECT_GT(row->height(), 58 + 100);
    // The panel's list scrolled down to the button, before the picker's watcher starts.
    platform::controls::Button *add = panel.addEffectButton();
    ASSERT_TRUE(wheelIntoSight(add, add ? add->rect().center() : QPoint()));

    // "Add Effect" opens the picker: resting on an item previews it on the canvas, choosing it
    // adds it to the chain, its list and the canvas.
    const QString invert = displayNameOf(QStringLiteral("Invert"));
    ASSERT_FALSE(invert.isEmpty());
    const QImage before = shown(soft);
    QImage previewed;
    bool pickerShown = false;
    QTimer::singleShot(0, [&] {
        QMenu *menu = nullptr;
        testsupport::spinEventLoopUntil([&menu] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        if (!menu)
            return;
        pickerShown = true;
        QAction *item = nullptr;
        for (QAction *candidate : menu->actions())
            if (candidate->text().remove(QLatin1Char('&')) == invert)
                item = candidate;
        if (!item) {
            menu->close();
            return;
        }
        const QPoint centre = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, centre);
        previewed = shownAfterChange(soft, before);
        EXPECT_EQ(soft->effectsChain().size(), 2U) << "a preview is no choice";
        EXPECT_TRUE(clickVisible(menu, centre));
    });
    ASSERT_TRUE(clickVisible(add));
    ASSERT_TRUE(pickerShown);
    settleEvents();
    EXPECT_FALSE(previewed.isNull());
    EXPECT_EQ(chainNames(soft), (QStringList{QStringLiteral("Blur"), QStringLiteral("VXSimpleShadow"), QStringLiteral("Invert")}));
    EXPECT_EQ(panel.effectList()->entries().size(), 3U);
    EXPECT_EQ(effectRow(panel, 2)->title(), invert);
    const QImage added = shown(soft);
    EXPECT_NE(added, before);
    // The open row grew with its list.
    EXPECT_TRUE(testsupport::spinEventLoopUntil(
        [row, this] { return row->height() == qRound(soft->settingsHeight() + LMListEntry::settingsMargin); }));

    // The addition is one step of its own, named in the Edit menu.
    EXPECT_EQ(seenInMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionUndo"))).text,
              QStringLiteral("Undo Insert Effect"));
    settleEvents(2);
    undo();
    EXPECT_EQ(chainNames(soft), (QStringList{QStringLiteral("Blur"), QStringLiteral("VXSimpleShadow")}));
    EXPECT_EQ(panel.effectList()->entries().size(), 2U);
    shownAfterChange(soft, added);
}

TEST_F(HolderSettingsRowTest, AHolderClickedOnTheCanvasHasItsOpenRowBroughtIntoSight)
{
    // The list shows its top rows; the first holder's row stands low, out of sight.
    LMListEntry *row = rowOf(soft);
    ASSERT_TRUE(row);
    QWidget *clip = theme->placeholderList()->parentWidget();
    const auto titleShown = [row, clip] {
        const QRect title(row->rowView()->mapTo(clip, QPoint(0, 0)), row->rowView()->size());
        return clip->rect().contains(title);
    };
    ASSERT_FALSE(titleShown());
    clickOnCanvas(soft);
    EXPECT_TRUE(testsupport::spinEventLoopUntil(titleShown)) << "the selected holder's row is not in sight";
    EXPECT_EQ(theme->placeholderList()->selectedEntry(), row);
}

TEST_F(HolderSettingsRowTest, EffectsReorderedSwitchedOffAndRemovedInTheListChangeTheCanvasAndUndo)
{
    LMHolderSettingsPanel &panel = openRow(negative);
    QImage picture = shown(negative);
    // The list shows the chain's first effect at the bottom: dragged up by a row and a half, it
    // comes after the shadow.
    const int rise = effectRow(panel, 0)->height() * 3 / 2;

    // A drag up from the point of the widget puts the shadow before the inversion, and one undo
    // step puts it back.
    const auto reorderedAndUndone = [&](QWidget *dragged, QPoint from) {
        ASSERT_TRUE(dragVisible(dragged, from, from - QPoint(0, rise), 8));
        settleEvents();
        EXPECT_EQ(chainNames(negative), (QStringList{QStringLiteral("VXSimpleShadow"), QStringLiteral("Invert")}));
        picture = shownAfterChange(negative, picture);
        undoByKey();
        EXPECT_EQ(chainNames(negative), (QStringList{QStringLiteral("Invert"), QStringLiteral("VXSimpleShadow")}));
        picture = shownAfterChange(negative, picture);
    };
    // By the first row's drag handle, which shows while the pointer is over the row.
    VXDragButton *handle = hoveredButton(effectRow(panel, 0), &VXBasicListEntryView::dragButton);
    ASSERT_TRUE(handle);
    reorderedAndUndone(handle, handle->rect().center());
    // By its title, as a person drags a box.
    VXBasicListEntryView *invertRow = effectRow(panel, 0);
    reorderedAndUndone(invertRow, invertRow->titleRect().center().toPoint());

    // Switched off by the row's box, and on again by undo, which the box shows.
    invertRow = effectRow(panel, 0);
    platform::controls::Button *box = invertRow->enabledBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(clickVisible(box));
    settleEvents();
    EXPECT_FALSE(negative->effectsChain()[0]->enabled());
    picture = shownAfterChange(negative, picture);
    undoByKey();
    EXPECT_TRUE(negative->effectsChain()[0]->enabled());
    EXPECT_EQ(box->state(), platform::controls::Button::State::On);
    picture = shownAfterChange(negative, picture);

    // Removed by the row's button.
    VXButton *remove = hoveredButton(effectRow(panel, 0), &VXBasicListEntryView::removeButton);
    ASSERT_TRUE(remove);
    ASSERT_TRUE(clickVisible(remove));
    settleEvents();
    EXPECT_EQ(chainNames(negative), (QStringList{QStringLiteral("VXSimpleShadow")}));
    EXPECT_EQ(panel.effectList()->entries().size(), 1U);
    picture = shownAfterChange(negative, picture);
    undoByKey();
    EXPECT_EQ(chainNames(negative), (QStringList{QStringLiteral("Invert"), QStringLiteral("VXSimpleShadow")}));
    EXPECT_EQ(panel.effectList()->entries().size(), 2U);
    shownAfterChange(negative, picture);
}

TEST_F(HolderSettingsRowTest, EveryEffectBoxShowsAllItsButtonsInsideItselfAlsoInAWiderSidePanel)
{
    LMHolderSettingsPanel &panel = openRow(negative);
    const auto allShown = [&panel](const char *when) {
        for (qsizetype index = 0; index < qsizetype(panel.effectList()->entries().size()); ++index) {
            VXBasicListEntryView *row = effectRow(panel, index);
            for (auto button : {&VXBasicListEntryView::entryCopyButton, &VXBasicListEntryView::entryPasteButton,
                                &VXBasicListEntryView::removeButton})
                EXPECT_TRUE(isWhollyInside(hoveredButton(row, button), row)) << when << ", box " << index;
            EXPECT_TRUE(isWhollyInside(hoveredButton(row, &VXBasicListEntryView::dragButton), row)) << when;
            EXPECT_LE(row->titleRect().right(), row->entryCopyButton()->x()) << when << ": the title runs under Copy";
        }
    };
    allShown("as opened");
    // The side panel made wider by its divider, as a person drags it.
    auto *splitter = theme->placeholderList()->window()->findChild<QSplitter *>(QStringLiteral("splitter"));
    ASSERT_TRUE(splitter && splitter->count() == 2);
    QSplitterHandle *divider = splitter->handle(1);
    const QPoint middle = divider->rect().center();
    ASSERT_TRUE(dragVisible(divider, middle, middle - QPoint(150, 0)));
    settleEvents();
    allShown("widened");
}

// With the pointer on it, an effect box keeps its whole title beside its buttons; every control of
// the effect stands inside the box's frame, as opened and after the side panel is made narrower
// or wider by its divider.
TEST_F(HolderSettingsRowTest, AHoveredEffectBoxKeepsItsTitleAndEveryControlInsideItsFrame)
{
    LMHolderSettingsPanel &panel = openRow(soft);
    const auto wholeAndInside = [&panel](const char *when) {
        for (qsizetype index = 0; index < qsizetype(panel.effectList()->entries().size()); ++index) {
            VXBasicListEntryView *row = effectRow(panel, index);
            ASSERT_TRUE(row && row->contentView());
            ASSERT_TRUE(hoveredButton(row, &VXBasicListEntryView::entryCopyButton));
            EXPECT_EQ(row->displayedTitle(), row->title()) << when << ": the title is cut short";
            EXPECT_LE(row->titleRect().right(), row->entryCopyButton()->x()) << when;
            // The frame's inside, where the content stands.
            const QRect inside(21, 0, row->width() - 40, row->height());
            const QList<QWidget *> controls = row->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            ASSERT_FALSE(controls.isEmpty());
            for (QWidget *control : controls) {
                const QRect inRow(control->mapTo(row, QPoint(0, 0)), control->size());
                EXPECT_TRUE(control->isHidden() || inside.contains(inRow))
                    << when << ": " << describedWidget(control).toStdString() << " of " << row->title().toStdString()
                    << " stands out of its box";
            }
        }
    };
    wholeAndInside("as opened");
    auto *splitter = theme->placeholderList()->window()->findChild<QSplitter *>(QStringLiteral("splitter"));
    ASSERT_TRUE(splitter && splitter->count() == 2);
    QSplitterHandle *divider = splitter->handle(1);
    const QPoint middle = divider->rect().center();
    for (const auto &[by, when] : {std::pair{60, "narrowed"}, std::pair{-150, "widened"}}) {
        ASSERT_TRUE(dragVisible(divider, middle, middle + QPoint(by, 0))) << when;
        settleEvents();
        wholeAndInside(when);
    }
}

TEST_F(HolderSettingsRowTest, PlacementFieldsTurnRaiseSizeAndMoveTheHolderEachOneStepAndAreSavedAndReopened)
{
    QWidget *panel = openPlacement(negative);
    ASSERT_TRUE(panel);

    // Exactly one of the two size groups shows, after the holder's mode.
    const auto shownField = [panel](const QString &name) -> platform::controls::TextField * {
        auto *field = panel->findChild<platform::controls::TextField *>(name);
        return field && field->isVisible() ? field : nullptr;
    };
    const QString sizeField = shownField(QStringLiteral("sizeWidthTF")) ? QStringLiteral("sizeWidthTF")
                                                                         : QStringLiteral("proportionalWidthTF");
    LMPlaceholderView *holder = negative;
    const struct {
        QString field;
        QString typed;
        std::function<double(const LMPlaceholderView *)> value;
        double expected;
    } edits[] = {
        {QStringLiteral("positionZTF"), QStringLiteral("20"), [](const LMPlaceholderView *h) { return h->positionZ(); }, 0.2},
        {QStringLiteral("rotationXTF"), QStringLiteral("15"), [](const LMPlaceholderView *h) { return h->rotationX(); }, 15},
        {QStringLiteral("rotationYTF"), QStringLiteral("25"), [](const LMPlaceholderView *h) { return h->rotationY(); }, 25},
        {sizeField, QStringLiteral("30"), [](const LMPlaceholderView *h) { return h->sizeWidth(); }, 0.3},
        {QStringLiteral("positionXTF"), QStringLiteral("40"), [](const LMPlaceholderView *h) { return h->positionX(); }, 0.4},
        {QStringLiteral("positionYTF"), QStringLiteral("60"), [](const LMPlaceholderView *h) { return h->positionY(); }, 0.6},
        {QStringLiteral("rotationZTF"), QStringLiteral("35"), [](const LMPlaceholderView *h) { return h->rotationZ(); }, 35},
    };
    const auto onCanvas = [holder] {
        const auto layer = holder->imageLayer();
        return std::make_tuple(layer->transform(), layer->position(), layer->zPosition(), layer->bounds());
    };
    std::vector<double> before;
    for (const auto &edit : edits) {
        platform::controls::TextField *field = shownField(edit.field);
        ASSERT_TRUE(field) << edit.field.toStdString();
        before.push_back(edit.value(holder));
        const auto shown = onCanvas();
        // Typed as the person types: a click into the field, all its text replaced, Return.
        ASSERT_TRUE(typeIntoField(&field->editor(), edit.typed)) << edit.field.toStdString();
        settleEvents();
        EXPECT_NEAR(edit.value(holder), edit.expected, 1e-6) << edit.field.toStdString();
        EXPECT_TRUE(onCanvas() != shown) << edit.field.toStdString() << ": the holder on the canvas did not follow";
    }

    // Saved and opened again: the holder stands where the fields put it.
    const std::shared_ptr<LMDocument> reopened = savedAndReopened(document, QStringLiteral("Placed.Quorvanta"));
    ASSERT_TRUE(reopened);
    auto *again = dynamic_cast<LMPlaceholderView *>(reopened->theme()->holders().at(1).get());
    ASSERT_TRUE(again);
    for (const auto &edit : edits)
        EXPECT_NEAR(edit.value(again), edit.expected, 1e-6) << edit.field.toStdString();

    // Each field's edit is one step of its own, undone newest first.
    for (std::size_t index = std::size(edits); index-- > 0;) {
        undo();
        EXPECT_NEAR(edits[index].value(holder), before[index], 1e-6) << edits[index].field.toStdString();
        if (index > 0) {
            EXPECT_NEAR(edits[index - 1].value(holder), edits[index - 1].expected, 1e-6) << edits[index].field.toStdString();
        }
    }
}

// The mirror button mirrors the holder's picture and shows, on or off, whether it is mirrored.
TEST_F(HolderSettingsRowTest, TheMirrorButtonMirrorsThePictureAndShowsWhetherItIs)
{
    openRow(negative);
    QWidget *panel = negative->settingsView();
    ASSERT_TRUE(panel);
    auto *mirror = panel->findChild<platform::controls::Button *>(QStringLiteral("flipButton"));
    ASSERT_TRUE(mirror);
    for (int click = 0; click < 2; ++click) {
        const bool wasMirrored = negative->imageFlipped();
        ASSERT_TRUE(clickVisible(mirror));
        settleEvents();
        EXPECT_NE(negative->imageFlipped(), wasMirrored) << "click " << click;
        EXPECT_EQ(mirror->state() == platform::controls::Button::State::On, negative->imageFlipped()) << "click " << click;
    }
}

// "Keep Proportions" switches the size fields: with it a typed width brings the height along at the
// holder's shape, without it the two sides are typed each on its own. Each switch is one step.
TEST_F(HolderSettingsRowTest, KeepProportionsSwitchesTheSizeFieldsAndATypedWidthKeepsTheShape)
{
    QWidget *panel = openPlacement(negative);
    ASSERT_TRUE(panel);
    auto *keep = panel->findChild<platform::controls::Button *>(QStringLiteral("proportionalButton"));
    ASSERT_TRUE(keep);
    const auto shown = [panel](const char *name) {
        auto *field = panel->findChild<platform::controls::TextField *>(QLatin1String(name));
        return field && field->isVisible() ? field : nullptr;
    };
    LMPlaceholderView *holder = negative;
    // From one mode to the other and back: the fields follow each click.
    for (int click = 0; click < 2; ++click) {
        const bool wasProportional = holder->proportional();
        ASSERT_TRUE(clickVisible(keep));
        settleEvents();
        EXPECT_NE(holder->proportional(), wasProportional) << "click " << click;
        EXPECT_EQ(keep->state() == platform::controls::Button::State::On, holder->proportional());
        EXPECT_EQ(shown("proportionalWidthTF") != nullptr, holder->proportional()) << "click " << click;
        EXPECT_EQ(shown("sizeWidthTF") != nullptr, !holder->proportional()) << "click " << click;
        EXPECT_EQ(shown("sizeHeightTF") != nullptr, !holder->proportional()) << "click " << click;
    }
    if (!holder->proportional()) {
        ASSERT_TRUE(clickVisible(keep));
        settleEvents();
    }
    ASSERT_TRUE(holder->proportional());
    const double shape = holder->sizeWidth() / holder->sizeHeight();
    ASSERT_TRUE(typeIntoField(&shown("proportionalWidthTF")->editor(), QStringLiteral("30")));
    settleEvents();
    EXPECT_NEAR(holder->sizeWidth(), 0.3, 1e-6);
    EXPECT_NEAR(holder->sizeWidth() / holder->sizeHeight(), shape, 1e-6);

    // Without it, the height is typed on its own and the shape changes.
    ASSERT_TRUE(clickVisible(keep));
    settleEvents();
    ASSERT_FALSE(holder->proportional());
    ASSERT_TRUE(typeIntoField(&shown("sizeHeightTF")->editor(), QStringLiteral("10")));
    settleEvents();
    EXPECT_NEAR(holder->sizeHeight(), 0.1, 1e-6);
    EXPECT_NEAR(holder->sizeWidth(), 0.3, 1e-6);
}

// A ratio chosen from the pop-up of a holder of any shape gives the holder that shape, keeping its
// area; one undo step gives back the old shape and mode.
TEST_F(HolderSettingsRowTest, ARatioChosenForAHolderOfAnyShapeGivesItThatShape)
{
    LMPlaceholderView *holder = negative;
    ASSERT_FALSE(holder->proportional()) << "the fixture's holder has a fixed shape";
    LMHolderSettingsPanel &panel = openRow(holder);
    platform::controls::PopUpButton *ratios = panel.ratioButton();
    ASSERT_TRUE(ratios);
    const auto pixelShape = [holder] {
        const QSizeF canvas = holder->canvasSize();
        return canvas.width() * holder->sizeWidth() / (canvas.height() * holder->sizeHeight());
    };
    const auto pixelArea = [holder] {
        const QSizeF canvas = holder->canvasSize();
        return canvas.width() * holder->sizeWidth() * canvas.height() * holder->sizeHeight();
    };
    const double shape = pixelShape();
    const double area = pixelArea();
    ASSERT_GT(std::abs(shape - 1), 0.05) << "the holder is square already";

    ASSERT_TRUE(chooseInPopUp(ratios, QStringLiteral("1:1")));
    settleEvents();
    EXPECT_NEAR(pixelShape(), 1.0, 1e-6) << "the holder kept its shape";
    EXPECT_NEAR(pixelArea(), area, area * 1e-4);
    EXPECT_TRUE(holder->proportional());
    EXPECT_EQ(ratios->titleOfSelectedItem(), QStringLiteral("1:1"));
    EXPECT_EQ(panel.ratioLabel()->text(), QStringLiteral("square"));
    // Drawn square on the canvas, once its layout has followed.
    const auto drawnShape = [holder] {
        const QRectF drawn = holder->imageLayer()->bounds();
        return drawn.height() > 0 ? drawn.width() / drawn.height() : 0.0;
    };
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return std::abs(drawnShape() - 1) < 0.03; }))
        << "the canvas does not show the square: " << drawnShape();

    undo();
    EXPECT_NEAR(pixelShape(), shape, 1e-6);
    EXPECT_FALSE(holder->proportional());
}

TEST_F(HolderSettingsRowTest, TheDepthFieldStopsWhereTheCameraStillShowsTheWholeHolder)
{
    QWidget *panel = openPlacement(negative);
    ASSERT_TRUE(panel);
    const auto typeInto = [panel](const QString &name, const QString &typed) {
        auto *field = panel->findChild<platform::controls::TextField *>(name);
        ASSERT_TRUE(field);
        ASSERT_TRUE(typeIntoField(&field->editor(), typed));
        settleEvents();
    };
    // Every corner of the holder as drawn stands in front of the eye: none vanishes or turns
    // over, and the holder stays shown.
    const auto wholeInFront = [this](const char *when) {
        const auto layer = negative->imageLayer();
        EXPECT_FALSE(layer->isHidden()) << when;
        const platform::animation::Transform3D toCanvas = layer->transformToSuperlayer();
        const QRectF bounds = layer->bounds();
        for (const QPointF corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
            EXPECT_GT(toCanvas.map(corner.x(), corner.y()).w, 0.1) << when;
    };
    const auto depthShown = [panel] {
        return panel->findChild<platform::controls::TextField *>(QStringLiteral("positionZTF"))->editor().text();
    };
    // The width of the holder as the canvas draws it.
    const auto drawnWidth = [this] {
        const auto layer = negative->imageLayer();
        const platform::animation::Transform3D toCanvas = layer->transformToSuperlayer();
        const QRectF bounds = layer->bounds();
        double left = std::numeric_limits<double>::max(), right = -left;
        for (const QPointF corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
            const double x = toCanvas.map(corner.x(), corner.y()).projected().x();
            left = std::min(left, x);
            right = std::max(right, x);
        }
        return right - left;
    };
    const double flatWidth = drawnWidth();

    // 300 percent would put the holder behind the eye: the field stops at the nearest depth
    // the camera shows, and says so.
    typeInto(QStringLiteral("positionZTF"), QStringLiteral("300"));
    const double nearest = negative->positionZ();
    EXPECT_GT(nearest, 0.2);
    EXPECT_LT(nearest, 3);
    wholeInFront("at 300");
    EXPECT_EQ(depthShown(), QString::number(std::lround(nearest * 100))) << "the field shows no depth the holder has";
    // Typing it again, or stepping up with the arrow key, goes no further.
    typeInto(QStringLiteral("positionZTF"), QStringLiteral("300"));
    EXPECT_NEAR(negative->positionZ(), nearest, 1e-9);
    EXPECT_NE(depthShown(), QStringLiteral("300"));

    // Turned about x, the holder's near edge comes closer: the field stops sooner.
    typeInto(QStringLiteral("positionZTF"), QStringLiteral("0"));
    typeInto(QStringLiteral("rotationXTF"), QStringLiteral("80"));
    typeInto(QStringLiteral("positionZTF"), QStringLiteral("100"));
    wholeInFront("turned by 80 at 100");
    EXPECT_LT(negative->positionZ(), nearest);
    // Backwards the holder grows smaller; the field takes it while it is still seen.
    typeInto(QStringLiteral("positionZTF"), QStringLiteral("-300"));
    EXPECT_NEAR(negative->positionZ(), -3, 1e-9);
    wholeInFront("at -300");

    // Far back it would shrink to a point and be lost from the canvas: the field stops where it
    // is still drawn at a tenth of its size, and so does the arrow key past that.
    typeInto(QStringLiteral("positionZTF"), QStringLiteral("-99999999"));
    const double farthest = negative->positionZ();
    EXPECT_LT(farthest, -3);
    EXPECT_GT(farthest, -30);
    wholeInFront("at -99999999");
    EXPECT_EQ(QLocale().toDouble(depthShown()), std::lround(farthest * 100)) << "the field shows no depth the holder has";
    EXPECT_GT(drawnWidth(), flatWidth / 10 * 0.9) << "the holder is lost from sight";
    auto *field = panel->findChild<platform::controls::TextField *>(QStringLiteral("positionZTF"));
    ASSERT_TRUE(clickVisible(&field->editor()));
    QTest::keyClick(&field->editor(), Qt::Key_Down, Qt::ShiftModifier);
    settleEvents();
    EXPECT_NEAR(negative->positionZ(), farthest, 1e-9);
}

TEST_F(HolderSettingsRowTest, PasteEffectsPutsTheCopiedChainInPlaceOfTheHoldersOwnAsOneStep)
{
    openRow(negative);
    chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(QStringLiteral("actionCopyEffects")));
    settleEvents();

    LMHolderSettingsPanel &panel = openRow(soft);
    platform::controls::Button *paste = panel.pasteEffectsButton();
    ASSERT_TRUE(paste && paste->isVisible());
    EXPECT_TRUE(paste->isEnabled());
    const QImage before = shown(soft);
    ASSERT_TRUE(wheelIntoSight(paste, paste->rect().center()));
    ASSERT_TRUE(clickVisible(paste));
    settleEvents();
    EXPECT_EQ(chainNames(soft), chainNames(negative));
    EXPECT_EQ(panel.effectList()->entries().size(), 2U);
    const QImage pasted = shownAfterChange(soft, before);
    undo();
    EXPECT_EQ(chainNames(soft), (QStringList{QStringLiteral("Blur"), QStringLiteral("VXSimpleShadow")}));
    shownAfterChange(soft, pasted);
}

TEST_F(HolderSettingsRowTest, UndoTakesBackEffectsOneByOneBeforeTheDroppedPhoto)
{
    clickOnCanvas(soft);
    ASSERT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(soft));
    const QString photo = folder.filePath(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("turned6.jpg")), photo));
    const QSizeF emptyExtent = soft->imageExtent().size();
    dropFile(soft, photo);
    settleEvents();
    ASSERT_EQ(soft->imageExtent().size(), QSizeF(60, 40));

    const QStringList original = chainNames(soft);
    const QStringList added{QStringLiteral("Invert"), QStringLiteral("Blur"), QStringLiteral("Invert")};
    for (const QString &name : added) {
        chooseFromMenu(window, QStringLiteral("effectMenu"), effectItem(displayNameOf(name)));
        settleEvents();
    }
    ASSERT_EQ(chainNames(soft), original + added);

    for (qsizetype left = added.size() - 1; left >= 0; --left) {
        undoByKey();
        settleEvents();
        EXPECT_EQ(chainNames(soft), original + added.first(left));
        EXPECT_EQ(soft->imageExtent().size(), QSizeF(60, 40)) << "the photo stays until the effects are back";
    }
    undo();
    settleEvents();
    EXPECT_EQ(chainNames(soft), original);
    EXPECT_EQ(soft->imageExtent().size(), emptyExtent) << "then the photo goes";
}

// Each arrow key on a setting's slider is one undo step of its own, as each click is: the keys
// reach the slider as a person's do, by Tab.
TEST_F(HolderSettingsRowTest, EachKeyStepOnAnEffectsSliderIsItsOwnUndoStep)
{
    LMHolderSettingsPanel &panel = openRow(soft);
    const QString blur = displayNameOf(QStringLiteral("Blur"));
    VXBasicListEntryView *blurRow = nullptr;
    for (qsizetype index = 0; index < qsizetype(panel.effectList()->entries().size()); ++index)
        if (effectRow(panel, index)->title() == blur)
            blurRow = effectRow(panel, index);
    ASSERT_TRUE(blurRow && blurRow->contentView());
    auto *slider = blurRow->contentView()->findChild<VXSlider *>();
    ASSERT_TRUE(slider && slider->isVisible());
    VXEffect *effect = soft->effectsChain().front().get();
    ASSERT_EQ(effect->name(), QStringLiteral("Blur"));

    QApplication::setActiveWindow(window);
    settleEvents(2);
    for (int presses = 0; presses < 200 && QApplication::focusWidget() != slider; ++presses)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), slider) << "Tab never reaches the slider";

    std::vector<QVariantMap> settings{effect->settings()};
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
        QTest::keyClick(slider, key);
        settleEvents();
        ASSERT_NE(effect->settings(), settings.back()) << "the key changed nothing";
        settings.push_back(effect->settings());
    }
    for (std::size_t step = settings.size() - 1; step-- > 0;) {
        undo();
        EXPECT_EQ(effect->settings(), settings[step]) << "undo " << settings.size() - 1 - step;
    }
}

// A photo dropped on a holder and not saved yet: the holder's row marked as the model of new
// image holders and unmarked again, the model keeps the photo, and the document saved and opened
// again has it.
TEST_F(HolderSettingsRowTest, AnUnmarkedRowKeepsItsUnsavedPhotoInTheModelOfNewHolders)
{
    const QString photo = holdertest::writePicture(folder.filePath(QStringLiteral("Meadow.png")), QSize(300, 200), Qt::green);
    // The holder chosen first, as the other drops here: a pointer an earlier test left over it
    // would otherwise find it still growing to show its hover.
    clickOnCanvas(soft);
    ASSERT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(soft));
    dropFile(soft, photo);
    const auto isGreen = [](LMHolder *holder) {
        auto *image = dynamic_cast<LMBasicImageholderView *>(holder);
        const VXCachedImage::Pointer picture = image ? image->image() : nullptr;
        return picture && picture->nsImage().pixelColor(4, 4) == QColor(Qt::green);
    };
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return !soft->isLoadingImage() && isGreen(soft); }));
    clickRow(soft);
    // The row's mark button once the list has settled (the rows are made again for a mark).
    const auto shownMark = [this] {
        VXButton *mark = nullptr;
        EXPECT_TRUE(testsupport::spinEventLoopUntil([this, &mark] {
            mark = rowOf(soft) ? rowOf(soft)->rowView()->markButton() : nullptr;
            return mark && isWhollyVisible(mark);
        })) << "the row's mark button does not come into sight";
        return mark;
    };
    VXButton *mark = shownMark();
    ASSERT_TRUE(mark);
    ASSERT_TRUE(clickVisible(mark));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->markedImageholder() == soft; }));
    // Not taken for the second click of a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    mark = shownMark();
    ASSERT_TRUE(mark);
    ASSERT_TRUE(clickVisible(mark));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->markedImageholder() != soft; }));
    EXPECT_TRUE(isGreen(theme->markedImageholder())) << "the model lost the photo";

    const std::shared_ptr<LMDocument> reopened = savedAndReopened(document, QStringLiteral("Marked.Quorvanta"));
    ASSERT_TRUE(reopened);
    LMHolder *model = reopened->theme()->markedImageholder();
    ASSERT_TRUE(model);
    EXPECT_EQ(reopened->theme()->indexForPlaceholder(model), LMThemeController::notFound);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return isGreen(model); })) << "the saved model has no photo";
}

// "Tint" in the Effects menu multiplies the holder's photo by its colour, a cool blue unless
// the person picks another.
TEST_F(HolderSettingsRowTest, TintFromTheEffectsMenuColoursTheHoldersPhoto)
{
    const QImage white = softWithWhitePhoto(QSize(300, 200));
    const QColor before = white.pixelColor(white.rect().center());
    ASSERT_GT(before.red(), 240);
    ASSERT_GT(before.green(), 240);

    QAction *tint = effectItem(QStringLiteral("Tint"));
    ASSERT_TRUE(tint) << "the Effects menu has no Tint";
    chooseFromMenu(window, QStringLiteral("effectMenu"), tint);
    settleEvents();
    ASSERT_EQ(chainNames(soft).last(), QStringLiteral("VXColorMultiply"));
    const QImage tinted = shownAfterChange(soft, white);
    const QColor after = tinted.pixelColor(tinted.rect().center());
    EXPECT_GT(after.blue(), 230);
    EXPECT_LT(after.red(), after.green());
    EXPECT_LT(after.green(), after.blue() - 30);
}

// "Watermark" in the Effects menu stamps the dark logo into the lower right corner of what the
// holder's chain draws (the white photo and its shadow); nothing else turns dark.
TEST_F(HolderSettingsRowTest, WatermarkFromTheEffectsMenuStampsTheLogoIntoACorner)
{
    const QImage white = softWithWhitePhoto(QSize(600, 400));
    const auto darkIn = [](const QImage &image, const QRect &area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAlpha(image.pixel(x, y)) > 200 && qGray(image.pixel(x, y)) < 120)
                    ++dark;
        return dark;
    };
    ASSERT_EQ(darkIn(white, white.rect()), 0);

    QAction *watermark = effectItem(QStringLiteral("Watermark"));
    ASSERT_TRUE(watermark) << "the Effects menu has no Watermark";
    chooseFromMenu(window, QStringLiteral("effectMenu"), watermark);
    settleEvents();
    ASSERT_EQ(chainNames(soft).last(), QStringLiteral("VXWatermark"));
    const QImage marked = shownAfterChange(soft, white);
    const QPoint middle = marked.rect().center();
    EXPECT_GT(darkIn(marked, QRect(middle, marked.rect().bottomRight())), 20) << "no logo in the lower right";
    EXPECT_EQ(darkIn(marked, QRect(marked.rect().topLeft(), middle)), 0) << "the upper left turned dark";
}
