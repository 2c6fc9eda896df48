/*
 * Loads one interface file that places a range of small views and controls, then checks that they
 * come out with the classes and values expected. The class registrations run first, then the load,
 * then the checks, which find their views by outlet name in the one widget tree. The checks are
 * independent of each other except for the window, which stays hidden until the overlay scroll
 * view has to be laid out. Most lookups are asserted before use, so a missing view ends the test
 * there with a plain failure.
 */
#include "library/panels/InterfaceKitClasses.h"
#include "library/views/VX3PartImageView.h"
#include "library/views/VXColumnView.h"
#include "library/views/VXPatternView.h"
#include "library/views/VXArrowView.h"
#include "library/controls/VXFittedTextCell.h"
#include "library/controls/VXFontTextCell.h"
#include "library/views/VXGlassView.h"
#include "library/views/VXHoverSupportView.h"
#include "library/controls/VXLanguagePopUpButton.h"
#include "library/interface/VXLayoutTranslationView.h"
#include "library/controls/VXLeanientNumberFormatter.h"
#include "library/browsers/VXOverlayScrollView.h"
#include "library/views/VXPointingView.h"
#include "library/controls/VXProgressTextCell.h"
#include "library/views/VXRoundedRect.h"
#include "library/controls/VXSegmentedControl.h"
#include "library/browsers/VXShadowedScrollView.h"
#include "library/browsers/VXTableRowView.h"
#include "library/views/VXTabView.h"
#include "library/views/VXTestView.h"
#include "library/controls/VXTextField.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TextField.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {

using platform::appkit::InterfaceLoader;

