/*
 * Checks groups of vector nodes: how flattening reshapes a tree and folds transforms into its
 * leaves, and how nodes are then found, drawn in part, recoloured and clipped. The helpers build
 * small trees in memory, with squares whose places make the expected numbers easy to work out.
 * Where the order of drawing matters, RecordingNode leaves note their names in a shared list
 * instead of painting. Misuse is reported through the log, so several cases hold a LogCapture and
 * compare the exact lines.
 */
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "VectorTestSupport.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace Tessarine;
using platform::foundation::LogCapture;
using vectortest::drawn;
using vectortest::square;

namespace {


// With no stroke, no fill and no outline, this path is one that flattening removes.
std::shared_ptr<VXVectorPath> invisible()
{
    return std::make_shared<VXVectorPath>(GraphicsPath(), VXDrawStyle{std::nullopt, VXFillStyle::none()});
}

// Without an id the group is anonymous, which is what allows flattening to replace it by its only
// child.
std::shared_ptr<VXVectorGroup> group(const QList<std::shared_ptr<VXVectorNode>> &children,
                                     const std::optional<QString> &id = std::nullopt)
{
    auto made = std::make_shared<VXVectorGroup>();
    made->setChildNodes(children);
    made->setId(id);
    return made;
}

// A leaf that writes its name when it is drawn.
class RecordingNode : public VXVectorNode {
public:
    // Keeps a reference to the caller's list, so the list must outlive the node. Several nodes
    // share one list, which then holds the names in drawing order.
    RecordingNode(QString name, QStringList &drawn) : m_name(std::move(name)), m_drawn(drawn) {}
    using VXVectorNode::draw;
    void draw(QPainter &, bool) override { m_drawn.append(m_name); }

private:
    QString m_name;
    QStringList &m_drawn;
};

}  // namespace

TEST(VectorGroupTest, FlatteningCollapsesAnonymousSingleChildGroups)
{
    auto a = square(0, 0, 1);
    auto b = square(2, 0, 1);
    auto inner = group({a, b});
    auto outer = group({inner});
    auto root = group({outer, square(5, 5, 1)}, QStringLiteral("root"));
    // Flattening changes the tree in place. The result can be ignored here because the root has an
    // id and two children and so is not replaced.
    root->flattened(std::nullopt);
    ASSERT_EQ(root->childNodes().size(), 2);
    // The outer group is anonymous and holds one child, so the inner one moves up; the inner one
    // has two children and stays.
    EXPECT_EQ(root->childNodes().first(), inner) << "the group of two takes its parent's place";
    EXPECT_EQ(inner->childNodes().size(), 2);
    EXPECT_TRUE(inner->isFlattened());

    struct Case {
        std::optional<QString> id;
        bool survives;
    };
    // An empty id counts as no id, so only the group with real text in it survives around a single
    // child.
    for (const Case &c : {Case{QStringLiteral("named"), true}, Case{QString(), false}, Case{std::nullopt, false}}) {
        auto path = square(0, 0, 1);
        auto single = group({path}, c.id);
        const auto result = single->flattened(std::nullopt);
        EXPECT_EQ(result == single, c.survives);
        EXPECT_EQ(result == path, !c.survives);
    }

    // An id protects a group from being replaced by its child, but not from removal once nothing
    // in it can be drawn. The nested group goes first, then its parent.
    auto empty = group({invisible(), group({invisible()})}, QStringLiteral("named"));
    EXPECT_EQ(empty->flattened(std::nullopt), nullptr) << "a group whose children all drop out drops out";
}

TEST(VectorGroupTest, ANodeLiftedOutOfACollapsedGroupBelongsToTheGroupThatTookItIn)
{
    auto lifted = square(0, 0, 1);
    auto following = square(2, 0, 1);
    auto root = group({group({lifted}), following}, QStringLiteral("root"));
    root->flattened(std::nullopt);

    ASSERT_EQ(root->childNodes(), (QList<std::shared_ptr<VXVectorNode>>{lifted, following}));
    // The dropped group is gone; the lifted node now lists under the root.
    EXPECT_EQ(lifted->parent(), root);
    // The answer depends on the lifted node being known under its new parent: in the group it came
    // from, it was the only child and had nothing after it.
    EXPECT_TRUE(lifted->hasSuccessor()) << "its sibling is drawn after it";
    EXPECT_FALSE(following->hasSuccessor());
}

