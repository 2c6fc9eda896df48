#include "Tessarine/views/VXAlphaSupportingLayer.h"
#include "platform/appkit/View.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using Tessarine::VXAlphaSupportingLayer;
using platform::animation::Layer;

namespace {

// A layer of 20 x 10 points placed at (0, 0) of a plain root.
struct LayerTree {
    LayerTree()
    {
        root->setFrame({0, 0, 100, 100});
        layer->setFrame({0, 0, 20, 10});
        root->addSublayer(layer);
    }
    std::shared_ptr<Layer> root = std::make_shared<Layer>();
    std::shared_ptr<VXAlphaSupportingLayer> layer = std::make_shared<VXAlphaSupportingLayer>();
};

// A view whose presses pass through wherever its alpha layer answers no hit.
class AlphaView : public platform::appkit::View {
public:
    AlphaView()
    {
        setRootLayer(alphaLayer);
        auto opaqueLeft = std::make_shared<Layer>();
        opaqueLeft->setFrame({0, 0, 20, 20});
        opaqueLeft->setBackgroundColor(Qt::blue);
        alphaLayer->addSublayer(opaqueLeft);
    }
    QWidget *hitTest(const QPointF &point) override { return layer().hitTest(point) ? this : nullptr; }
    int presses = 0;
    std::shared_ptr<VXAlphaSupportingLayer> alphaLayer = std::make_shared<VXAlphaSupportingLayer>();

protected:
    void mouseDown(const platform::appkit::Event &) override { ++presses; }
};

class PressCounter : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

}  // namespace

TEST(AlphaSupportingLayer, TakesAHitOnlyAboveAlpha79)
{
    for (const auto &[alpha, hits] : {std::pair{79, false}, std::pair{80, true}, std::pair{0, false}, std::pair{255, true}}) {
        LayerTree tree;
        tree.layer->setBackgroundColor(QColor(255, 0, 0, alpha));
        EXPECT_EQ(tree.layer->alpha({5, 5}), alpha);
        EXPECT_EQ(tree.root->hitTest({5, 5}), hits ? tree.layer.get() : tree.root.get()) << alpha;
        EXPECT_EQ(tree.layer->hitTest({5, 5}), hits ? tree.layer.get() : nullptr) << alpha;
    }
}

TEST(AlphaSupportingLayer, ASublayerOverATransparentPartTakesTheHit)
{
    LayerTree tree;
    auto patch = std::make_shared<Layer>();
    patch->setFrame({10, 0, 10, 10});
    patch->setBackgroundColor(Qt::green);
    tree.layer->addSublayer(patch);
    EXPECT_EQ(tree.layer->hitTest({15, 5}), patch.get());
    EXPECT_EQ(tree.layer->hitTest({5, 5}), nullptr);
    EXPECT_EQ(tree.layer->hitTest({50, 50}), nullptr);  // outside the layer altogether
}

TEST(AlphaSupportingLayer, DrawsItsImageOverTheBoundsAndIsHitOnlyOnItsOpaquePart)
{
    // 10 x 5 pixels: the left half opaque, the right half clear; shown at 20 x 10 points.
    QImage bitmap(10, 5, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter(&bitmap).fillRect(0, 0, 5, 5, Qt::red);
    LayerTree tree;
    EXPECT_EQ(tree.layer->alpha({5, 5}), 0);  // no image: nothing drawn
    tree.layer->setCiImage(platform::imaging::Image::fromBitmap(bitmap));
    EXPECT_EQ(tree.layer->hitTest({4, 5}), tree.layer.get());
    EXPECT_EQ(tree.layer->hitTest({16, 5}), nullptr);
}

TEST(AlphaSupportingLayer, KeepsOneRenderingContextPerTarget)
{
    QImage bitmap(4, 4, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::red);
    VXAlphaSupportingLayer layer;
    layer.setBounds({0, 0, 4, 4});
    EXPECT_EQ(layer.ciContext(), nullptr);
    layer.setCiImage(platform::imaging::Image::fromBitmap(bitmap));
    QImage first(4, 4, QImage::Format_ARGB32_Premultiplied);
    QImage second(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&first);
    layer.drawInContext(painter);
    const auto context = layer.ciContext();
    ASSERT_NE(context, nullptr);
    layer.drawInContext(painter);
    EXPECT_EQ(layer.ciContext(), context);
    QPainter other(&second);
    layer.drawInContext(other);
    EXPECT_NE(layer.ciContext(), context);
    painter.end();
    EXPECT_EQ(first.pixelColor(2, 2), QColor(Qt::red));
}

TEST(AlphaSupportingLayer, ACopyHasNoImageAndAllowsHitTesting)
{
    VXAlphaSupportingLayer layer;
    layer.setCiImage(platform::imaging::Image::fromColour(Qt::red));
    layer.setAllowHittesting(false);
    layer.setOpacity(0.5);
    const VXAlphaSupportingLayer copy(static_cast<const Layer &>(layer));
    EXPECT_TRUE(copy.ciImage().isNull());
    EXPECT_TRUE(copy.allowHittesting());
    EXPECT_EQ(copy.opacity(), 0.5);
}

TEST(AlphaSupportingLayer, RealClicksOnTransparentPartsReachTheViewBelow)
{
    QWidget window;
    window.resize(60, 20);
    auto *below = new PressCounter(&window);
    below->setGeometry(0, 0, 60, 20);
    auto *view = new AlphaView;
    view->setParent(&window);
    view->setGeometry(0, 0, 60, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(below->presses, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(below->presses, 1);
}
