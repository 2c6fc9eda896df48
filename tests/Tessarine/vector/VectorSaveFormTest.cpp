/*
 * Checks the saved form of node trees: encode fills a map of plain values and the node factory
 * builds a new tree from such a map. Clips are written by id only and looked up in the definitions
 * given when reading, so a form is complete only together with definitions that hold its clips.
 * The fixture tree feeds the full round trip, the reading of a lone clip, and the damaged forms,
 * which are made by altering one entry of a good one. Reading separates two kinds of trouble:
 * unknown types and unknown clip ids still give nodes, while missing or mistyped entries throw.
 */
#include "Tessarine/vector/SVGPathData.h"
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "VectorTestSupport.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::LogCapture;
using platform::foundation::PropertyList;

namespace {

// Uses a new encoder for each call, so forms taken before and after a change can be compared.
QVariantMap saved(const VXVectorNode &node)
{
    ArchiveEncoder encoder;
    node.encode(encoder);
    return encoder.values();
}

// Returns the base type, since the form's "type" entry decides the class; callers cast to what
// they expect. Errors from reading pass through to the caller.
std::shared_ptr<VXVectorNode> restored(const QVariantMap &form, const VXVectorDefinitions &definitions)
{
    return VXVectorNode::node(ArchiveDecoder(form), definitions);
}

// A clip "_frame" in the definitions and a tree that uses every key of the save form: ids,
// tags, transforms, flags, a clip, cached bounds, a nested group, a plain node, lines with
// dashes and a gradient fill.
struct SavedTree {
    VXVectorDefinitions definitions;
    std::shared_ptr<VXVectorClip> clip = std::make_shared<VXVectorClip>();
    std::shared_ptr<VXVectorGroup> root = std::make_shared<VXVectorGroup>();
    std::shared_ptr<VXVectorPath> back = vectortest::square(0, 0, 10, VXRGBColor(1, 0, 0, 1));
    std::shared_ptr<VXVectorGroup> layer = std::make_shared<VXVectorGroup>();
    std::shared_ptr<VXVectorPath> outline = std::make_shared<VXVectorPath>(svgPath(QStringLiteral("M0,0S5,5 10,0")));

    SavedTree()
    {
        // The id and the key in the definitions have to agree: the id is what a node writes for
        // its clip, and the key is what is looked up on reading.
        clip->setId(QStringLiteral("_frame"));
        clip->appendChild(vectortest::square(0, 0, 5));
        definitions.setClipPath(QStringLiteral("_frame"), clip);

        root->setId(QStringLiteral("root"));
        back->setId(QStringLiteral("back"));
        back->setTag(-7);
        back->setClip(clip);
        back->setModified(true);
        // Mixes whole, fractional, negative and very small numbers, so lost precision or a dropped
        // sign would show when the tree is compared.
        back->setTransform(QTransform(2, 0, 0, 3, 1e-05, -4.5));
        layer->setId(QStringLiteral("layer"));
        // Set here but not on the root, so both values of the flag go through the round trip.
        layer->setFlattened(true);
        VXDrawStyle dashed = VXVectorPath::defaultStyle();
        // Writes straight into the optional line, which relies on the default style having one.
        dashed.lineStyle->dashPattern = QList<double>{4, 2};
        dashed.fillStyle = VXFillStyle::gradient(
            VXGradient({VXRGBColor::white(), VXRGBColor::black()}, VXGradientType::radial({5, 5}, 5), QList<double>{0, 1}));
        outline->setStyle(dashed);
        outline->setFlattened(true);
        outline->bounds();  // fills the cache, which travels with the node
        layer->appendChild(outline);
        // The third child is a group left at its defaults and without an id, so the round trip
        // also covers values that are absent.
        root->setChildNodes({back, layer, std::shared_ptr<VXVectorNode>(std::make_shared<VXVectorGroup>())});
    }
};

}  // namespace

