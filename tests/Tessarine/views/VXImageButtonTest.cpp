#include "ViewEvents.h"

#include "Tessarine/views/VXImageButton.h"

#include "platform/appkit/View.h"
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using Tessarine::VXImageButton;
using platform::foundation::Bundle;

namespace {

// A one-colour image whose size tells it apart.
QImage swatch(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Two bundle folders: the program's and the framework's, each with its own images.
class ImageButtonBundles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QDir(m_folder.path()).mkpath(QStringLiteral("main"));
        QDir(m_folder.path()).mkpath(QStringLiteral("framework"));
        // "Shared": the program has the normal and hover images, the framework all three.
        save("main", "Shared", 10);
        save("main", "SharedHover", 11);
        save("framework", "Shared", 20);
        save("framework", "SharedHover", 21);
        save("framework", "SharedDown", 22);
        // "Own": the framework's only.
        save("framework", "Own", 30);
        save("framework", "OwnHover", 31);
        save("framework", "OwnDown", 32);
        m_main = std::make_unique<Bundle>(m_folder.path() + QStringLiteral("/main"));
        m_framework = std::make_unique<Bundle>(m_folder.path() + QStringLiteral("/framework"));
        button.setLookupBundles(m_main.get(), m_framework.get());
    }

    void save(const char *bundle, const char *name, int side)
    {
        ASSERT_TRUE(swatch(side, Qt::red).save(m_folder.path() + QLatin1Char('/') + QLatin1String(bundle) +
                                               QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }

    static int side(const QImage &image) { return image.isNull() ? 0 : image.width(); }

    VXImageButton button;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Bundle> m_main, m_framework;
};

TEST_F(ImageButtonBundles, VariantsComeOnlyFromTheBundleThatHadTheNormalImage)
{
    struct Case {
        const char *name;
        int normal, hover, down;
    };
    const Case cases[] = {
        {"Own", 30, 31, 32},     // found only in the framework: all three from there
        {"Shared", 10, 11, 10},  // the program's: its missing "Down" is the normal image, not the framework's
        {"Missing", 0, 0, 0},    // in neither bundle
    };
    for (const Case &c : cases) {
        button.setImageName(QString::fromLatin1(c.name));
        EXPECT_EQ(side(button.image()), c.normal) << c.name;
        EXPECT_EQ(side(button.hoverImage()), c.hover) << c.name;
        EXPECT_EQ(side(button.downImage()), c.down) << c.name;
    }
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(0, 0)) << "no image, no size";
    EXPECT_TRUE(button.currentImage().isNull()) << "nothing is drawn";
}

TEST_F(ImageButtonBundles, AnAbsentNameKeepsTheImagesAndTheSameNameLoadsAgain)
{
    button.setImageName(QStringLiteral("Own"));
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(30, 30));
    button.setImageName(std::nullopt);
    EXPECT_EQ(side(button.image()), 30);
    EXPECT_EQ(side(button.downImage()), 32);

    button.setHoverImage(swatch(5, Qt::blue));
    button.setImageName(QStringLiteral("Own"));
    EXPECT_EQ(side(button.hoverImage()), 31) << "every assignment loads all three images";
}

TEST_F(ImageButtonBundles, PressedWinsOverHoveredAndEveryHoverAssignmentIsReported)
{
    button.setImageName(QStringLiteral("Own"));
    button.resize(40, 40);
    QList<bool> told;
    button.mouseHovered = [&](VXImageButton *sender, bool hovered) {
        EXPECT_EQ(sender, &button);
        told.append(hovered);
    };
    button.setMouseHovered(true);
    button.setMouseHovered(true);
    EXPECT_EQ(told, (QList<bool>{true, true})) << "the same value is reported again";
    EXPECT_EQ(side(button.currentImage()), 31);

    ViewEvents::press(&button, QPointF(20, 20));
    EXPECT_EQ(side(button.currentImage()), 32);
    EXPECT_TRUE(button.isMouseHovered()) << "pressing leaves the hover state alone";
    ViewEvents::release(&button, QPointF(20, 20));
    EXPECT_EQ(side(button.currentImage()), 31);
}

}  // namespace

TEST(ImageButtonGeometry, ImagesArePlacedByTheScaling)
{
    using Scaling = VXImageButton::ImageScaling;
    struct Case {
        QRectF bounds;
        QSizeF image;
        Scaling scaling;
        QRectF expected;
    };
    const Case cases[] = {
        {QRectF(0, 0, 40, 20), QSizeF(30, 30), Scaling::ProportionallyDown, QRectF(10, 0, 20, 20)},
        {QRectF(0, 0, 40, 20), QSizeF(30, 30), Scaling::None, QRectF(5, -5, 30, 30)},
        {QRectF(0, 0, 40, 40), QSizeF(16, 8), Scaling::ProportionallyDown, QRectF(12, 16, 16, 8)},  // never enlarged
        {QRectF(0, 0, 40, 40), QSizeF(16, 8), Scaling::ProportionallyUpOrDown, QRectF(0, 10, 40, 20)},
        {QRectF(0, 0, 40, 20), QSizeF(30, 30), Scaling::AxesIndependently, QRectF(0, 0, 40, 20)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VXImageButton::imageRect(c.bounds, c.image, c.scaling), c.expected) << int(c.scaling);
}

TEST(ImageButtonClicks, OnlyAReleaseInsideSendsTheAction)
{
    platform::appkit::View window;
    window.resize(100, 100);
    int sent = 0;
    window.setCommandHandler(QStringLiteral("removeWithSender:"), [&](QObject *) { ++sent; });
    auto *button = new VXImageButton(&window);
    button->setGeometry(10, 10, 30, 30);
    button->setTarget(&window);
    window.show();

    ViewEvents::press(button, QPointF(15, 15));
    EXPECT_TRUE(button->isMouseDown());
    ViewEvents::release(button, QPointF(15, 15));
    EXPECT_EQ(sent, 0) << "a button without an action sends nothing";

    button->setAction(QStringLiteral("removeWithSender:"));
    ViewEvents::press(button, QPointF(15, 15));
    ViewEvents::drag(button, QPointF(60, 15));
    EXPECT_FALSE(button->isMouseDown()) << "the pressed look leaves with the pointer";
    ViewEvents::release(button, QPointF(60, 15));
    EXPECT_EQ(sent, 0) << "released outside";
    EXPECT_FALSE(button->isMouseDown());

    ViewEvents::press(button, QPointF(15, 15));
    ViewEvents::drag(button, QPointF(60, 15));
    ViewEvents::drag(button, QPointF(16, 16));
    EXPECT_TRUE(button->isMouseDown()) << "and comes back with it";
    ViewEvents::release(button, QPointF(16, 16));
    EXPECT_EQ(sent, 1);
}

TEST(ImageButtonFramework, TheRowListImagesAreInTheFrameworkBundle)
{
    for (const char *name : {"Remove", "MarkedHeader", "MarkedHeaderActive"}) {
        VXImageButton button;
        button.setImageName(QString::fromLatin1(name));
        EXPECT_FALSE(button.image().isNull()) << name;
        EXPECT_NE(button.hoverImage().cacheKey(), button.image().cacheKey()) << name << " has its own hover image";
        EXPECT_NE(button.downImage().cacheKey(), button.image().cacheKey()) << name << " has its own pressed image";
    }
}
