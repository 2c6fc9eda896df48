/*
 * Checks the QVXExtension helpers and the shadow catalog against real widgets, layers and a
 * property list from the test data. The tests build their own objects and read results back
 * through public getters, so what they pin is behaviour a caller can see. The style kit test is
 * the exception: its entry goes into VXStyleKitRegistry through a static call, and the helpers
 * then find it by kit and entry name. Delayed work is made to happen by running the event loop by
 * hand.
 */
#include "library/interface/CategoryPopUpEntries.h"
#include "library/interface/ScrollToShowFrame.h"
#include "library/interface/ViewAndLayoutHelpers.h"
#include "library/resources/DeferredChangeAndStyleKitCalls.h"
#include "library/resources/VXShadowCatalog.h"
#include "library/resources/VXStyleKitRegistry.h"

#include "platform/animation/Layer.h"
#include "platform/animation/Transform3D.h"
#include "platform/appkit/View.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/imaging/QColorBridge.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QWidgetAction>
#include <QCoreApplication>

#include <numbers>

using platform::controls::LayoutConstraint;
using platform::controls::PopUpButton;

namespace {

// The property can be reached by its string name, and its notify signal takes the value as an
// argument. Nothing in the class emits that signal, so a 7 that is heard was sent from outside.
class Observed : public QObject {
    Q_OBJECT
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
public:
    int level() const { return 7; }
signals:
    void levelChanged(int level);
};

TEST(Categories, DelayedChangeIsHeardAfterTheCurrentEventAndNotForAGoneObject)
{
    Observed observed;
    QList<int> heard;
    QObject::connect(&observed, &Observed::levelChanged, [&](int level) { heard << level; });
    // The call only queues the notification, so the list is still empty on the next line. The 7
    // arrives once processEvents has run.
    QVXExtension::delayedChangeValueForKey(&observed, QStringLiteral("level"));
    EXPECT_TRUE(heard.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, QList<int>{7});

    // Held by pointer so that it can be destroyed between the request and the event loop. There is
    // no expectation at the end: the test passes if the pending call is dropped with its object.
    auto gone = std::make_unique<Observed>();
    QVXExtension::delayedChangeValueForKey(gone.get(), QStringLiteral("level"));
    gone.reset();
    QCoreApplication::processEvents();
}

TEST(Categories, OnlyRegisteredStyleKitEntriesAreCalledByName)
{
    // What is registered is a function, not a colour. The colour is made when the invocation is
    // run.
    VXStyleKitRegistry::registerColor(QStringLiteral("CategoryKit"), QStringLiteral("accent"),
                                      [] { return platform::foundation::Color::deviceRGB(1, 0, 0, 1); });
    EXPECT_EQ(QVXExtension::siganturForName(QStringLiteral("CategoryKit"), QStringLiteral("accent")),
              QVXExtension::StyleKitSignature::Color);
    // There are two levels to unwrap: the lookup may give no invocation, and running one may give
    // no value. Only then is the type of the value looked at.
    const auto invocation = QVXExtension::invocationForSignatur(QStringLiteral("CategoryKit"), QStringLiteral("accent"));
    ASSERT_TRUE(invocation);
    const auto value = (*invocation)();
    ASSERT_TRUE(value && std::holds_alternative<platform::foundation::Color>(*value));
    // The first two are real QObject member names, which a lookup by reflection could find. They
    // must fail like the empty name, since only what was registered may be called.
    for (const QString &name : {QStringLiteral("deleteLater"), QStringLiteral("destroyed"), QString()}) {
        EXPECT_FALSE(QVXExtension::siganturForName(QStringLiteral("CategoryKit"), name));
        EXPECT_FALSE(QVXExtension::invocationForSignatur(QStringLiteral("CategoryKit"), name));
    }
}

TEST(Categories, PopUpHeadersIndentTheirEntriesUntilAPlainOne)
{
    PopUpButton popUp;
    // A trailing "-" makes a header, so "Blur-" becomes "Blur". Entries after it that start with
    // that word have it moved to the end and are indented: "Blur Gaussian" turns into "Gaussian
    // Blur" at level 1. A lone "-" is a separator. Each string gives one item, so the indexes
    // below follow this list.
    QVXExtension::addEntries(popUp, {QStringLiteral("Blur-"), QStringLiteral("Blur Gaussian"),
                                     QStringLiteral("Blur Motion"), QStringLiteral("-"), QStringLiteral("Sepia"),
                                     QStringLiteral("Lonely-"), QStringLiteral("Blur Later")});
    const QList<QAction *> items = popUp.itemArray();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Blur"));
    EXPECT_TRUE(items[0]->property("isCategoryHeader").toBool());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Gaussian Blur"));
    // A plain action cannot colour part of its text, so the entry carries a label as its default
    // widget while text() still answers with the plain title.
    auto *styled = qobject_cast<QWidgetAction *>(items[1]);
    ASSERT_NE(styled, nullptr);
    auto *label = qobject_cast<QLabel *>(styled->defaultWidget());
    ASSERT_NE(label, nullptr);
    // The colour is searched for as "#ffc0c0c0", alpha first, so the label has to write it in that
    // form.
    EXPECT_TRUE(label->text().contains(QColor(Qt::lightGray).name(QColor::HexArgb))) << "the category in grey";
    EXPECT_EQ(PopUpButton::indentationLevel(items[1]), 1);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Motion Blur"));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4]->text(), QStringLiteral("Sepia"));
    EXPECT_EQ(PopUpButton::indentationLevel(items[4]), 0);
    EXPECT_EQ(items[5]->text(), QStringLiteral("Lonely"));
    EXPECT_EQ(items[6]->text(), QStringLiteral("Blur Later")) << "a header of another word closed the category";
    EXPECT_EQ(PopUpButton::indentationLevel(items[6]), 0);
}

TEST(Categories, ScrollingShowsAFrameWithTheLeastMovement)
{
    platform::controls::ScrollView scroll;
    scroll.resize(200, 200);
    auto *document = new QWidget;
    document->resize(1000, 1000);
    scroll.setDocumentView(document);
    scroll.show();
    auto *clip = scroll.contentView();
    // Read from the clip view rather than taken as 200 by 200, because the scroll view may keep
    // some of its size for itself. The expected origins below depend on it.
    const QSizeF visible = clip->size();
    clip->setBoundsOrigin(QPointF(100, 100));

    struct Case {
        QRectF frame;
        bool topLeft;
        QPointF expected;
    };
    const double w = visible.width(), h = visible.height();
    // The visible area starts at (100, 100) in every case. A frame from 500 to 520 lies past its
    // end, so the least movement puts 520 at the far edge, at an origin of 520 - w. Asking for the
    // top left in the fourth case changes x only, to 500; y still moves the least.
    const Case cases[] = {
        {QRectF(120, 120, 20, 20), false, QPointF(100, 100)},                      // already visible
        {QRectF(10, 20, 20, 20), false, QPointF(10, 20)},                          // before: its start
        {QRectF(500, 600, 20, 20), false, QPointF(520 - w, 620 - h)},              // after: its end
        {QRectF(500, 600, 20, 20), true, QPointF(500, 620 - h)},                   // asked: left edge
        {QRectF(0, 0, 900, 900), false, QPointF(100, 100)},                        // larger, covering
        {QRectF(300, 300, 900, 900), true, QPointF(300, 300)},                     // larger, top left
    };
    for (const Case &test : cases) {
        // The least movement depends on where the view stands, so each case has to start from the
        // same origin and not from the last result.
        clip->setBoundsOrigin(QPointF(100, 100));
        QVXExtension::scrollShowingFrame(scroll, test.frame, test.topLeft, false);
        EXPECT_EQ(clip->boundsOrigin(), test.expected) << test.frame.x() << "," << test.frame.y();
    }
}

TEST(Categories, RatioAndGlobalLayerRotation)
{
    QWidget wide;
    wide.resize(200, 100);
    EXPECT_DOUBLE_EQ(QVXExtension::ratio(&wide), 2.0);
    QWidget flat;
    // With no height there is nothing to divide by, and the ratio falls back to 1.
    flat.resize(200, 0);
    EXPECT_DOUBLE_EQ(QVXExtension::ratio(&flat), 1.0);
    // A height of 0.25 times the width means a ratio of 1 / 0.25 = 4. The constraint now decides
    // the answer, in place of the 2.0 that came from 200 by 100.
    auto *aspect = LayoutConstraint::create(&wide, LayoutConstraint::Attribute::Height, LayoutConstraint::Relation::Equal,
                                            &wide, LayoutConstraint::Attribute::Width, 0.25, 0);
    ASSERT_NE(aspect, nullptr);
    EXPECT_DOUBLE_EQ(QVXExtension::ratio(&wide), 4.0);
    // The copy keeps the multiplier but starts inactive, so copying alone adds no second
    // constraint to the layout.
    LayoutConstraint *copied = QVXExtension::copy(*aspect);
    EXPECT_EQ(copied->multiplier(), 0.25);
    EXPECT_FALSE(copied->isActive());

    platform::appkit::View view;
    view.layer().setContentsScale(2);
    EXPECT_EQ(QVXExtension::contentsScale(view), 2);

    auto root = std::make_shared<platform::animation::Layer>();
    auto child = std::make_shared<platform::animation::Layer>();
    root->addSublayer(child);
    child->setBounds(QRectF(0, 0, 50, 50));
    EXPECT_NEAR(QVXExtension::globalLayerRotation(*child), 0.0, 1e-9);
    for (const double sign : {1.0, -1.0}) {
        child->setTransform(platform::animation::Transform3D::rotation(sign * std::numbers::pi / 2, 0, 0, 1));
        // Counter-clockwise on screen is positive: the layer's x axis then points up the screen.
        const double up = child->convertPointTo(QPointF(0, 0), root.get()).y()
                          - child->convertPointTo(QPointF(100, 0), root.get()).y();
        // A quarter turn lays the x axis along y, so "up" is about 100 or -100 and its sign is
        // clear. Taking the expected sign from converted points keeps the test free of any
        // assumption about which way a positive angle turns.
        EXPECT_NEAR(QVXExtension::globalLayerRotation(*child), up > 0 ? 90.0 : -90.0, 1e-6);
    }
}

TEST(ShadowCatalog, StylesGiveShadowsAndTextColoursAndUnknownNamesNothing)
{
    const VXShadowCatalog catalog =
        VXShadowCatalog::initWithContentsOfFile(testsupport::testDataPath(QStringLiteral("Shadows/Styles.plist")));
    const auto full = catalog.shadowWithName(QStringLiteral("Full"));
    ASSERT_TRUE(full);
    // Both sides are reduced to 8 bits a channel before comparing, so an alpha of 0.5 need not
    // match exactly as a floating-point number.
    EXPECT_EQ(full->color.toRgb().rgba(), QColor::fromRgbF(1, 0, 0, 0.5).rgba());
    EXPECT_EQ(full->offset, QSizeF(2, 3)) << "styles are written with y up";
    EXPECT_EQ(full->blurRadius, 4);
    EXPECT_EQ(platform::imaging::toQColor(*catalog.textColorForShadowWithName(QStringLiteral("Full"))).toRgb().rgba(),
              qRgb(0, 0, 255));

    const auto hex = catalog.shadowWithName(QStringLiteral("Hex"));
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->color.toRgb().rgba(), qRgb(0x33, 0xCC, 0x99));
    EXPECT_EQ(platform::imaging::toQColor(*catalog.textColorForShadowWithName(QStringLiteral("Hex"))).toRgb().rgba(),
              qRgb(0xFF, 0x80, 0x00));