TEST(VectorGroupTest, FlatteningFoldsTransformsIntoTheLeaves)
{
    auto path = square(0, 0, 10);
    path->setTransform(QTransform::fromScale(2, 2));
    auto inner = group({path, square(0, 0, 1)});
    inner->setTransform(QTransform::fromTranslate(5, 0));
    // Each group has a second child so that neither collapses, and both transforms have to be
    // folded down rather than vanish with their group.
    auto root = group({inner, square(0, 0, 1)});
    root->setTransform(QTransform::fromTranslate(0, 7));
    root->flattened(std::nullopt);

    EXPECT_FALSE(inner->transform().has_value());
    EXPECT_TRUE(path->isFlattened());
    // Own transform first, then the inner group's, then the root's.
    EXPECT_EQ(path->fullTransform().map(QPointF(1, 1)), QPointF(7, 9));
    // The point (1, 1) scales to (2, 2), moves to (7, 2) in the inner group and to (7, 9) in the
    // root. The whole square of 10 likewise becomes one of 20 at (5, 7). In another order the
    // shifts would be scaled too.
    EXPECT_EQ(path->bounds(), QRectF(5, 7, 20, 20));
    // The root's own small square starts at (0, 7), which pulls the left edge to 0; the right edge
    // stays at 25.
    EXPECT_EQ(root->bounds(), QRectF(0, 7, 25, 20));
}

TEST(VectorGroupTest, HitTestAnswersTheTopmostNodeWithItsIndexPath)
{
    auto back = square(0, 0, 10);
    auto front = square(5, 5, 10);
    auto nested = square(20, 20, 5);
    // Within a group later children lie on top, so the search must prefer them. Back and front
    // overlap from 5 to 10, and (7, 7) falls in that part.
    auto root = group({group({back, front}, QStringLiteral("layer")), group({square(40, 40, 1), nested}, QStringLiteral("other"))});
    root->flattened(std::nullopt);

    const auto hitAt = [&](QPointF point, const VXVectorNode::Predicate &where = {}) { return root->node(point, where, std::nullopt); };
    auto hit = hitAt({7, 7});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first, front);
    EXPECT_EQ(hit->second, (VXIndexPath{0, 1}));
    hit = hitAt({2, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->second, (VXIndexPath{0, 0}));
    hit = hitAt({22, 22});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first, nested);
    EXPECT_EQ(hit->second, (VXIndexPath{1, 1}));

    // The predicate lets the lower node answer; outside every outline nothing does.
    hit = hitAt({7, 7}, [&](const VXVectorNode &node) { return &node != front.get(); });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first, back);
    EXPECT_FALSE(hitAt({30, 10}));
    EXPECT_FALSE(hitAt({-1, -1}));
    // The front square runs from 5 to 15 and includes its near edges but not its far ones, so
    // neighbours that touch do not both claim a point.
    EXPECT_FALSE(hitAt({15, 15})) << "the far edges of the bounds are outside";
}

TEST(VectorGroupTest, IndexPathsResolveToPathNodesOnly)
{
    auto target = square(0, 0, 1);
    auto root = group({group({square(0, 0, 1), target}), group({})});
    // Each number picks a child of the group reached so far: child 0 of the root, then child 1 of
    // that. Unlike the hit test, this needs no flattened tree.
    EXPECT_EQ(root->node(VXIndexPath{0, 1}), target);

    struct Case {
        VXIndexPath indexPath;
        const char *warning;
    };
    // Every failure gives null, but the warning tells them apart: an index out of range or
    // negative, a path that goes on below a leaf, or an empty path. {1} does lead to a node, a
    // group, so it gives null without a warning.
    const Case cases[] = {
        {{0, 3}, "Warning: Vector Group could not resolve (index out of bounds) Index Path [0, 3]"},
        {{-1}, "Warning: Vector Group could not resolve (index out of bounds) Index Path [-1]"},
        {{0, 1, 0}, "Warning: Vector Group could not resolve (not a group) Index Path [0, 1, 0]"},
        {{}, "Warning: Vector Group could not resolve (nothing found) Index Path []"},
        {{1}, nullptr},
    };
    for (const Case &c : cases) {
        // Created anew for each case, so the lines of one do not show up in the next.
        LogCapture log;
        EXPECT_EQ(root->node(c.indexPath), nullptr);
        EXPECT_EQ(log.lines(), c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList());
    }
}

