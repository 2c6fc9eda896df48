#include "Tessarine/colour/VXColorWell.h"
#include "ColourPickerFixtures.h"

#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorPickerController.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/Popover.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/imaging/QColorBridge.h"
#include "support/ColourPanelParts.h"
#include "support/DrawnPixels.h"
#include "support/VisibleClick.h"

#include <QColorDialog>
#include <QMenu>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Color;

namespace {

// Two wells without a colour profile in a shown window: both use the shared colour panel.
class ColorWellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = new VXColorWell(&window);
        first->setGeometry(0, 0, 40, 24);
        second = new VXColorWell(&window);
        second->setGeometry(50, 0, 40, 24);
        for (VXColorWell *well : {first, second}) {
            well->setTarget(&counter);
            well->setAction(QStringLiteral("changed:"));
        }
        window.resize(100, 30);
        window.show();
    }
    void TearDown() override
    {
        first->deactivate();
        second->deactivate();
    }

    QWidget window;
    VXColorWell *first = nullptr;
    VXColorWell *second = nullptr;
    ActionCounter counter;
};

TEST_F(ColorWellTest, ClicksHandThePanelOverAndKeepTheColour)
{
    const Color exact = Color::calibratedRGB(0.3, 0.1, 0.7, 1);
    first->setColor(exact);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(VXColorWell::panelOwner(), first);
    EXPECT_TRUE(first->isActive());
    // The panel's own colour (half-float) does not replace the exact one while it opens.
    EXPECT_EQ(first->color(), exact);

    second->setColor(Color::calibratedRGB(0, 1, 0, 1));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(VXColorWell::panelOwner(), second);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(platform::appkit::ColourPanel::shared().currentColor(), QColor(0, 255, 0));

    // A panel change reaches only the well that holds it.
    platform::appkit::ColourPanel::shared().setCurrentColor(Qt::blue);
    EXPECT_EQ(first->color(), exact);

    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(VXColorWell::panelOwner());
}

TEST_F(ColorWellTest, OneActionPerSpecialColourChange)
{
    const QList<VXColorWell::SpecialColor> specials = {{1, QStringLiteral("Auto"), Color::calibratedWhite(0.5, 1), {}},
                                                       {2, QStringLiteral("Text"), Color::calibratedWhite(0, 1), {}}};
    first->setSpecialColors(specials);
    first->selectSpecialColor(specials[0]);
    first->selectSpecialColor(specials[0]);
    first->selectSpecialColor(specials[1]);
    first->selectSpecialColor(std::nullopt);
    first->selectSpecialColor(std::nullopt);
    EXPECT_EQ(counter.count, 3);
}

}  // namespace