    // This style still yields a complete shadow: no vertical offset, no blur, and opaque black for
    // both the shadow and the text.
    const auto bare = catalog.shadowWithName(QStringLiteral("NoVerticalOffset"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->offset, QSizeF(5, 0));
    EXPECT_EQ(bare->blurRadius, 0);
    EXPECT_EQ(bare->color.toRgb().rgba(), qRgb(0, 0, 0));
    EXPECT_EQ(platform::imaging::toQColor(*catalog.textColorForShadowWithName(QStringLiteral("NoVerticalOffset")))
                  .toRgb().rgba(),
              qRgb(0, 0, 0));

    EXPECT_FALSE(catalog.shadowWithName(QStringLiteral("Missing")));
    EXPECT_FALSE(catalog.textColorForShadowWithName(QStringLiteral("Missing")));
    // A file that cannot be read gives a catalog without styles, not a failure, so callers only
    // have to handle a missing shadow.
    EXPECT_FALSE(VXShadowCatalog::initWithContentsOfFile(QStringLiteral("/nonexistent.plist"))
                     .shadowWithName(QStringLiteral("Full")));
    for (const QString &name : {QStringLiteral("GlowButtonOff"), QStringLiteral("GlowButtonOnHover")})
        EXPECT_TRUE(VXShadowCatalog::sharedShadowCatalog().shadowWithName(name)) << name.toStdString();
}

}  // namespace

#include "CategoriesTest.moc"