TEST(VectorGroupTest, PartialDrawingFollowsTreeOrder)
{
    QStringList drawn;
    const auto leaf = [&](const char *name) { return std::make_shared<RecordingNode>(QString::fromLatin1(name), drawn); };
    auto a = leaf("a");
    auto b = leaf("b");
    auto c = leaf("c");
    auto d = leaf("d");
    auto root = group({a, group({b, c}), d});
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);

    // Draws up to and including the given node, then stops, even in the middle of a nested group.
    // True means the node was found.
    EXPECT_TRUE(root->drawUpTo(painter, false, b.get(), false));
    EXPECT_EQ(drawn, QStringList({"a", "b"}));
    drawn.clear();
    // A node that is not in the tree never stops the drawing, so all four leaves are drawn and the
    // answer is false.
    const RecordingNode stranger(QStringLiteral("x"), drawn);
    EXPECT_FALSE(root->drawUpTo(painter, false, &stranger, false));
    EXPECT_EQ(drawn, QStringList({"a", "b", "c", "d"}));
    drawn.clear();
    c->setModified(true);
    // The last argument limits drawing to modified nodes. The end node d is unmodified, so it is
    // found but not drawn.
    EXPECT_TRUE(root->drawUpTo(painter, false, d.get(), true));
    EXPECT_EQ(drawn, QStringList({"c"}));

    drawn.clear();
    // The complement of drawUpTo: the given node itself is left out, so the two together draw each
    // leaf once.
    EXPECT_TRUE(root->drawAfter(painter, false, b.get()));
    EXPECT_EQ(drawn, QStringList({"c", "d"}));
    drawn.clear();
    // Nothing follows d, yet the answer is true, because it reports finding the node and not
    // drawing something.
    EXPECT_TRUE(root->drawAfter(painter, false, d.get()));
    EXPECT_TRUE(drawn.isEmpty());
    EXPECT_FALSE(root->drawAfter(painter, false, &stranger));

    drawn.clear();
    // The range counts the root's own children and excludes its end: child 1 is the group,
    // bringing b and c, and child 2 is d.
    root->drawRange(painter, false, {1, 3});
    EXPECT_EQ(drawn, QStringList({"b", "c", "d"}));
    drawn.clear();
    // Only leaves are handed to the callback. If the group came too, drawing it would record b and
    // c twice.
    root->enumerate(painter, false, [&](VXVectorNode &node) { node.draw(painter, false); });
    EXPECT_EQ(drawn, QStringList({"a", "b", "c", "d"}));

    int paths = 0;
    // Counts 2 because the recording node is not a path; the nested square is reached through its
    // group.
    group({square(0, 0, 1), a, group({square(0, 0, 1)})})->traverseNodes([&](VXVectorPath &) { ++paths; });
    EXPECT_EQ(paths, 2);
}

