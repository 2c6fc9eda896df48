/*
 * Checks the layer that shows a vector node: where it can be hit, which transform it draws under,
 * and what a copy of it keeps. LayerTree puts one such layer in a plain root, and show swaps in a
 * node. Hits depend on what has been drawn, so they double as a check of the drawing.
 */
#include "Tessarine/vector/VXVectorDocument.h"
#include "Tessarine/vector/VXVectorLayer.h"
#include "Tessarine/vector/VXXMLDocument.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::animation::Layer;

namespace {

// A layer of 100 x 100 points at the origin of a plain root.
struct LayerTree {
    LayerTree()
    {
        root->setFrame({0, 0, 200, 200});
        layer->setFrame({0, 0, 100, 100});
        root->addSublayer(layer);
    }
    void show(const std::shared_ptr<VXVectorNode> &node, QPointF offset = {})
    {
        layer->setNode(node);
        layer->setOffset(offset);
        // Hits follow the drawn contents, so the layer is marked for redrawing after both the node
        // and the offset are set.
        layer->setNeedsDisplay();
    }
    std::shared_ptr<Layer> root = std::make_shared<Layer>();
    std::shared_ptr<VXVectorLayer> layer = std::make_shared<VXVectorLayer>();
};

// The root is used without a check, so the markup passed in must parse.
std::shared_ptr<VXVectorDocument> flattenedDocument(const QByteArray &svg)
{
    const auto xml = VXXMLDocument::fromData(svg);
    return VXVectorDocument::fromSVG(*xml->rootNode(), std::nullopt, true);
}

}  // namespace

TEST(VectorLayerTest, HitsOnlyWhereTheDrawingIsOpaque)
{
    LayerTree tree;
    tree.show(flattenedDocument(R"svg(<svg><path d="M10,10L30,10L30,30L10,30Z" style="fill:#FF0000"/>)svg"
                                R"svg(<path d="M50,10L70,10L70,30L50,30Z" style="fill:#FF0000;fill-opacity:0.3"/></svg>)svg"),
              QPointF(10, 10));
    // The offset is subtracted: the first square moves from 10 to 30 onto 0 to 20, and (25, 25) is
    // left empty. The second covers 45 across, but an opacity of 0.3 is too faint to count.
    const struct {
        const char *what;
        QPointF point;
        bool hit;
    } cases[] = {
        {"filled, shifted to the layer's origin", QPointF(5, 5), true},
        {"transparent", QPointF(25, 5), false},
        {"faint: alpha 77 of 255", QPointF(45, 5), false},
        {"where the square lay before the shift", QPointF(25, 25), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tree.layer->hitTest(c.point), c.hit ? tree.layer.get() : nullptr) << c.what;
        // The layer sits at the root's origin, so one point serves both. Where the layer lets it
        // through, the root answers itself.
        EXPECT_EQ(tree.root->hitTest(c.point), c.hit ? tree.layer.get() : tree.root.get()) << c.what;
    }
}

TEST(VectorLayerTest, DrawsAnUnflattenedNodeUnderItsParentsTransform)
{
    const auto xml = VXXMLDocument::fromData(
        R"svg(<svg><g transform="matrix(1,0,0,1,40,40)"><g id="inner"><path d="M0,0L10,0L10,10L0,10Z" style="fill:#000"/></g></g></svg>)svg");
    const auto document = VXVectorDocument::fromSVG(*xml->rootNode(), std::nullopt, false);
    const auto outer = std::dynamic_pointer_cast<VXVectorGroup>(document->childNodes()[0]);
    LayerTree tree;
    // Only the inner group is shown, but its parent's shift by 40 still applies, so the square
    // covers 40 to 50.
    tree.show(outer->childNodes()[0]);
    EXPECT_EQ(tree.layer->hitTest({45, 45}), tree.layer.get());
    EXPECT_EQ(tree.layer->hitTest({5, 5}), nullptr);
}

TEST(VectorLayerTest, ACopyStartsWithoutNodeAndDrawsNothing)
{
    LayerTree tree;
    tree.show(vectortest::square(0, 0, 50), QPointF(3, 4));
    // The cast selects the constructor that takes a plain Layer, which has no node or offset to
    // pass on.
    const VXVectorLayer copy(static_cast<const Layer &>(*tree.layer));
    EXPECT_EQ(copy.node(), nullptr);
    EXPECT_EQ(copy.offset(), QPointF(0, 0));
    // Called on the layer itself, this yields the same class, again without the node.
    const auto presented = std::dynamic_pointer_cast<VXVectorLayer>(tree.layer->copyOfSameClass());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->node(), nullptr);

    tree.show(nullptr);
    EXPECT_EQ(tree.layer->hitTest({10, 10}), nullptr) << "no node, nothing drawn, no hit";
}
