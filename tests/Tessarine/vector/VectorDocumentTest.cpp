/*
 * Checks a whole vector document through its life: loading from bundles, files and SVG markup,
 * drawing into a target rectangle, and saving to and reading from an archive. Most cases build
 * their document with documentOf, which flattens unless told otherwise; cases that depend on the
 * tree as written turn that off. Drawing is judged by single pixels of a transparent image, picked
 * so that a wrong scale or shift would miss them. Colour changes pass through encodedChange and
 * decodedChange, so a case can look at the stored form and the value separately.
 */
#include "Tessarine/vector/VXVectorDocument.h"
#include "Tessarine/vector/VXVectorEllipse.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VXVectorRect.h"
#include "Tessarine/vector/VXVectorText.h"
#include "Tessarine/vector/VXVectorUse.h"
#include "Tessarine/vector/VXXMLDocument.h"
#include "VectorTestSupport.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "fuzz/CraftedInputs.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::PropertyList;

namespace {

// Gives null when the markup does not parse as XML, so callers assert the result before using it.
// Flattening is the default because drawing and bounds are mostly checked on flattened trees.
std::shared_ptr<VXVectorDocument> documentOf(const QByteArray &svg, bool flatten = true)
{
    const auto xml = VXXMLDocument::fromData(svg);
    return xml ? VXVectorDocument::fromSVG(*xml->rootNode(), std::nullopt, flatten) : nullptr;
}

QImage drawnInto(VXVectorDocument &document, const QRectF &target, QSize size = QSize(300, 200))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the fill is what lets a pixel with alpha 0 mean that
    // nothing was drawn there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    document.draw(painter, target);
    return image;
}

VXVectorChange decodedChange(const QVariantMap &form) { return VXVectorChange::decode(ArchiveDecoder(form)); }

// Returns the keyed values exactly as an archive would hold them, which lets a case check the
// packed number as well as hand-build a broken form for decodedChange.
QVariantMap encodedChange(const VXVectorChange &change)
{
    ArchiveEncoder encoder;
    change.encode(encoder);
    return encoder.values();
}

// The second path has neither fill nor stroke and so leaves no mark. The text must start with
// exactly "<svg>", since the view box cases cut those five characters off.
const QByteArray squareAt10 = R"svg(<svg><path d="M10,10L20,10L20,20L10,20Z" style="fill:#000000"/>)svg"
                              R"svg(<path d="M0,0L1,0" style="fill:none;stroke:none"/></svg>)svg";

}  // namespace

TEST(VectorDocumentTest, LoadsTheCompressedResourceBeforeThePlainOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("compressed.zsvg")), folder.filePath("pair.zsvg")));
    // The two files named "pair" hold different drawings, so the id of the first child tells which
    // was read: "first" comes from the compressed file, "layer" from the plain one.
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("layers.svg")), folder.filePath("pair.svg")));
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("layers.svg")), folder.filePath("plain.svg")));
    const platform::foundation::Bundle bundle(folder.path());
    const auto compressed = VXVectorDocument::svg(QStringLiteral("pair"), bundle);
    const auto plain = VXVectorDocument::svg(QStringLiteral("plain"), bundle);
    ASSERT_TRUE(compressed && plain);
    // Guards the index below, which would be out of range on a document without children.
    ASSERT_FALSE(compressed->childNodes().isEmpty());
    EXPECT_EQ(compressed->childNodes()[0]->id(), QStringLiteral("first"));
    EXPECT_EQ(plain->childNodes()[0]->id(), QStringLiteral("layer"));
    EXPECT_TRUE(compressed->isFlattened());
    // A name with neither file in the bundle gives null.
    EXPECT_EQ(VXVectorDocument::svg(QStringLiteral("absent"), bundle), nullptr);
}

