#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace platform::appkit;
using platform::animation::Layer;

namespace {

// Fills a square whose colour the test changes.
class SquareView : public View {
public:
    using View::View;
    QColor colour = Qt::blue;
    int draws = 0;

protected:
    void drawRect(QPainter &painter, const QRectF &) override
    {
        ++draws;
        painter.fillRect(QRectF(10, 10, 10, 10), colour);
    }
};

}  // namespace

TEST(ViewDrawingTest, DrawsBackgroundThenContentThenSublayers)
{
    SquareView view;
    view.resize(40, 40);
    view.layer().setBackgroundColor(Qt::red);
    auto sublayer = std::make_shared<Layer>();
    sublayer->setFrame(QRectF(15, 15, 10, 10));
    sublayer->setBackgroundColor(Qt::green);
    view.layer().addSublayer(sublayer);

    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(17, 17), QColor(Qt::green));  // the sublayer covers the content
}

TEST(ViewDrawingTest, RedrawsOnlyWhenAskedOrResized)
{
    SquareView view;
    view.resize(30, 30);
    view.grab();
    const int first = view.draws;
    view.grab();
    EXPECT_EQ(view.draws, first) << "an unchanged view paints its cached image";

    view.colour = Qt::yellow;
    view.setNeedsDisplay();
    EXPECT_TRUE(view.needsDisplay());
    EXPECT_EQ(view.grab().toImage().pixelColor(12, 12), QColor(Qt::yellow));

    view.resize(50, 50);
    view.grab();
    EXPECT_GT(view.draws, first + 1);

    // A new palette or enabled state may change what the view draws.
    const int beforeChanges = view.draws;
    QPalette dark = view.palette();
    dark.setColor(QPalette::Window, Qt::black);
    view.setPalette(dark);
    view.grab();
    view.setEnabled(false);
    view.grab();
    EXPECT_EQ(view.draws, beforeChanges + 2);
}

TEST(ViewDrawingTest, AlphaAndIntrinsicSize)
{
    struct SizedView : View {
        QSizeF intrinsicContentSize() const override { return {64, 24}; }
    } sized;
    EXPECT_EQ(sized.sizeHint(), QSize(64, 24));

    SquareView view;
    view.resize(30, 30);
    view.layer().setBackgroundColor(Qt::black);
    view.setAlphaValue(2);  // clamped
    EXPECT_EQ(view.alphaValue(), 1);
    view.setAlphaValue(0);
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}
