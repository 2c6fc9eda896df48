#include "ColorControlsFixture.h"

#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorButtonLayout.h"

#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QTest>

using namespace Tessarine;
using Position = VXColorButtonLayout::Position;
using Scaling = VXColorButtonLayout::Scaling;

namespace {

// Source-over of two colours, as the face lands on the background layer.
QColor layeredOver(const QColor &top, const QColor &bottom)
{
    const double ta = top.alphaF(), ba = bottom.alphaF();
    const double a = ta + ba * (1 - ta);
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    auto mix = [&](double t, double b) { return (t * ta + b * ba * (1 - ta)) / a; };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())), float(a));
}

void expectNear(const QColor &seen, const QColor &wanted, const char *what)
{
    EXPECT_NEAR(seen.red(), wanted.red(), 3) << what;
    EXPECT_NEAR(seen.green(), wanted.green(), 3) << what;
    EXPECT_NEAR(seen.blue(), wanted.blue(), 3) << what;
    EXPECT_NEAR(seen.alpha(), wanted.alpha(), 3) << what;
}

}  // namespace

TEST(VXColorButtonLayoutTest, ContentSizesAndPlaces)
{
    VXColorButtonLayout model;
    model.titleSize = QSizeF(60, 16);
    model.imageSize = QSizeF(16, 16);
    struct Case {
        Position position;
        QSizeF intrinsic;
    } sizes[] = {
        {Position::Left, {104, 22}},      {Position::Right, {104, 22}},    {Position::Below, {80, 42}},
        {Position::ImageOnly, {36, 22}},  {Position::NoImage, {80, 22}},   {Position::Overlaps, {80, 22}},
    };
    for (const Case &c : sizes) {
        model.position = c.position;
        EXPECT_EQ(model.intrinsicSize(), c.intrinsic) << int(c.position);
    }

    // In a 200 × 30 button: C = (10, 3, 180, 24).
    model.bounds = QSizeF(200, 30);
    model.position = Position::Left;
    auto places = model.layout();
    EXPECT_EQ(places.image, QRectF(10, 7, 16, 16));
    EXPECT_EQ(places.title, QRectF(34, 7, 156, 16));
    model.position = Position::ImageOnly;
    EXPECT_TRUE(model.layout().title.isEmpty());
    model.position = Position::NoImage;
    EXPECT_TRUE(model.layout().image.isEmpty());
    EXPECT_EQ(model.layout().title, QRectF(70, 7, 60, 16));

    // Hugging, image at the right, left alignment: the title keeps its centred place and the
    // image follows it.
    model.position = Position::Right;
    model.hugsTitle = true;
    model.alignment = Qt::AlignLeft;
    places = model.layout();
    EXPECT_EQ(places.title, QRectF(70, 7, 60, 16));
    EXPECT_EQ(places.image.x(), 70 + 60 + 8);
    model.position = Position::Left;
    model.alignment = Qt::AlignHCenter;
    places = model.layout();
    EXPECT_EQ(places.image.x(), 58);
    EXPECT_EQ(places.title.x(), 58 + 16 + 8);

    // Too large an image shrinks with its aspect; stacked, the title sits above it (y upwards).
    model.hugsTitle = false;
    model.imageSize = QSizeF(80, 40);
    model.position = Position::Left;
    EXPECT_EQ(model.layout().image.size(), QSizeF(48, 24));
    model.position = Position::Below;
    places = model.layout();
    EXPECT_EQ(places.image.size(), QSizeF(8, 4));
    EXPECT_GT(places.title.y(), places.image.y());
}

TEST(VXColorButtonLayoutTest, EmptyImagesAndNoRoomLayOutAsNothing)
{
    VXColorButtonLayout model;
    model.bounds = QSizeF(40, 20);
    model.titleSize = QSizeF(60, 16);
    for (const QSizeF image : {QSizeF(0, 0), QSizeF(16, 0), QSizeF(16, 16)}) {
        model.imageSize = image;
        for (const Scaling scaling : {Scaling::ProportionallyDown, Scaling::AxesIndependently, Scaling::ProportionallyUpOrDown}) {
            model.scaling = scaling;
            model.position = Position::Left;
            const QRectF placed = model.layout().image;
            EXPECT_GE(placed.width(), 0);
            EXPECT_GE(placed.height(), 0);
            EXPECT_TRUE(std::isfinite(placed.x()) && std::isfinite(placed.y()));
        }
    }
}