TEST(VectorDocumentTest, ReadsTheViewBoxSplitAtBlanksSemicolonsOrCommas)
{
    const struct {
        // An unreadable view box is expected as no value, not as an empty rectangle, because
        // drawing treats the two differently: without a box the bounds are fitted, while a box
        // without area draws nothing.
        const char *viewBox;
        std::optional<QRectF> expected;
    } cases[] = {
        {"0 0 100 50", QRectF(0, 0, 100, 50)},
        {"0;0;100;50", QRectF(0, 0, 100, 50)},
        {"0,0,100,50", QRectF(0, 0, 100, 50)},
        {"0, 0, 100, 50", std::nullopt},
        {"0 0 100", std::nullopt},
        {"0 0 100 50px", std::nullopt},
    };
    for (const auto &c : cases) {
        // mid(5) drops the constant's own "<svg>", so its paths follow the opening tag built here.
        // A comma followed by a blank, a missing fourth number or a trailing unit discards the
        // whole box, yet the document itself must still load.
        const auto document = documentOf(QByteArray("<svg viewBox=\"") + c.viewBox + "\">" + squareAt10.mid(5));
        ASSERT_TRUE(document) << c.viewBox;
        EXPECT_EQ(document->viewBox(), c.expected) << c.viewBox;
    }
}