namespace {

// The window of a test interface file, loaded and shown; null when the file cannot be loaded.
std::unique_ptr<QWidget> shownInterface(const QString &fileName)
{
    registerColourClasses();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> window(loader.loadFile(qEnvironmentVariable("QUORVANTA_TEST_DATA") + QLatin1Char('/') + fileName));
    if (window) {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    return window;
}

// A well with a colour profile placed by an interface file opens the picker popover of that
// profile above itself (at its top edge, the way the well's y axis points), a colour picked in
// the popover reaches it, and the popover closing at a press outside lets the well go.
TEST(ProfileColorWellTest, ClicksOpenThePopoverAboveTheWellAndClosingDeactivatesIt)
{
    const std::unique_ptr<QWidget> window = shownInterface(QStringLiteral("ProfileWell.ui"));
    ASSERT_TRUE(window);
    auto *well = window->findChild<VXColorWell *>(QStringLiteral("profileWell"));
    ASSERT_TRUE(well);
    EXPECT_EQ(well->iccProfileName(), QStringLiteral("sRGB"));
    ActionCounter counter;
    well->setTarget(&counter);
    well->setColor(Color::calibratedRGB(0.5, 0.5, 0.5, 1));

    QTest::mouseClick(well, Qt::LeftButton, {}, QPoint(20, 12));
    platform::controls::Popover *popover = well->colorPopOver();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->isShown());
    EXPECT_FALSE(VXColorWell::panelOwner()) << "the shared colour panel is not involved";
    const QRect panel(popover->panel()->mapTo(window.get(), QPoint()), popover->panel()->size());
    const QRect wellFrame = well->geometry();
    EXPECT_LT(panel.bottom(), wellFrame.top()) << "above the well";
    EXPECT_NEAR(panel.center().x(), wellFrame.center().x(), 1);

    VXColorPickerController *picker = well->colorController();
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker->hsvColorPicker(), Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_NEAR(platform::imaging::toQColor(well->color()).hsvHueF(), 0.75, 0.01);
    EXPECT_EQ(well->color(), picker->currentColor().withAlpha(well->color().alpha()));
    EXPECT_GT(counter.count, 0) << "the well sends its action";

    // A press outside the popover closes it; the well lets its controller and popover go.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(well->colorController(), nullptr);
    EXPECT_EQ(well->colorPopOver(), nullptr);
}

// A special colour chosen by a person in the well's popover, with the popover's check box (the
// well offers one) or its pop-up (the well offers several), is drawn over the middle of the well
// once the popover has closed; choosing no special colour again shows the plain colour there.
TEST(ProfileColorWellTest, TheChosenSpecialColourIsDrawnAsASwatchOverTheWell)
{
    // The shared colour panel an earlier test opened would lie over the well.
    platform::appkit::ColourPanel::shared().hide();
    const std::unique_ptr<QWidget> window = shownInterface(QStringLiteral("ProfileWell.ui"));
    ASSERT_TRUE(window);
    auto *well = window->findChild<VXColorWell *>(QStringLiteral("profileWell"));
    ASSERT_TRUE(well);
    ActionCounter counter;
    well->setTarget(&counter);
    const QColor plain(200, 20, 20);
    well->setColor(platform::imaging::colorFromQColor(plain));
    const QList<VXColorWell::SpecialColor> specials = {{1, QStringLiteral("Auto"), Color::deviceRGB(0.2, 0.6, 0.9, 1), {}},
                                                       {2, QStringLiteral("Photo"), Color::deviceRGB(0.9, 0.8, 0.1, 1), {}}};
    const QPoint middle(well->width() / 2, well->height() / 2);
    const auto closePopover = [&] {
        ASSERT_TRUE(clickVisible(window.get(), QPoint(10, 10)));
        ASSERT_EQ(well->colorPopOver(), nullptr);
    };
    const auto openPicker = [&]() -> VXColorPickerController * {
        EXPECT_TRUE(clickVisible(well));
        return well->colorController();
    };
    // Picks the item of that title from the pop-up's menu, as a person does.
    const auto choose = [](platform::controls::PopUpButton *popUp, const QString &title) {
        ASSERT_TRUE(clickVisible(popUp));
        ASSERT_TRUE(popUp->isMenuOpen());
        QMenu &menu = popUp->menu();
        QAction *item = popUp->itemAtIndex(popUp->indexOfItemWithTitle(title));
        ASSERT_TRUE(item);
        ASSERT_TRUE(clickVisible(&menu, menu.actionGeometry(item).center()));
    };

    struct Case {
        const char *what;
        int offered;
        QString chosen;
    };
    for (const Case &test : {Case{"one offered: the check box", 1, QStringLiteral("Auto")},
                             Case{"two offered: the pop-up", 2, QStringLiteral("Photo")}}) {
        SCOPED_TRACE(test.what);
        well->setSpecialColors(specials.mid(0, test.offered));
        EXPECT_TRUE(showsColour(drawnImage(well), middle, plain)) << "the plain colour before a choice";

        VXColorPickerController *picker = openPicker();
        ASSERT_TRUE(picker);
        const int before = counter.count;
        if (test.offered == 1)
            ASSERT_TRUE(clickVisible(picker->specialCheckBox()));
        else
            choose(picker->specialPopUpButton(), test.chosen);
        ASSERT_TRUE(well->specialColor());
        EXPECT_EQ(well->specialColor()->name, test.chosen);
        EXPECT_EQ(counter.count, before + 1) << "the choice tells the target";
        closePopover();
        const VXColorWell::SpecialColor &special = specials[test.offered - 1];
        EXPECT_TRUE(showsColour(drawnImage(well), middle, platform::imaging::toQColor(special.color)))
            << "the special colour's swatch";

        picker = openPicker();
        ASSERT_TRUE(picker);
        if (test.offered == 1)
            ASSERT_TRUE(clickVisible(picker->specialCheckBox()));
        else
            choose(picker->specialPopUpButton(), picker->specialPopUpButton()->itemTitles().first());
        EXPECT_FALSE(well->specialColor());
        closePopover();
        EXPECT_TRUE(showsColour(drawnImage(well), middle, plain)) << "the plain colour again";
    }
}

}  // namespace