using VXColorButtonTest = ColorControlsFixture;

TEST_F(VXColorButtonTest, IntrinsicSizeMeasuresTheTitleInItsFont)
{
    using Position = platform::controls::Button::ImagePosition;
    auto *ok = outlet<VXColorButton>("okButton");
    const QSizeF titleOnly = ok->intrinsicContentSize();
    EXPECT_GT(titleOnly.width(), 20) << "the title and 10 points of padding either side";
    QImage square(16, 16, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::black);
    ok->setImage(square);
    // Padding 10 × 3 on every side, gutter 8 beside and 4 above or below the title.
    ok->setImagePosition(Position::ImageOnly);
    EXPECT_EQ(ok->intrinsicContentSize(), QSizeF(36, 22));
    ok->setImagePosition(Position::Left);
    EXPECT_EQ(ok->intrinsicContentSize(), QSizeF(titleOnly.width() + 24, std::max(titleOnly.height(), 22.0)));
    ok->setImagePosition(Position::Above);
    EXPECT_EQ(ok->intrinsicContentSize(), QSizeF(std::max(titleOnly.width(), 36.0), titleOnly.height() + 20));
    ok->setImagePosition(Position::Overlaps);
    EXPECT_EQ(ok->intrinsicContentSize(), QSizeF(std::max(titleOnly.width(), 36.0), std::max(titleOnly.height(), 22.0)));
    EXPECT_EQ(ok->titleFont().pointSizeF(), 13);
    ok->setControlSize(platform::appkit::Control::ControlSize::Small);
    EXPECT_EQ(ok->titleFont().pointSizeF(), 11);
}

TEST_F(VXColorButtonTest, StateColoursOnRenderedPixels)
{
    auto *button = outlet<VXColorButton>("localizedButton");
    button->setTitle(QString());
    const QPoint middle(60, 15);
    const QColor background = named("controlBackground");

    expectNear(rendered(button).pixelColor(middle), layeredOver(named("selectedControl"), background), "enabled face");
    button->setHighlighted(true);
    expectNear(rendered(button).pixelColor(middle), named("selectedControlActive"), "pressed face");
    button->setHighlighted(false);
    button->setEnabled(false);
    const QColor disabledFace = layeredOver(named("disabledControlUI"), background);
    expectNear(rendered(button).pixelColor(middle), disabledFace, "disabled face");

    // Content at 40 %: a template square in the disabled text colour over the disabled face.
    QImage square(20, 20, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::black);
    button->setImage(square);
    button->setImageIsTemplate(true);
    button->setImagePosition(platform::controls::Button::ImagePosition::ImageOnly);
    QColor content = named("disabledControlText");
    content.setAlphaF(content.alphaF() * 0.4f);
    expectNear(rendered(button).pixelColor(middle), layeredOver(content, disabledFace), "disabled content");
}

TEST_F(VXColorButtonTest, TheDefaultButtonDrawsInvertedWithoutItsBackground)
{
    auto *ok = outlet<VXColorButton>("okButton");
    EXPECT_TRUE(ok->isEffectivelyInverted());
    EXPECT_EQ(ok->textColor(), named("controlBackground"));
    ok->setTitle(QString());
    // The inverted face covers the corner pixels the plain face leaves to the background.
    const QImage image = rendered(ok);
    expectNear(image.pixelColor(60, 1), named("selectedControl"), "inverted face edge");
    auto *plain = outlet<VXColorButton>("localizedButton");
    EXPECT_FALSE(plain->isEffectivelyInverted());
    EXPECT_EQ(plain->textColor(), named("controlText"));
}