TEST(SmallViewsFile, AFilePlacingEachSmallViewLoads)
{
    // The loader makes views from class names, so the platform classes and the library's own must
    // be registered before the file is read.
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    registerInterfaceKitClasses();
    InterfaceLoader loader;
    // The root owns the whole loaded tree. The pointers fetched from it below are borrowed and are
    // valid only while it lives.
    std::unique_ptr<QWidget> root(loader.loadFile(testsupport::testDataPath(QStringLiteral("SmallViews.ui"))));
    ASSERT_TRUE(root);
    // Handles events that were posted during the load, so that work put off to the event loop is
    // done before the first check.
    QCoreApplication::processEvents();

    auto *callout = InterfaceLoader::outlet<VXPointingView>(root.get(), QStringLiteral("callout"));
    ASSERT_TRUE(callout);
    EXPECT_EQ(callout->pointingSide(), VXPointingView::Top);
    EXPECT_EQ(callout->arrowTip(), QPointF(60, 100));
    auto *inside = InterfaceLoader::outlet<VXTextField>(root.get(), QStringLiteral("calloutField"));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->parentWidget(), callout->containerView()) << "the file's content goes into the container";

    auto *plate = InterfaceLoader::outlet<VXRoundedRect>(root.get(), QStringLiteral("plate"));
    ASSERT_TRUE(plate);
    EXPECT_DOUBLE_EQ(plate->cornerRadius(), 6);
    // The colour parts are floating point values, so they are compared with a bound or a tolerance
    // and not for exact equality.
    EXPECT_GT(plate->topFillColor().blue(), 0.99);
    EXPECT_NEAR(plate->topFillColor().alpha(), 0.5, 1e-9);
    EXPECT_NEAR(plate->bottomFillColor().alpha(), 0.2, 1e-9) << "defaults stay for what the file leaves out";

    auto *field = InterfaceLoader::outlet<VXTextField>(root.get(), QStringLiteral("nameField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->stringValue(), QStringLiteral("Name"));

    auto *language = InterfaceLoader::outlet<VXLanguagePopUpButton>(root.get(), QStringLiteral("language"));
    ASSERT_TRUE(language);
    // The pop-up fills itself with titles, and the entry for an unknown language must stay ahead
    // of the others.
    EXPECT_EQ(language->itemTitles().first(), QStringLiteral("Unknown"));

    EXPECT_EQ(InterfaceLoader::outlet<VXTabView>(root.get(), QStringLiteral("tab"))->position(), 2u);
    EXPECT_NEAR(InterfaceLoader::outlet<VXGlassView>(root.get(), QStringLiteral("glass"))->color().green(), 0.5, 1e-9);
    auto *arrow = InterfaceLoader::outlet<VXArrowView>(root.get(), QStringLiteral("arrow"));
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->fromDirection(), 3);
    EXPECT_TRUE(arrow->curved());
    EXPECT_TRUE(InterfaceLoader::outlet<VXTestView>(root.get(), QStringLiteral("marker")));
    EXPECT_EQ(InterfaceLoader::outlet<VXColumnView>(root.get(), QStringLiteral("column"))->shade(), 3);
    auto *pattern = InterfaceLoader::outlet<VXPatternView>(root.get(), QStringLiteral("pattern"));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->rotation(), 45);
    EXPECT_NEAR(pattern->color().alpha(), 0.25, 1e-9);
    EXPECT_TRUE(InterfaceLoader::outlet<VX3PartImageView>(root.get(), QStringLiteral("bar")));
    auto *translation = InterfaceLoader::outlet<VXLayoutTranslationView>(root.get(), QStringLiteral("translation"));
    ASSERT_TRUE(translation);
    EXPECT_TRUE(translation->isActive());
    EXPECT_EQ(translation->autoresizingMask(), 2);
    EXPECT_EQ(translation->size(), QSize(100, 20)) << "the file's frame, held by the constraints";
    // The constraint constant must match the width of the frame in the file: a frame of 100 by 20
    // gives a width constraint of 100.
    EXPECT_DOUBLE_EQ(translation->widthConstraint()->constant(), 100);

    auto *hover = InterfaceLoader::outlet<VXHoverSupportView>(root.get(), QStringLiteral("hover"));
    ASSERT_TRUE(hover);
    EXPECT_TRUE(hover->onlyClicks());
    auto *row = InterfaceLoader::outlet<VXTableRowView>(root.get(), QStringLiteral("row"));
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->selectColor().green(), 0.4, 1e-9);
    auto *shadowed = InterfaceLoader::outlet<VXShadowedScrollView>(root.get(), QStringLiteral("shadowed"));
    // Both the view and its bottom shadow are tested here because the checks below dereference the
    // two of them.
    ASSERT_TRUE(shadowed && shadowed->bottomShadow());
    EXPECT_FALSE(shadowed->showTopShadow());
    // The shadow is a sibling of the scroll view and not its child: the two share one parent.
    EXPECT_EQ(shadowed->bottomShadow()->parentWidget(), shadowed->parentWidget());

    // Finds a text field by outlet name and returns its cell, or null if there is no such field. A
    // cast of null gives null again, so a missing field shows up as a failed check on the cell's
    // class and not as a crash.
    auto cellOf = [&](const char *name) {
        auto *field = InterfaceLoader::outlet<platform::controls::TextField>(root.get(), QString::fromLatin1(name));
        return field ? field->cell() : nullptr;
    };
    auto *progress = qobject_cast<VXProgressTextCell *>(cellOf("progressField"));
    ASSERT_TRUE(progress);
    EXPECT_DOUBLE_EQ(progress->progress(), 0.5);
    EXPECT_TRUE(qobject_cast<VXFittedTextCell *>(cellOf("fittedField")));
    EXPECT_TRUE(qobject_cast<VXFontTextCell *>(cellOf("fontField")));

    auto *segments = InterfaceLoader::outlet<VXSegmentedControl>(root.get(), QStringLiteral("segments"));
    ASSERT_TRUE(segments);
    EXPECT_NEAR(segments->extraWidth(), 0, 1e-9) << "the file's segments fill its frame";
    // The first and third segments have different widths, 30 and 120, so the widths must come from
    // the file and not from an even split of the frame.
    EXPECT_NEAR(segments->widthForSegment(0), 30, 1e-9);
    EXPECT_NEAR(segments->widthForSegment(2), 120, 1e-9);
    auto *overlay = InterfaceLoader::outlet<VXOverlayScrollView>(root.get(), QStringLiteral("overlay"));
    ASSERT_TRUE(overlay);
    // The tree has been hidden until now. Showing it lays out the scroll view, and without that
    // the size checked next would not be settled.
    root->show();
    EXPECT_EQ(overlay->contentView()->size(), QSize(100, 60)) << "under the scrollers, once laid out";
    auto *amount = InterfaceLoader::outlet<platform::controls::TextField>(root.get(), QStringLiteral("amountField"));
    // The formatter is looked at only if the field was found, since && stops at the first false
    // operand.
    ASSERT_TRUE(amount && qobject_cast<VXLeanientNumberFormatter *>(amount->formatter()));
    // The value is read back as a number, 12, and not as the text the field displays.
    EXPECT_DOUBLE_EQ(amount->objectValue().toDouble(), 12);
}

}  // namespace
