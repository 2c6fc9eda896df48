/*
 * Checks the reader that turns SVG files and raw bytes into a tree of nodes, with ordinary files,
 * compressed ones and input it has to refuse. Files on disk come in through load, generated bytes
 * go straight to fromData, and both answer null on failure, so a test asserts the document before
 * walking its tree. The tests of refusals capture the log too, since the logged reason tells which
 * check gave up. The last test builds its nodes by hand and needs no parser.
 */
#include "Tessarine/vector/VXXMLDocument.h"

#include "fuzz/CraftedInputs.h"
#include "platform/foundation/LogCapture.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Tessarine;
using platform::foundation::LogCapture;

namespace {

std::unique_ptr<VXXMLDocument> load(const QString &name)
{
    return VXXMLDocument::fromURL(QUrl::fromLocalFile(testsupport::testDataPath(name)));
}

// Gives the first direct child of that name, or null. The tests dereference the result unchecked,
// so the names they ask for must exist in elements.svg.
std::shared_ptr<VXXMLNode> child(const VXXMLNode &node, const QString &name)
{
    const auto found = node.children(name);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

TEST(XMLDocumentTest, ReadsElementsAttributesAndTextAsWritten)
{
    const auto document = load(QStringLiteral("elements.svg"));
    ASSERT_TRUE(document);
    const VXXMLNode &root = *document->rootNode();
    EXPECT_EQ(root.name(), QStringLiteral("svg"));
    EXPECT_EQ(root.attribute(QStringLiteral("width")), QStringLiteral("40"));
    // Namespace declarations are plain attributes, prefixes are kept.
    EXPECT_EQ(root.attribute(QStringLiteral("xmlns:xlink")), QStringLiteral("http://www.w3.org/1999/xlink"));
    EXPECT_EQ(child(root, QStringLiteral("use"))->attribute(QStringLiteral("xlink:href")), QStringLiteral("#first"));

    // Pieces around an entity reference are joined into one text.
    EXPECT_EQ(child(root, QStringLiteral("text"))->stringValue(), QStringLiteral("Fish & Chips"));
    // CDATA sections never reach the tree; the plain text beside one does.
    EXPECT_EQ(child(root, QStringLiteral("desc"))->stringValue(), QStringLiteral("inside"));
    // An empty tag has no text; whitespace between child elements is text of the parent.
    EXPECT_FALSE(child(root, QStringLiteral("empty"))->stringValue().has_value());
    // Stops the test here if there is no text, because the two lines below read through the
    // optional.
    ASSERT_TRUE(root.stringValue().has_value());
    EXPECT_TRUE(root.stringValue()->trimmed().isEmpty());
    EXPECT_TRUE(root.stringValue()->contains(QLatin1Char('\n')));
}

TEST(XMLDocumentTest, ChildrenNamedMatchesDirectChildrenExactly)
{
    const auto document = load(QStringLiteral("elements.svg"));
    ASSERT_TRUE(document);
    const auto groups = document->rootNode()->children(QStringLiteral("g"));
    // A fatal check, since the next lines index the list. The matches come in document order,
    // "first" before "second".
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->attribute(QStringLiteral("id")), QStringLiteral("first"));
    EXPECT_EQ(groups[1]->attribute(QStringLiteral("id")), QStringLiteral("second"));
    EXPECT_TRUE(document->rootNode()->children(QStringLiteral("missing")).isEmpty());
}

TEST(XMLDocumentTest, CompressedAndPlainZSVGFilesLoad)
{
    // Each file has to give the same outline, an svg root with two g children, whether its bytes
    // are packed or plain text.
    for (const char *name : {"compressed.zsvg", "legacy.zsvg", "plain-text.zsvg"}) {
        SCOPED_TRACE(name);
        const auto document = load(QString::fromLatin1(name));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->rootNode()->name(), QStringLiteral("svg"));
        EXPECT_EQ(document->rootNode()->children(QStringLiteral("g")).size(), 2);
    }
}

TEST(XMLDocumentTest, CompressedDataUnderAnotherExtensionIsNotDecompressed)
{
    QTemporaryDir folder;
    // The copy differs from the loadable file only in the case of its extension. The match is
    // case-sensitive, so the packed bytes reach the parser as they are and fail there.
    const QString path = folder.filePath(QStringLiteral("compressed.ZSVG"));
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath(QStringLiteral("compressed.zsvg")), path));
    LogCapture log;
    EXPECT_FALSE(VXXMLDocument::fromURL(QUrl::fromLocalFile(path)));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not parse XML Document, because ")));
}

TEST(XMLDocumentTest, FailuresGiveNoDocument)
{
    LogCapture log;
    EXPECT_FALSE(load(QStringLiteral("missing.svg")));
    EXPECT_TRUE(log.lines().isEmpty()) << "a missing file is not reported";
    const QString existing = testsupport::testDataPath(QStringLiteral("elements.svg"));
    EXPECT_FALSE(VXXMLDocument::fromURL(QUrl(QStringLiteral("http://localhost") + existing))) << "files only";
    // A URL that is a bare path without a scheme still counts as a file.
    EXPECT_TRUE(VXXMLDocument::fromURL(QUrl(existing)));

    EXPECT_FALSE(load(QStringLiteral("broken.svg")));
    // The capture began at the top of the test, so a count of one also shows that the http address
    // and the bare path logged nothing.
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().value(0).startsWith(QStringLiteral("Warning: Could not parse XML Document, because ")));

    // No bytes at all, text without a root element, and tags closed in the wrong order.
    for (const QByteArray &data : {QByteArray(), QByteArray("just text"), QByteArray("<a><b></a>")}) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_FALSE(VXXMLDocument::fromData(data));
    }
}