namespace {

// What a well is bound to: the colour of a model object.
class ColourModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor colour MEMBER colour NOTIFY colourChanged)
public:
    QColor colour;
signals:
    void colourChanged();
};

// A well without a colour profile placed by an interface file, bound to a model's colour and
// telling a target; the test runs with the well continuous and not.
class PanelWellTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        window = shownInterface(QStringLiteral("PanelWell.ui"));
        ASSERT_TRUE(window);
        well = window->findChild<VXColorWell *>(QStringLiteral("panelWell"));
        ASSERT_TRUE(well);
        well->setTarget(&counter);
        well->setContinuous(GetParam());
        model.colour = bound;
        ASSERT_TRUE(platform::appkit::ValueBinding::bindToModel(well, "objectValue", &model, "colour"));
    }
    void TearDown() override
    {
        if (well)
            well->deactivate();
        platform::appkit::ColourPanel::shared().hide();
    }

    const QColor bound{150, 30, 40};
    std::unique_ptr<QWidget> window;
    VXColorWell *well = nullptr;
    ColourModel model;
    ActionCounter counter;
};

}  // namespace

// A click on the well opens the shared panel on the bound colour; a drag in the panel's colour
// field then reaches the well, its model and its target at every step while the well is
// continuous, and once at the release while it is not.
TEST_P(PanelWellTest, WhileThePanelIsOpenTheWellItsModelAndItsTargetFollowADrag)
{
    EXPECT_EQ(well->colour(), bound) << "the well shows its model's colour";
    ASSERT_TRUE(clickVisible(well));
    ASSERT_EQ(VXColorWell::panelOwner(), well);
    const QColorDialog &panel = platform::appkit::ColourPanel::shared();
    EXPECT_EQ(panel.currentColor(), bound) << "the panel opens on the well's colour";
    EXPECT_EQ(model.colour, bound) << "opening the panel changes nothing";
    EXPECT_EQ(counter.count, 0);

    struct Seen {
        QColor well, model;
        int actions;
    };
    QList<Seen> whileHeld;
    ASSERT_TRUE(dragVisible(ColourPanelParts::colourField(), QPoint(20, 20), QPoint(150, 120), 4, {},
                            [&](int) { whileHeld.append({well->colour(), model.colour, counter.count}); }));
    const QColor dragged = panel.currentColor();
    ASSERT_NE(dragged, bound);
    ASSERT_EQ(whileHeld.size(), 4);
    for (int step = 0; step < whileHeld.size(); ++step) {
        const Seen &seen = whileHeld[step];
        if (GetParam()) {
            EXPECT_NE(seen.well, step == 0 ? bound : whileHeld[step - 1].well) << "a new colour at move " << step;
            EXPECT_EQ(seen.model, seen.well) << "the model follows at move " << step;
            EXPECT_EQ(seen.actions, step + 2) << "the press and each move tell the target";
        } else {
            EXPECT_EQ(seen.well, bound) << "nothing before the release, move " << step;
            EXPECT_EQ(seen.model, bound);
            EXPECT_EQ(seen.actions, 0);
        }
    }
    EXPECT_EQ(well->colour(), dragged);
    EXPECT_EQ(platform::imaging::toQColor(well->color()), dragged);
    EXPECT_EQ(model.colour, dragged);
    EXPECT_EQ(counter.count, GetParam() ? 5 : 1);

    // A second click on the well lets the panel go; the colour stays.
    ASSERT_TRUE(clickVisible(well));
    EXPECT_FALSE(VXColorWell::panelOwner());
    EXPECT_EQ(model.colour, dragged);
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelWellTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Continuous" : "NotContinuous"); });

#include "ColorWellTest.moc"
