#include "Tessarine/views/VXRatingView.h"

#include "ViewEvents.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

using Tessarine::VXRatingView;

namespace {

QImage rendered(VXRatingView &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The artwork drawn alone at the view's size.
QImage artwork(const platform::appkit::Image &image, const QSize &size)
{
    return image.cgImage().scaled(size).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(VXRatingViewTest, NaturalSizeIsTheFullArtworks)
{
    VXRatingView view;
    ASSERT_FALSE(VXRatingView::fullStars().isEmpty());
    EXPECT_EQ(view.intrinsicContentSize(), VXRatingView::fullStars().size());
    EXPECT_EQ(VXRatingView::emptyStars().size(), VXRatingView::fullStars().size());
    EXPECT_EQ(VXRatingView::filledStars().size(), VXRatingView::fullStars().size());
}

TEST(VXRatingViewTest, DrawsFilledFifthsLeftAndEmptyFifthsRight)
{
    VXRatingView view;
    const QSize size = VXRatingView::fullStars().size().toSize();
    view.resize(size);
    const QImage empty = artwork(VXRatingView::emptyStars(), size);
    const QImage filled = artwork(VXRatingView::filledStars(), size);
    const QImage full = artwork(VXRatingView::fullStars(), size);
    // The middle of the first star and of the last.
    const QPoint first(size.width() / 10, size.height() / 2), last(size.width() * 9 / 10, size.height() / 2);
    // The filled and full stars are opaque; the empty ones are a faint veil over the background.
    struct Case {
        qint64 rating;
        const QImage *atFirst, *atLast;  // null: the empty artwork
    };
    const std::vector<Case> cases = {{0, nullptr, nullptr}, {3, &filled, nullptr}, {5, &full, &full},
                                     {-2, nullptr, nullptr}, {9, &full, &full}};
    const auto check = [&](const QImage &picture, const QPoint &at, const QImage *expected, qint64 rating) {
        if (expected)
            EXPECT_EQ(picture.pixel(at), expected->pixel(at)) << rating;
        else
            EXPECT_TRUE(picture.pixel(at) != filled.pixel(at) && picture.pixel(at) != full.pixel(at)) << rating;
    };
    for (const Case &test : cases) {
        view.setRating(test.rating);
        const QImage picture = rendered(view);
        check(picture, first, test.atFirst, test.rating);
        check(picture, last, test.atLast, test.rating);
    }
    EXPECT_EQ(qAlpha(empty.pixel(first)), 0x26);
}

TEST(VXRatingViewTest, ClicksAndDragsSetTheFifthsLeftOfThePointer)
{
    VXRatingView view;
    view.resize(100, 18);
    QSignalSpy heard(&view, &VXRatingView::ratingChanged);
    ViewEvents::press(&view, {30, 9});
    EXPECT_EQ(view.rating(), 2);
    ViewEvents::drag(&view, {150, 9});
    EXPECT_EQ(view.rating(), 5);
    ViewEvents::drag(&view, {-20, 9});
    EXPECT_EQ(view.rating(), 0);
    ViewEvents::release(&view, {10, 9});
    EXPECT_EQ(view.rating(), 1);
    EXPECT_EQ(heard.count(), 4);
}

TEST(VXRatingViewTest, ValuesFromCodeAreKeptAndAStripWithoutWidthIgnoresClicks)
{
    VXRatingView view;
    view.setRating(9);
    EXPECT_EQ(view.rating(), 9);
    view.resize(0, 18);
    ViewEvents::press(&view, {0, 9});
    EXPECT_EQ(view.rating(), 9);
}