TEST(VectorGroupTest, ChangeListsReplayByPosition)
{
    // Builds the same shape each time, because changes carry positions and no ids and fit only a
    // tree shaped like the one they came from.
    const auto makeTree = [] { return group({square(0, 0, 1), group({square(0, 0, 1), square(0, 0, 1)}), square(0, 0, 1)}); };
    auto edited = makeTree();
    EXPECT_FALSE(edited->changedFillColors().has_value());

    const VXRGBColor orange(1, 0.5, 0, 1);
    // The list may be shorter than the children: the third child has no entry and stays as it is.
    // The list read back is filled up to one entry per child.
    edited->applyChanges({VXVectorChange::none(), VXVectorChange::group({VXVectorChange::none(), VXVectorChange::color(orange)})});
    const auto changes = edited->changedFillColors();
    ASSERT_TRUE(changes);
    const QList<VXVectorChange> expected{VXVectorChange::none(),
                                         VXVectorChange::group({VXVectorChange::none(), VXVectorChange::color(orange)}),
                                         VXVectorChange::none()};
    EXPECT_EQ(*changes, expected);

    auto fresh = makeTree();
    fresh->applyChanges(*changes);
    EXPECT_EQ(fresh->changedFillColors(), changes);
    EXPECT_TRUE(fresh->node(VXIndexPath{1, 1})->style().fillStyle == VXFillStyle::color(orange));

    LogCapture log;
    // Entries that do not fit are reported and skipped, and the replay goes on. Index 0 is a path
    // given a group, index 1 a group given a colour, and index 3 lies past the three children; no
    // change at index 2 is silent.
    fresh->applyChanges({VXVectorChange::group({}), VXVectorChange::color(orange), VXVectorChange::none(),
                         VXVectorChange::color(orange)});
    EXPECT_EQ(log.lines(), QStringList({QStringLiteral("Warning: Expect Group at index 0 with 0 children."),
                                        QStringLiteral("Warning: Expect VXVectorPath at index 1."),
                                        QStringLiteral("Warning: Expect VXVectorPath at index 3.")}));
}

TEST(VectorGroupTest, MainGroupHoldsOnlyNamedGroups)
{
    auto main = group({group({square(0, 0, 1)}, QStringLiteral("a")), group({}, QStringLiteral("b"))});
    auto root = group({square(0, 0, 1), group({square(0, 0, 1)}), main});
    EXPECT_FALSE(root->isMainGroup());
    EXPECT_TRUE(main->isMainGroup());
    EXPECT_EQ(root->mainGroup(), main);
    // An empty group does not count, although it has no child that breaks the rule.
    EXPECT_FALSE(group({})->isMainGroup());
    // With no group that qualifies, the answer is null.
    EXPECT_EQ(group({square(0, 0, 1)})->mainGroup(), nullptr);
}

TEST(VectorGroupTest, BoundsWarnBeforeFlatteningAndForEmptyGroups)
{
    LogCapture log;
    auto root = group({square(2, 3, 4)});
    // The warning does not stop the work: the right box is still returned for a tree that has not
    // been flattened.
    EXPECT_EQ(root->bounds(), QRectF(2, 3, 4, 4));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Trying to get bounds while not flattened!!!")));
    EXPECT_EQ(group({})->bounds(), QRectF(0, 0, 0, 0));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Trying to get bounds of empty group!!!")));
}

TEST(VectorGroupTest, ClipsDrawWithTheNonZeroRule)
{
    // A star drawn as one self-crossing outline: its inner pentagon is inside by non-zero winding.
    auto star = std::make_shared<VXVectorPath>(GraphicsPath(), VXDrawStyle{std::nullopt, VXFillStyle::color(VXRGBColor::black())});
    // The line skips a corner each time, so it goes round the inner pentagon twice. Winding 2 is
    // inside by the non-zero rule, while the even-odd rule would leave a hole at (50, 50).
    GraphicsPath outline;
    outline.move({50, 10});
    outline.addLine({73.511, 82.361});
    outline.addLine({11.958, 37.639});
    outline.addLine({88.042, 37.639});
    outline.addLine({26.489, 82.361});
    outline.closeSubpath();
    star->setPath(outline);
    auto clip = std::make_shared<VXVectorClip>();
    clip->appendChild(star);
    auto clipped = group({square(0, 0, 100, VXRGBColor(1, 0, 0, 1))});
    clipped->setClip(clip);

    const QImage image = drawn(*clipped);
    EXPECT_EQ(image.pixel(50, 50), qRgba(255, 0, 0, 255)) << "inner pentagon";
    EXPECT_EQ(image.pixel(50, 20), qRgba(255, 0, 0, 255)) << "a point of the star";
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0) << "outside the star";
    // The square covers 0 to 100, but the clip limits what can show, so the bounds are those of
    // the star.
    EXPECT_EQ(clipped->bounds(), outline.boundingBox());
}
