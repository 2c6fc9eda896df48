#include "Tessarine/views/VXHorizontalScrollView.h"

#include "platform/controls/ClipView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

using Tessarine::VXHorizontalScrollView;

namespace {

// A scroll view over a document larger than itself both ways, scrolled to the middle.
struct Strip {
    Strip()
    {
        view.resize(200, 100);
        document = new QWidget;
        document->resize(2000, 1000);
        view.setDocumentView(document);
        view.setHasHorizontalScroller(true);
        view.scrollBy({500, 300});
        start = view.documentVisibleRect().topLeft();
    }
    void wheel(const QPoint &pixels, const QPoint &angle)
    {
        QWheelEvent event(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }
    QPointF moved() const { return view.documentVisibleRect().topLeft() - start; }

    VXHorizontalScrollView view;
    QWidget *document = nullptr;
    QPointF start;
};

}  // namespace

TEST(VXHorizontalScrollViewTest, AWheelNotchScrollsSidewaysOnly)
{
    Strip strip;
    strip.wheel(QPoint(), QPoint(0, -120));  // one notch towards the user
    EXPECT_GT(strip.moved().x(), 0);
    EXPECT_EQ(strip.moved().y(), 0);
    Strip back;
    back.wheel(QPoint(), QPoint(0, 120));
    EXPECT_LT(back.moved().x(), 0);
    EXPECT_EQ(back.moved().y(), 0);
}

TEST(VXHorizontalScrollViewTest, TouchpadsKeepBothDirections)
{
    Strip strip;
    strip.wheel(QPoint(-7, -11), QPoint(-7 * 8, -11 * 8));
    EXPECT_EQ(strip.moved(), QPointF(7, 11));
}
