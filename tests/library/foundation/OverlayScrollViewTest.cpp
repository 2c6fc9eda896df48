/*
 * Checks that the overlay scroll view gives its content the full bounds with the scrollers on top,
 * and that the knob style follows the view's setting. A plain ScrollView of the same size serves
 * as the contrast at the end.
 */
#include "library/browsers/VXOverlayScrollView.h"

#include "platform/controls/ClipView.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

namespace {

using platform::controls::ScrollView;

TEST(OverlayScrollView, TheContentRunsUnderTheScrollersWithAKnobSuitingTheView)
{
    QWidget window;
    window.resize(300, 200);
    auto *scrollView = new VXOverlayScrollView(&window);
    scrollView->setHasHorizontalScroller(true);
    scrollView->setGeometry(0, 0, 200, 100);
    auto *document = new QWidget;
    // Larger than the 200 by 100 view both ways, so there is something to scroll in either
    // direction.
    document->resize(400, 400);
    scrollView->setDocumentView(document);
    window.show();

    EXPECT_EQ(scrollView->contentView()->geometry(), QRect(0, 0, 200, 100)) << "the whole bounds, scrollers over it";
    EXPECT_TRUE(scrollView->verticalScroller()->isVisible());
    // QRect::right() is left + width - 1, so a scroller inside a view 200 wide ends at 199 at
    // most.
    EXPECT_LT(scrollView->verticalScroller()->geometry().right(), 200);
    EXPECT_EQ(scrollView->documentVisibleRect().size(), QSizeF(200, 100));
    EXPECT_EQ(window.findChildren<QScrollBar *>().size(), 2);

    struct Case {
        ScrollView::KnobStyle view;
        ScrollView::KnobStyle vertical;
    };
    // Default is the one style that does not pass through unchanged: the scroller resolves it to
    // Dark.
    for (const Case c : {Case{ScrollView::KnobStyle::Light, ScrollView::KnobStyle::Light},
                         Case{ScrollView::KnobStyle::Default, ScrollView::KnobStyle::Dark},
                         Case{ScrollView::KnobStyle::Dark, ScrollView::KnobStyle::Dark}}) {
        scrollView->setScrollerKnobStyle(c.view);
        EXPECT_EQ(ScrollView::knobStyle(scrollView->verticalScroller()), c.vertical);
    }

    scrollView->resize(250, 150);
    EXPECT_EQ(scrollView->contentView()->geometry(), QRect(0, 0, 250, 150)) << "laid out again with each resize";

    ScrollView plain;
    plain.resize(200, 100);
    plain.show();
    EXPECT_LT(plain.contentView()->width(), 200) << "a plain scroll view keeps its scrollers beside the content";
}

}  // namespace