TEST(XMLDocumentTest, OutsideDataCannotReadFilesOrExhaustMemory)
{
    LogCapture log;
    // An external entity is never loaded: its reference stays unresolved or fails the parse.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                                "<svg>&secret;</svg>";
    // Both outcomes pass: no document, or one whose text lacks the "root:" that the named file
    // normally contains.
    if (const auto document = VXXMLDocument::fromData(external)) {
        EXPECT_FALSE(document->rootNode()->stringValue().value_or(QString()).contains(QLatin1String("root:")));
    }

    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a0 \"haha\">";
    // Each entity refers eight times to the one before it, so a11 stands for 8^11 copies of
    // "haha", about 34 billion characters from a few hundred bytes of input.
    for (int i = 1; i < 12; ++i)
        laughs += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">").arg(i).arg(i - 1).toUtf8();
    laughs += "]><svg>&a11;</svg>";
    EXPECT_FALSE(VXXMLDocument::fromData(laughs));

    // A hundred thousand references to a 4,000-character entity, and an element with a hundred
    // thousand attributes, are refused before the stream reader spends seconds on them.
    EXPECT_FALSE(VXXMLDocument::fromData(crafted::entityBlowupXml("svg", "text", 4000, 100000)));
    EXPECT_FALSE(VXXMLDocument::fromData(crafted::manyAttributesXml("svg", "rect", 100000)));
    // Many elements full of attributes add up: the total and the reader's pairwise duplicate
    // check are held to limits too, while artwork of many plain elements reads.
    // Which pass refused them shows in the reason logged: the limits name attributes, the
    // reader never does.
    for (const auto &[elements, each] : {std::pair{10000, 500}, std::pair{40, 500}, std::pair{25000, 10}}) {
        // The rounds hold 5,000,000, 20,000 and 250,000 attributes. The second total is below the
        // 50,000 that read further down, so there the pairwise limit must act: 500 attributes make
        // 124,750 pairs, times 40 elements nearly five million.
        const QByteArray data = crafted::manyElementsWithAttributesXml("svg", "rect", elements, each);
        // A fresh capture in each round, so the count of one below belongs to this input alone.
        LogCapture refusal;
        EXPECT_FALSE(VXXMLDocument::fromData(data)) << elements;
        ASSERT_EQ(refusal.lines().size(), 1) << elements;
        EXPECT_TRUE(refusal.lines().first().contains(QLatin1String("attributes"))) << refusal.lines().first().toStdString();
    }
    // Only regular files are read: an endless device and a pipe without a writer are refused at
    // once, compressed or not.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList devices{QStringLiteral("/dev/zero")};
    for (const QString &name : {QStringLiteral("pipe.svg"), QStringLiteral("pipe.zsvg")}) {
        devices.append(folder.filePath(name));
        // Nothing opens these pipes for writing, so a plain blocking open for reading would wait
        // forever: if the file type check is lost, this test hangs instead of failing.
        ASSERT_EQ(::mkfifo(QFile::encodeName(devices.last()).constData(), 0600), 0);
    }
    for (const QString &path : devices) {
        LogCapture refusal;
        EXPECT_FALSE(VXXMLDocument::fromURL(QUrl::fromLocalFile(path))) << path.toStdString();
        ASSERT_EQ(refusal.lines().size(), 1) << path.toStdString();
        EXPECT_TRUE(refusal.lines().first().contains(QLatin1String("not a regular file"))) << refusal.lines().first().toStdString();
    }
    // The accepted counterpart to the rounds above: 50,000 attributes in all, but only 45 pairs in
    // each element.
    const auto plain = VXXMLDocument::fromData(crafted::manyElementsWithAttributesXml("svg", "rect", 5000, 10));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rootNode()->children(QStringLiteral("rect")).size(), 5000);
    // Entities as such are allowed: three references to 40 characters expand to the 120 expected
    // below.
    const auto ordinary = VXXMLDocument::fromData(crafted::entityBlowupXml("svg", "text", 40, 3));
    ASSERT_TRUE(ordinary);
    EXPECT_EQ(ordinary->rootNode()->children(QStringLiteral("text")).value(0)->stringValue(), QString(120, u'x'));

    // The limit is inclusive. With one g per level, a tree exactly maximumDepth deep is read and
    // one level more is refused.
    const int depth = VXXMLDocument::maximumDepth;
    EXPECT_TRUE(VXXMLDocument::fromData(QByteArray("<g>").repeated(depth) + QByteArray("</g>").repeated(depth)));
    EXPECT_FALSE(VXXMLDocument::fromData(QByteArray("<g>").repeated(depth + 1) + QByteArray("</g>").repeated(depth + 1)));
}

TEST(XMLDocumentTest, OutlineListsChildrenBetweenTheParentsLines)
{
    // The node's own text is left out of the outline; only its name, attributes and children
    // appear.
    VXXMLNode rect(QStringLiteral("rect"), {{QStringLiteral("width"), QStringLiteral("4")}}, QStringLiteral("ignored"));
    EXPECT_EQ(rect.description(), QStringLiteral("<rect width=\"4\">\n</rect>\n"));

    VXXMLNode group(QStringLiteral("g"), {}, std::nullopt);
    group.appendChild(std::make_shared<VXXMLNode>(QStringLiteral("a"), VXXMLNode::Attributes(), std::nullopt));
    group.appendChild(std::make_shared<VXXMLNode>(QStringLiteral("b"), VXXMLNode::Attributes(), std::nullopt));
    // Each child puts its complete outline, closing line included, between the parent's two lines,
    // without indentation and in the order of appending.
    EXPECT_EQ(group.description(), QStringLiteral("<g>\n<a>\n</a>\n<b>\n</b>\n</g>\n"));
    EXPECT_EQ(xmlAttributes({}), QString());
}