TEST(VectorSaveFormTest, ASavedTreeReadsBackAsTheSameTree)
{
    SavedTree tree;
    const QVariantMap form = saved(*tree.root);
    // Through a real archive file and back, as a host stores it.
    const auto bytes = PropertyList::write(form);
    ASSERT_TRUE(bytes);
    const auto stored = PropertyList::read(*bytes);
    ASSERT_TRUE(stored);

    // Opened after the writing, so an empty log at the end is a statement about reading.
    LogCapture log;
    const auto copy = std::dynamic_pointer_cast<VXVectorGroup>(restored(stored->toMap(), tree.definitions));
    ASSERT_TRUE(copy);
    // Compares every written key at once. A value that encode left out altogether would be equal
    // on both sides, so the checks that follow compare the copy with the original tree, and also
    // cover links such as parents that the form does not spell out.
    EXPECT_EQ(saved(*copy), form) << "the copy saves exactly as the original";

    ASSERT_EQ(copy->childNodes().size(), 3);
    const auto back = std::dynamic_pointer_cast<VXVectorPath>(copy->childNodes()[0]);
    const auto layer = std::dynamic_pointer_cast<VXVectorGroup>(copy->childNodes()[1]);
    ASSERT_TRUE(back && layer);
    // Compares pointers: the copy shares the registered clip and does not get one of its own.
    EXPECT_EQ(back->clip(), tree.clip) << "clips are the definitions' own";
    EXPECT_EQ(back->transform(), tree.back->transform());
    EXPECT_EQ(back->tag(), -7);
    EXPECT_TRUE(back->isModified());
    EXPECT_EQ(back->style().fillStyle, tree.back->style().fillStyle);
    EXPECT_EQ(back->parent(), copy) << "groups adopt what they read";
    const auto outline = std::dynamic_pointer_cast<VXVectorPath>(layer->childNodes().at(0));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->parent(), layer);
    EXPECT_EQ(outline->path(), tree.outline->path());
    EXPECT_EQ(outline->style().lineStyle->dashPattern, (QList<double>{4, 2}));
    EXPECT_EQ(outline->bounds(), tree.outline->bounds());
    EXPECT_TRUE(layer->isFlattened());
    // An absent id comes back absent and not as an empty text.
    EXPECT_FALSE(copy->childNodes()[2]->id());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(VectorSaveFormTest, OnlyCachedBoundsAndNamedClipsAreWritten)
{
    auto node = vectortest::square(0, 0, 4);
    node->setFlattened(true);
    // Saving does not work out the bounds itself; they appear in the form only after something has
    // asked for them.
    EXPECT_FALSE(saved(*node).contains(QStringLiteral("bounds")));
    node->bounds();
    EXPECT_TRUE(saved(*node).contains(QStringLiteral("bounds")));

    node->setClip(std::make_shared<VXVectorClip>());
    EXPECT_FALSE(saved(*node).contains(QStringLiteral("clip"))) << "a clip without id cannot be named";

    // An id the definitions do not hold gives no clip, without a message.
    QVariantMap form = saved(*node);
    // The definitions passed below are empty, so this id cannot be found. The node is still read
    // and simply has no clip.
    form.insert(QStringLiteral("clip"), QStringLiteral("_elsewhere"));
    LogCapture log;
    EXPECT_FALSE(restored(form, VXVectorDefinitions())->clip());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(VectorSaveFormTest, ClipsReadOnTheirOwnLoseTheClipsTheyName)
{
    SavedTree tree;
    auto clip = std::make_shared<VXVectorClip>();
    clip->appendChild(tree.back);  // names the clip "_frame"
    ArchiveEncoder encoder;
    clip->encode(encoder);
    EXPECT_EQ(encoder.values().value(QStringLiteral("type")), QStringLiteral("Clip"));
    // This way of reading takes no definitions, so a clip named by a child cannot be looked up and
    // the child ends up without one. The child itself is kept.
    const auto copy = VXVectorClip::fromArchive(ArchiveDecoder(encoder.values()));
    ASSERT_EQ(copy->childNodes().size(), 1);
    EXPECT_FALSE(copy->childNodes()[0]->clip());
    // The general factory knows the "Clip" type as well and reads the same form into the same
    // class.
    EXPECT_EQ(std::dynamic_pointer_cast<VXVectorClip>(restored(encoder.values(), tree.definitions))->childNodes().size(), 1);
}

TEST(VectorSaveFormTest, UnknownKindsReadAsPlainNodes)
{
    const VXVectorDefinitions definitions;
    // A valid child list, present in each case to show that a plain node does not read it, not
    // even for a type that looks like a group.
    const QVariantList children{QVariantMap{{QStringLiteral("type"), QStringLiteral("Node")}}};
    struct Case {
        const char *type;
        bool warns;
    };
    // Types in the saved form are matched with their case, so "group" is unknown although XML
    // element names match in any case. "Node" is the plain kind itself and gives no warning.
    for (const Case &c : {Case{"Node", false}, Case{"group", true}, Case{"Document", true}, Case{"", true}}) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        const auto node = restored({{QStringLiteral("type"), QString::fromLatin1(c.type)},
                                    {QStringLiteral("childNodes"), children},
                                    {QStringLiteral("tag"), 3}},
                                   definitions);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->typeName(), QStringLiteral("Node")) << "its children are not read";
        EXPECT_EQ(node->tag(), 3);
        // None of these keys is in the form: they are optional, and reading without them gives no
        // id, no transform and false flags.
        EXPECT_FALSE(node->id() || node->isFlattened() || node->isModified() || node->transform());
        EXPECT_EQ(log.contains(QStringLiteral("Warning: Unknown Node type '") + QString::fromLatin1(c.type) + QLatin1Char('\'')),
                  c.warns);
    }
}