TEST(VectorDocumentTest, DrawsItsViewBoxFittedIntoTheTarget)
{
    const auto document = documentOf(R"svg(<svg viewBox="0 0 100 50"><path d="M10,10L20,10L20,20L10,20Z" style="fill:#000000"/>)svg"
                                     R"svg(<path d="M90,40L100,40L100,50L90,50Z" style="fill:#FF0000"/></svg>)svg");
    ASSERT_TRUE(document);
    // A box of 100 by 50 in a target of 200 by 100 doubles everything, so the black square from 10
    // to 20 covers 20 to 40: (30, 30) is inside and (19, 19) just outside. With the target at (50,
    // 60) the same square covers 70 to 90 across and 80 to 100 down, which takes in (80, 90).
    const struct {
        const char *what;
        QRectF target;
        QPoint inside;
        QPoint outside;
    } cases[] = {
        {"doubled at the origin", QRectF(0, 0, 200, 100), QPoint(30, 30), QPoint(19, 19)},
        // The view box's corner lands on the target's corner, not on the scaled origin.
        {"doubled away from the origin", QRectF(50, 60, 200, 100), QPoint(80, 90), QPoint(30, 30)},
    };
    for (const auto &c : cases) {
        const QImage image = drawnInto(*document, c.target);
        EXPECT_EQ(image.pixel(c.inside), qRgba(0, 0, 0, 255)) << c.what;
        EXPECT_EQ(qAlpha(image.pixel(c.outside)), 0) << c.what;
    }
    // Without a view box the bounds are fitted: the two squares span (10, 10) to (100, 50).
    const auto unboxed = documentOf(R"svg(<svg viewBox="0, 0, 100, 50"><path d="M10,10L20,10L20,20L10,20Z" style="fill:#000000"/>)svg"
                                    R"svg(<path d="M90,40L100,40L100,50L90,50Z" style="fill:#FF0000"/></svg>)svg");
    // The bounds are 90 by 40, the same as the target, so the scale is 1 and everything moves by
    // -10 both ways. The black square lands on 0 to 10, and the red one on 80 to 90 across and 30
    // to 40 down.
    const QImage fitted = drawnInto(*unboxed, QRectF(0, 0, 90, 40));
    EXPECT_EQ(fitted.pixel(5, 5), qRgba(0, 0, 0, 255));
    EXPECT_EQ(fitted.pixel(85, 35), qRgba(255, 0, 0, 255));
}

// A box of width 0 gives no usable horizontal scale, so the drawing is left out even though its
// path is filled and has an area.
TEST(VectorDocumentTest, AViewBoxWithoutAreaDrawsNothing)
{
    const auto document = documentOf(R"svg(<svg viewBox="0 0 0 50"><path d="M0,0L20,0L20,20Z" style="fill:#000000"/></svg>)svg");
    ASSERT_TRUE(document);
    const QImage image = drawnInto(*document, QRectF(0, 0, 100, 100));
    // The blank image copies the size and format of the result, as QImage equality depends on more
    // than the colours seen.
    EXPECT_EQ(image, [&] {
        QImage empty(image.size(), image.format());
        empty.fill(Qt::transparent);
        return empty;
    }());
}

// The source rectangle of 20 by 10 goes into 40 by 20, so the red child, at 10 to 20 across,
// covers 20 to 40 and takes in (30, 10). The range {1, 2} starts at child 1 and stops before child
// 2.
TEST(VectorDocumentTest, DrawsARangeOfChildrenFromASourceRectangle)
{
    const auto document = documentOf(R"svg(<svg><path d="M0,0L10,0L10,10L0,10Z" style="fill:#000000"/>)svg"
                                     R"svg(<path d="M10,0L20,0L20,10L10,10Z" style="fill:#FF0000"/></svg>)svg");
    ASSERT_TRUE(document);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before any pixel is read.
        QPainter painter(&image);
        document->draw(painter, QRectF(0, 0, 40, 20), QRectF(0, 0, 20, 10), {1, 2});
    }
    // The first child would cover 0 to 20 both ways at this scale, so a transparent (5, 5) shows
    // it was skipped and not merely moved.
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0) << "the first child is outside the range";
    EXPECT_EQ(image.pixel(30, 10), qRgba(255, 0, 0, 255));
}

TEST(VectorDocumentTest, ReadsOnlyTheFirstDefinitionsElement)
{
    const auto document = documentOf(
        R"svg(<svg style="stroke-linecap:square"><defs><linearGradient id="first"><stop offset="0" style="stop-color:white"/></linearGradient></defs>)svg"
        R"svg(<defs><linearGradient id="second"/></defs><path d="M0,0L1,1" style="stroke:#000"/></svg>)svg");
    ASSERT_TRUE(document);
    // The gradient of the second "defs" must not be merged in; the key list holds just the one
    // from the first.
    EXPECT_EQ(document->definitions().gradients().keys(), QStringList{QStringLiteral("first")});
    // The line cap is written on the root element, not inside "defs", but is taken up along with
    // it.
    EXPECT_EQ(document->definitions().lineCap(), LineCap::square);
    // Without "defs" the root's style is not read.
    const auto plain = documentOf(R"svg(<svg style="stroke-linecap:square"><path d="M0,0L1,1" style="stroke:#000"/></svg>)svg");
    // Round is the line cap that definitions have when no style has set one.
    EXPECT_EQ(plain->definitions().lineCap(), LineCap::round);
}

// Flattening moves the root's transform into the leaves and clears it on the root. Were it left
// there as well, drawing would shift the path a second time.
TEST(VectorDocumentTest, FlatteningToOneChildAppliesTheRootTransformOnce)
{
    // The second drawing has nothing visible in it. A plain group in that state flattens to null,
    // but a document must survive, marked as flattened and without its transform.
    for (const char *svg : {R"svg(<svg transform="matrix(1,0,0,1,10,10)"><path d="M0,0L10,0L10,10L0,10Z" style="fill:#000000"/></svg>)svg",
                            R"svg(<svg transform="matrix(1,0,0,1,10,10)"><path d="M0,0L1,1" style="fill:none;stroke:none"/></svg>)svg"}) {
        const auto document = documentOf(svg);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->isFlattened()) << svg;
        EXPECT_EQ(document->transform(), std::nullopt) << svg;
    }
    const auto document = documentOf(
        R"svg(<svg transform="matrix(1,0,0,1,10,10)"><path d="M0,0L10,0L10,10L0,10Z" style="fill:#000000"/></svg>)svg");
    ASSERT_EQ(document->childNodes().size(), 1);
    // The path runs from 0 to 10 and moves by 10 to 10 to 20, so (15, 15) is filled. Moved twice
    // it would run from 20 to 30 and fill (25, 25).
    EXPECT_EQ(document->bounds(), QRectF(10, 10, 10, 10));
    const QImage image = vectortest::drawn(*document);
    EXPECT_EQ(image.pixel(15, 15), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(25, 25)), 0) << "the transform is not applied twice";
}

// The documents are loaded unflattened so that the groups stay as written. "main" qualifies
// because its children are all groups with ids.
TEST(VectorDocumentTest, FindsItsMainGroup)
{
    const QByteArray inner = R"svg(<g id="main"><g id="a"/><g id="b"/><g id="c"/></g>)svg";
    const auto single = documentOf("<svg>" + inner + "</svg>", false);
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->isMainGroup());
    EXPECT_EQ(single->mainGroup()->id(), QStringLiteral("main"));
    // The root now has four children against three in "main", and the document answers with
    // itself.
    const auto crowded = documentOf("<svg>" + inner + "<g/><g/><path d=\"M0,0L1,1\"/></svg>", false);
    EXPECT_EQ(crowded->mainGroup(), crowded);
    const auto empty = documentOf("<svg/>", false);
    // A document falls back to itself where a plain group without a main group answers null, so
    // callers get a group even from an empty drawing.
    EXPECT_EQ(empty->mainGroup(), empty);
}

// A colour is packed into 32 bits as red, green, blue and alpha, from the highest byte down, and
// stored as a signed number.
TEST(VectorDocumentTest, CodesChangesAsPackedColoursAndGroups)
{
    const VXRGBColor orange(1, 0.5, 0, 1);
    const QVariantMap orangeForm = encodedChange(VXVectorChange::color(orange));
    // 0.5 times 255 is 127.5, cut to 127 or 0x7F. A red of 0xFF sets the top bit, so 0xFF7F00FF is
    // stored as -8453889; a reader expecting an unsigned value would misread it.
    EXPECT_EQ(orangeForm.value("color").toLongLong(), qint64(qint32(0xFF7F00FF)));
    EXPECT_LT(orangeForm.value("color").toLongLong(), 0);
    // The trip loses precision: green comes back as 127/255 and not 0.5, so the result must not be
    // compared with the colour that went in.
    EXPECT_EQ(decodedChange(orangeForm), VXVectorChange::color(VXRGBColor(1, 127.0 / 255, 0, 1)));

    // Channels are held to 0 to 1 before scaling, so 2 gives FF and -1 gives 00. Scaling cuts
    // rather than rounds: 0.999 times 255 is 254.745, which gives FE.
    const struct {
        const char *what;
        VXRGBColor color;
        quint32 packed;
    } packing[] = {
        {"out of range held", VXRGBColor(2, -1, 0.999, 1), 0xFF00FEFF},
        {"not a number counts as 0", VXRGBColor(std::nan(""), 1, 1, 0), 0x00FFFF00},
    };
    for (const auto &p : packing)
        EXPECT_EQ(quint32(VXVectorChange::packedColor(p.color)), p.packed) << p.what;

    // Decoding never fails: a form that cannot be used reads as no change. The group key is tried
    // first, and the colour counts only when the group is absent or not a list. The number 255 is
    // 0x000000FF, opaque black.
    const struct {
        const char *what;
        QVariantMap form;
        VXVectorChange expected;
    } reading[] = {
        {"none", encodedChange(VXVectorChange::none()), VXVectorChange::none()},
        {"empty object", {}, VXVectorChange::none()},
        {"group wins over colour",
         {{"group", QVariantList{orangeForm}}, {"color", 255}},
         VXVectorChange::group({VXVectorChange::color(VXRGBColor(1, 127.0 / 255, 0, 1))})},
        {"bad group falls back to colour", {{"group", 7}, {"color", 255}}, VXVectorChange::color(VXRGBColor(0, 0, 0, 1))},
        {"colour as text", {{"color", "red"}}, VXVectorChange::none()},
    };
    for (const auto &r : reading)
        EXPECT_EQ(decodedChange(r.form), r.expected) << r.what;
}

TEST(VectorDocumentTest, DescribesChangesForDebugging)
{
    const auto change = VXVectorChange::group({VXVectorChange::color(VXRGBColor(1, 0, 0, 1)), VXVectorChange::none()});
    // Children of a group share one line, each after two blanks; a dash stands for no change, and
    // the alpha of an opaque colour is not written.
    EXPECT_EQ(change.debugDescription(), QStringLiteral("Group {\n  Color(#FF0000)  -\n}\n"));
}

// The simple form is a list of changes matched to the tree by position, so it is of use only to a
// reader that has the same drawing already.
TEST(VectorDocumentTest, SimpleCodingWritesOnlyTheChangedFillColours)
{
    const auto document = documentOf(R"svg(<svg><path d="M0,0L10,0L10,10Z" style="fill:#000000"/>)svg"
                                     R"svg(<g id="g"><path d="M0,0L5,0L5,5Z" style="fill:#000000"/></g></svg>)svg",
                                     false);
    ASSERT_TRUE(document);
    const QVariantMap simple{{VXVectorDocument::simpleCodingKey(), true}};
    // With no fill changed there is nothing to store, and the value is null rather than a list of
    // empty entries.
    EXPECT_TRUE(document->encodedValue(simple).isNull());

    const auto path = std::dynamic_pointer_cast<VXVectorPath>(document->childNodes()[0]);
    // The style is edited as a copy, so the document learns of the new fill only through setStyle.
    VXDrawStyle style = path->style();
    style.fillStyle = VXFillStyle::color(VXRGBColor(0, 0, 1, 1));
    path->setStyle(style);
    const QVariantList changes = document->encodedValue(simple).toList();
    // The untouched group still gets an entry, since leaving it out would shift the position of
    // whatever came after it.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(decodedChange(changes[0].toMap()), VXVectorChange::color(VXRGBColor(0, 0, 1, 1)));
    EXPECT_EQ(decodedChange(changes[1].toMap()), VXVectorChange::none());
    // Without the key the same document writes its full archive, which names its type.
    EXPECT_EQ(document->encodedValue().toMap().value("type"), QStringLiteral("Document"));
}

TEST(VectorDocumentTest, ADocumentOfEveryKindSavesReadsBackAndSavesAgainIdentically)
{
    const auto document = VXVectorDocument::svg(QUrl::fromLocalFile(testsupport::testDataPath("drawing.svg")), false);
    ASSERT_TRUE(document);
    // Every kind of node: the plain group, rectangle, circle, ellipse, text and use of the
    // fixture, and a plain path and node added here.
    auto artwork = std::dynamic_pointer_cast<VXVectorGroup>(document->childNodes().value(0));
    ASSERT_TRUE(artwork);
    // The appended square supplies the "Path" entry at the end of the list below.
    artwork->appendChild(vectortest::square(0, 0, 4));
    QStringList kinds;
    for (const auto &child : artwork->childNodes())
        kinds.append(child->typeName());
    // A circle has no type of its own and reads as an ellipse, hence the two in a row.
    EXPECT_EQ(kinds, (QStringList{"Rect", "Ellipse", "Ellipse", "Text", "Use", "Path"}));

    QTemporaryDir folder;
    const QString first = folder.filePath("first.plist");
    ASSERT_TRUE(PropertyList::writeFile(first, document->encodedValue()));
    const auto stored = PropertyList::readFile(first);
    ASSERT_TRUE(stored);
    // The document is rebuilt from the file and not from the value in memory, so whatever the
    // property list format does to numbers and types is part of the check.
    const auto restored = VXVectorDocument::fromArchive(ArchiveDecoder(stored->toMap()));
    const QString second = folder.filePath("second.plist");
    ASSERT_TRUE(PropertyList::writeFile(second, restored->encodedValue()));
    QFile a(first);
    QFile b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Comparing bytes catches any key that is lost, added or changed in type by reading, without
    // naming each property.
    EXPECT_EQ(a.readAll(), b.readAll());

    EXPECT_EQ(restored->viewBox(), QRectF(0, 0, 240, 120));
    const auto restoredArtwork = std::dynamic_pointer_cast<VXVectorGroup>(restored->childNodes()[0]);
    // Index 4 is the "Use" entry in the list of kinds above.
    const auto use = std::dynamic_pointer_cast<VXVectorUse>(restoredArtwork->childNodes()[4]);
    ASSERT_TRUE(use && use->image());
    EXPECT_EQ(use->bounds(), QRectF(150, 80, 80, 30));
    // A document nested as a child reads as a plain node.
    EXPECT_EQ(VXVectorNode::node(ArchiveDecoder(stored->toMap()), VXVectorDefinitions::empty())->typeName(),
              QStringLiteral("Node"));
}

// The seed should hold at least one node of each kind, so that input derived from it can reach
// every decoder; the list of kinds fails if one is lost.
TEST(VectorDocumentTest, TheFuzzSeedReachesEveryKindOfNode)
{
    const auto value = PropertyList::read(crafted::everyVectorKind());
    ASSERT_TRUE(value);
    const auto document = VXVectorDocument::fromArchive(ArchiveDecoder(value->toMap()));
    // value(0) gives a null pointer for an empty list, so a document without children fails the
    // assertion below instead of reading out of range.
    const auto group = std::dynamic_pointer_cast<VXVectorGroup>(document->childNodes().value(0));
    ASSERT_TRUE(group);
    QStringList kinds;
    for (const auto &child : group->childNodes())
        kinds.append(child->typeName());
    EXPECT_EQ(kinds, (QStringList{"Node", "Path", "Rect", "Ellipse", "Text", "Use", "Clip"}));
    const QVariant saved = document->encodedValue();
    // Compares the archives in memory, so one more read and save must change nothing.
    EXPECT_EQ(VXVectorDocument::fromArchive(ArchiveDecoder(saved.toMap()))->encodedValue(), saved);
}