TEST_F(VXColorButtonTest, ClicksReturnAndActionMenus)
{
    auto *cancel = outlet<VXColorButton>("localizedButton");
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    EXPECT_EQ(sent("cancel:"), 1);
    QTest::keyClick(&root(), Qt::Key_Return);
    EXPECT_EQ(sent("confirm:"), 1);

    cancel->setImagePosition(platform::controls::Button::ImagePosition::Left);
    QMenu menu;
    menu.addAction(QStringLiteral("First"));
    cancel->setActionMenu(&menu);
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    EXPECT_EQ(sent("cancel:"), 1) << "the menu pops up instead";
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    // The pop-up symbol stands in for the image, tinted.
    EXPECT_FALSE(cancel->contentLayout().image.isEmpty());
}

TEST_F(VXColorButtonTest, HoverFaceFollowsThePointer)
{
    auto *hover = outlet<VXColorButton>("hoverButton");
    hover->setTitle(QString());
    QTest::mouseMove(&root(), QPoint(5, 150));
    QTest::mouseMove(hover, QPoint(-5, 100));
    EXPECT_FALSE(hover->isMouseInside());
    const QColor empty = rendered(hover).pixelColor(60, 15);
    EXPECT_EQ(empty.alpha(), 0);
    QTest::mouseMove(hover, hover->rect().center());
    EXPECT_TRUE(hover->isMouseInside());
    EXPECT_GT(rendered(hover).pixelColor(60, 15).alpha(), 0);
    QTest::mouseMove(&root(), QPoint(5, 150));
    EXPECT_FALSE(hover->isMouseInside());
}

TEST_F(VXColorButtonTest, TranslatesOnceUnlessLocalized)
{
    load({QStringLiteral("de")});
    EXPECT_EQ(outlet<VXColorButton>("okButton")->toolTip(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(outlet<VXColorButton>("localizedButton")->title(), QStringLiteral("Cancel"));
    EXPECT_EQ(outlet<VXColorButton>("hoverButton")->title(), QStringLiteral("Unknown title"));
    EXPECT_EQ(outlet<VXColorButton>("localizedButton")->padding(), QSizeF(12, 4));
    EXPECT_EQ(outlet<VXColorButton>("hoverButton")->normalImage().capInsets().left, 5) << "an image set by name";
}

TEST_F(VXColorButtonTest, AReassignedPaletteStopsRepaintsFromTheOldOne)
{
    auto *button = outlet<VXColorButton>("localizedButton");
    QVXPalette first(std::nullopt, std::nullopt);
    QVXPalette second(std::nullopt, std::nullopt);
    button->setPalette(&first);
    button->setPalette(&second);
    first.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(platform::appkit::ViewAppearance::own(*button), std::nullopt);
    second.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(platform::appkit::ViewAppearance::own(*button), platform::appkit::Appearance::Kind::dark);
    EXPECT_EQ(&button->usedPalette(), &second);
    expectNear(rendered(button).pixelColor(60, 15), layeredOver(named("selectedControl", second), named("controlBackground", second)),
               "drawn with the new palette");
    button->setPalette(nullptr);
}

TEST_F(VXColorButtonTest, AWindowPaletteServesControlsWithoutTheirOwn)
{
    QVXPalette dark(std::nullopt, std::nullopt);
    dark.setMode(QVXPalette::Mode::dark);
    PaletteWindowView window;
    window.setPalette(&dark);
    auto *button = new VXColorButton(&window);
    EXPECT_EQ(&button->usedPalette(), &dark);
    QVXPalette own(std::nullopt, std::nullopt);
    button->setPalette(&own);
    EXPECT_EQ(&button->usedPalette(), &own);
    button->setPalette(nullptr);
}

TEST(VXColorButtonImagesTest, TheFrameworkArtworkLoadsWithItsTableRow)
{
    platform::foundation::LogCapture log;
    VXColorButton button;
    EXPECT_FALSE(log.contains("ColorButton is missing")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(button.normalImage().size(), QSizeF(20, 20));
    EXPECT_TRUE(button.normalImage().isTemplate());
    EXPECT_EQ(button.normalImage().capInsets().left, 6);
}