TEST(VectorSaveFormTest, DamagedArchivesAreErrorsNotNodes)
{
    SavedTree tree;
    const QVariantMap good = saved(*tree.root);
    // Returns a copy of the good form with one entry of one child changed. An invalid value means
    // that the key is removed. The list and the child are taken out as copies, so both have to be
    // put back for the change to take effect. Index 0 is the path "back" and index 1 the group
    // "layer".
    const auto withChild = [&](int index, const QString &key, const QVariant &value) {
        QVariantMap form = good;
        QVariantList children = form.value(QStringLiteral("childNodes")).toList();
        QVariantMap child = children[index].toMap();
        if (value.isValid())
            child.insert(key, value);
        else
            child.remove(key);
        children[index] = child;
        form.insert(QStringLiteral("childNodes"), children);
        return form;
    };
    auto without = [&](const QString &key) {
        QVariantMap form = good;
        form.remove(key);
        return form;
    };
    // Each form differs from the good one in a single entry, so that entry must be the cause of
    // the error. Values are not converted to the type wanted: the text "7" is no tag and the
    // number 1 is no flag.
    const std::vector<std::pair<const char *, QVariantMap>> damaged{
        {"no type", without(QStringLiteral("type"))},
        {"type not a text", [&] { auto f = good; f.insert(QStringLiteral("type"), 4); return f; }()},
        {"group without children", without(QStringLiteral("childNodes"))},
        {"children not a list", [&] { auto f = good; f.insert(QStringLiteral("childNodes"), QStringLiteral("x")); return f; }()},
        {"a child that is no object", [&] { auto f = good; f.insert(QStringLiteral("childNodes"), QVariantList{1}); return f; }()},
        {"a path without style", withChild(0, QStringLiteral("style"), QVariant())},
        {"a style of the wrong kind", withChild(0, QStringLiteral("style"), QVariantList{1, 2})},
        {"a transform of four numbers", withChild(0, QStringLiteral("transform"), QVariantList{1, 0, 0, 1})},
        {"bounds without a size", withChild(0, QStringLiteral("bounds"), QVariantList{QVariantList{0, 0}})},
        {"a tag that is text", withChild(0, QStringLiteral("tag"), QStringLiteral("7"))},
        {"a flag that is a number", withChild(1, QStringLiteral("isFlattened"), 1)},
    };
    for (const auto &[what, form] : damaged) {
        SCOPED_TRACE(what);
        // A bad entry in a child fails the whole tree; the child is not skipped.
        EXPECT_THROW(restored(form, tree.definitions), ArchiveError);
    }
}
