/*
 * Checks how PropertyList turns Qt values into XML and binary property lists and back, mostly by
 * writing a QVariant, reading the bytes again and comparing. Handwritten documents and the crafted
 * helpers supply what a round trip cannot: spellings used by other writers, damaged bytes, entity
 * tricks and binary object graphs that expand out of proportion. A refusal is commonly checked
 * from two sides, no value and a stated reason, and the limit tests also match part of the reason,
 * so that a case refused by the wrong check fails. The small helpers at the top build values and
 * documents; the tests share no changing state and depend on no order.
 */
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/PropertyList.h"

#include "fuzz/CraftedInputs.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <limits>

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::PropertyList;
using Format = PropertyList::Format;

namespace {

// Tests that must hold for either form loop over this array, so a format missing here goes
// untested without any failure to show it.
const Format bothFormats[] = {Format::Xml, Format::Binary};

// Used for failure messages only; whatever is not Xml is reported as binary.
const char *formatName(Format format) { return format == Format::Xml ? "xml" : "binary"; }

// The two sample files read by ReadsFilesWrittenElsewhere must hold exactly these entries, so a
// change here needs the same change in both files.
QVariantMap sampleValue()
{
    // The name mixes multi-byte characters with ones that XML has to escape. The blob's length of
    // 4 is given explicitly because its first byte is NUL: measured as a C string it would be
    // empty. 29 February makes the date depend on leap-year handling.
    return QVariantMap{
        {QStringLiteral("name"), QStringLiteral("Café ✓ <&>")},
        {QStringLiteral("count"), qint64(42)},
        {QStringLiteral("negative"), qint64(-7)},
        {QStringLiteral("ratio"), 0.5},
        {QStringLiteral("enabled"), true},
        {QStringLiteral("disabled"), false},
        {QStringLiteral("blob"), QByteArray("\x00\x01\xfe\xff", 4)},
        {QStringLiteral("when"), QDateTime(QDate(2024, 2, 29), QTime(12, 30, 15), Qt::UTC)},
        {QStringLiteral("list"), QVariantList{qint64(1), QStringLiteral("two"), QVariantList{3.25}, QVariantMap{}}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("deeper"), QVariantMap{{QStringLiteral("key"), QStringLiteral("value")}}}}},
    };
}

// Wraps the integer 1 in the given number of lists: nested(0) is the bare integer, nested(2) a
// list in a list. The innermost integer takes a level of its own, which is why the tests use
// maxDepth() - 1 lists as the deepest value that must work.
QVariant nested(int depth)
{
    QVariant value = qint64(1);
    for (int i = 0; i < depth; ++i)
        value = QVariantList{value};
    return value;
}

// Entity e0 refers to e1, which refers to e2, and so on.
QByteArray entityChain(int length)
{
    QByteArray declarations;
    for (int i = 0; i < length; ++i)
        declarations += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i + 1) + ";\">";
    // The last entity is plain text and ends the chain: entityChain(2) declares e0 as a reference
    // to e1, e1 as one to e2, and e2 as x. The expansion is a single character however long the
    // chain, so only the depth of references can be the reason for a refusal, not the size of the
    // text.
    return "<!DOCTYPE plist [" + declarations + "<!ENTITY e" + QByteArray::number(length) + " \"x\">]><plist><string>&e0;</string></plist>";
}

// The body is inserted unescaped, which lets callers pass broken markup, several root values or
// nothing at all.
QByteArray xmlDocument(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

}  // namespace

// Fixed files test the reader by itself. In a round trip, a mistake made alike by writer and
// reader would cancel out.
TEST(PropertyList, ReadsFilesWrittenElsewhere)
{
    for (const char *name : {"sample-xml.plist", "sample-binary.plist"}) {
        QString error;
        const auto value = PropertyList::readFile(testsupport::testDataPath(QString::fromLatin1(name)), &error);
        // Has to be an ASSERT: the next line dereferences the optional, which is undefined when
        // the read failed.
        ASSERT_TRUE(value) << name << ": " << error.toStdString();
        EXPECT_EQ(value->toMap(), sampleValue()) << name;
    }
}

TEST(PropertyList, RoundTripsEveryKindInBothFormats)
{
    // Each value sits at an edge of one kind. The integers are the ends of the signed range, and
    // 5e-324 is the smallest positive double, lost if too few digits are written. XML parsers turn
    // a raw CR LF into LF, so the carriage return survives only if it is written as a character
    // reference. A thousand bytes need a length of more than one byte in the binary form. The last
    // entry is the deepest nesting that must still pass both ways.
    const QVariant values[] = {
        sampleValue(),
        QVariantMap{},
        QVariantList{},
        QVariantList{qint64(0), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
        QVariantList{0.1, -1e300, 5e-324, -0.0},
        QVariantList{QString(), QStringLiteral("  spaced  "), QStringLiteral("tab\there"), QStringLiteral("line\r\nbreak"),
                     QStringLiteral("emoji 😀 and 中文"), QStringLiteral("]]> &amp; <key>")},
        QVariantList{QByteArray(), QByteArray(1000, '\xAB')},
        QVariantMap{{QString(), QStringLiteral("empty key")}, {QStringLiteral("ünï <key>"), true}},
        nested(PropertyList::maxDepth() - 1),
    };
    for (Format format : bothFormats) {
        for (const QVariant &value : values) {
            QString error;
            const auto data = PropertyList::write(value, format, &error);
            ASSERT_TRUE(data) << formatName(format) << ": " << error.toStdString();
            const auto back = PropertyList::read(*data, &error);
            ASSERT_TRUE(back) << formatName(format) << ": " << error.toStdString();
            // The written bytes go into the message because they show which side failed, the
            // writer or the reader.
            EXPECT_EQ(*back, value) << formatName(format) << "\n" << data->toStdString();
        }
    }
}

TEST(PropertyList, WritesCommonQtTypesAsTheirPlistForm)
{
    const QVariantMap value{
        {QStringLiteral("int"), 3},
        {QStringLiteral("unsigned"), 4u},
        {QStringLiteral("float"), 0.5f},
        {QStringLiteral("strings"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("hash"), QVariantHash{{QStringLiteral("k"), 1}}},
    };
    const QVariantMap expected{
        {QStringLiteral("int"), qint64(3)},
        {QStringLiteral("unsigned"), qint64(4)},
        {QStringLiteral("float"), 0.5},
        {QStringLiteral("strings"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("hash"), QVariantMap{{QStringLiteral("k"), qint64(1)}}},
    };
    for (Format format : bothFormats) {
        // value() throws when the write was refused, which fails the test here instead of passing
        // an empty optional on to the reader.
        const auto back = PropertyList::read(PropertyList::write(value, format).value());
        ASSERT_TRUE(back) << formatName(format);
        EXPECT_EQ(back->toMap(), expected) << formatName(format);
    }
}

TEST(PropertyList, AcceptsTheXmlVariantsOfOtherWriters)
{
    struct Case {
        QByteArray xml;
        QVariant expected;
    };
    // The hexadecimal cases reach both ends of the range. In -0x8000000000000000 the digits alone
    // are 2^63, one more than a qint64 holds, so the sign has to be taken into account before the
    // range is judged; 0xFFFFFFFFFFFFFFFF is 2^64 - 1 and fits only a quint64. AAE= stands for the
    // sextets 0, 0 and 4, which give the bytes 00 01. A CDATA section and a character reference in
    // one string must be joined, and a root without the plist element is accepted too.
    const Case cases[] = {
        {"<plist><integer> 12 </integer></plist>", qint64(12)},
        {"<plist><integer>18446744073709551615</integer></plist>", QVariant::fromValue(std::numeric_limits<quint64>::max())},
        // Hexadecimal, as other libraries write and read it.
        {"<plist><integer>0x1F</integer></plist>", qint64(31)},
        {"<plist><integer> 0Xff </integer></plist>", qint64(255)},
        {"<plist><integer>-0x10</integer></plist>", qint64(-16)},
        {"<plist><integer>-0x8000000000000000</integer></plist>", std::numeric_limits<qint64>::min()},
        {"<plist><integer>0xFFFFFFFFFFFFFFFF</integer></plist>", QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {"<plist><integer>+12</integer></plist>", qint64(12)},
        {"<plist><real>1e3</real></plist>", 1000.0},
        {"<plist><real>-infinity</real></plist>", -std::numeric_limits<double>::infinity()},
        {"<plist><data>\n\tAAE=\n</data></plist>", QByteArray("\x00\x01", 2)},
        {"<plist><string><![CDATA[<raw>]]>&#65;</string></plist>", QStringLiteral("<raw>A")},
        {"<!-- note --><plist><dict><!-- c --><key>a</key><true/></dict></plist>", QVariantMap{{QStringLiteral("a"), true}}},
        {"<dict><key>bare</key><false/></dict>", QVariantMap{{QStringLiteral("bare"), false}}},
        {"<plist><date>2020-01-02T03:04:05Z</date></plist>", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {"\xEF\xBB\xBF<plist><string>bom</string></plist>", QStringLiteral("bom")},
    };
    for (const Case &c : cases) {
        QString error;
        const auto value = PropertyList::read(c.xml, &error);
        ASSERT_TRUE(value) << c.xml.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*value, c.expected) << c.xml.toStdString();
    }
}

TEST(PropertyList, MalformedInputGivesAnErrorAndNoValue)
{
    // Many entries are one step beyond something accepted: -0x8000000000000001 is one below the
    // smallest qint64, and 0x10000000000000000 is 2^64, one above the largest quint64. General
    // number parsers may take a sign or a second 0x after the prefix, so those spellings are
    // listed to hold the reader to one sign followed by one prefix. The writer refuses the list
    // that is nested too deep, so value_or supplies the bare eight-byte header, which is malformed
    // as well.
    const QByteArray cases[] = {
        QByteArray(),
        "not a plist",
        xmlDocument(""),
        xmlDocument("<integer>12x</integer>"),
        xmlDocument("<integer></integer>"),
        xmlDocument("<integer>0x</integer>"),
        xmlDocument("<integer>0x1G</integer>"),
        xmlDocument("<integer>0x-1</integer>"),
        xmlDocument("<integer>0x0x1</integer>"),
        xmlDocument("<integer>--1</integer>"),
        xmlDocument("<integer>+-1</integer>"),
        xmlDocument("<integer>-0x8000000000000001</integer>"),
        xmlDocument("<integer>0x10000000000000000</integer>"),
        xmlDocument("<real>abc</real>"),
        xmlDocument("<date>garbage</date>"),
        xmlDocument("<data>!!!</data>"),
        xmlDocument("<dict><key>a</key></dict>"),
        xmlDocument("<dict><string>a</string><true/></dict>"),
        xmlDocument("<dict><key>a<b/></key><true/></dict>"),
        xmlDocument("<array><string>x<integer>1</integer></string></array>"),
        xmlDocument("<array><color/></array>"),
        xmlDocument("<true>yes</true>"),
        xmlDocument("<string>a</string><string>b</string>"),
        xmlDocument("<string>&bogus;</string>"),
        "<plist><array><string>x</array></plist>",
        "<plist><string>a</string></plist><extra/>",
        "bplist00garbage",
        PropertyList::write(nested(PropertyList::maxDepth() + 1), Format::Binary).value_or("bplist00"),
        xmlDocument(QByteArray("<array>").repeated(PropertyList::maxDepth() + 1)
                    + QByteArray("</array>").repeated(PropertyList::maxDepth() + 1)),
    };
    for (const QByteArray &data : cases) {
        QString error;
        // EXPECT rather than ASSERT, so that one accepted input does not hide the results of the
        // cases after it.
        EXPECT_FALSE(PropertyList::read(data, &error)) << data.toStdString();
        EXPECT_FALSE(error.isEmpty()) << data.toStdString();
    }
    // Binary files whose texts hold NUL characters (in a value, in a key).
    for (const char *name : {"string-with-nul-binary.plist", "key-with-nul-binary.plist", "utf16-key-with-nul-binary.plist"}) {
        // RefusesValuesItCannotStore expects the writer to reject the same character, so reader
        // and writer agree on which texts a property list can hold.
        QString error;
        EXPECT_FALSE(PropertyList::readFile(testsupport::testDataPath(QString::fromLatin1(name)), &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST(PropertyList, InputsFoundByFuzzingAreHandled)
{
    const QDir folder(testsupport::testDataPath(QStringLiteral("plist-fuzz-found")));
    const QStringList names = folder.entryList(QDir::Files);
    // A missing folder also gives an empty list, and the loop below would then pass without having
    // read anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QString error;
        const auto value = PropertyList::readFile(folder.filePath(name), &error);
        // Either outcome is allowed, since the folder may hold valid and broken files alike. What
        // fails is a missing value without a reason, or a crash or hang on the way. A new input
        // needs only to be put in the folder.
        EXPECT_TRUE(value || !error.isEmpty()) << name.toStdString();
    }
}

TEST(PropertyList, EntitiesNeitherExplodeNorReadFiles)
{
    // Every level repeats the one before it ten times: a0 is 10 characters, a1 is 100, and a9
    // would be 10^10, from a document of less than a kilobyte. The reader has to refuse by the
    // size of the expansion, not by that of the input.
    QByteArray entities = "<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i)
        entities += "<!ENTITY a" + QByteArray::number(i) + " \"" + ("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    QString error;
    EXPECT_FALSE(PropertyList::read("<!DOCTYPE plist [" + entities + "]><plist><string>&a9;</string></plist>", &error));
    EXPECT_FALSE(error.isEmpty());

    const auto external = PropertyList::read(
        "<!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><plist><string>&e;</string></plist>");
    // Refusing the document and leaving the entity unexpanded both pass; only text from the file
    // itself fails. The word looked for is the name of the superuser, which that file lists on
    // Unix systems.
    EXPECT_FALSE(external && external->toString().contains(QStringLiteral("root")));

    const auto internal = PropertyList::read("<!DOCTYPE plist [<!ENTITY e \"hello\">]><plist><string>&e;</string></plist>");
    // Plain internal entities must keep working, so refusing every document with a DOCTYPE is no
    // way to satisfy the checks above.
    EXPECT_EQ(internal.value_or(QVariant()), QStringLiteral("hello"));
}

// Length 0 is included, so empty input is one of the cases. In the binary form every cut removes
// at least the last byte of the trailer, which is needed to find the objects.
TEST(PropertyList, EveryTruncationIsAnError)
{
    for (Format format : bothFormats) {
        const QByteArray data = PropertyList::write(sampleValue(), format).value();
        // Up to the end of the closing tag; the trailing newline is not part of the value.
        const qsizetype complete = format == Format::Xml ? data.lastIndexOf("</plist>") + 7 : data.size();
        for (qsizetype length = 0; length < complete; ++length) {
            QString error;
            EXPECT_FALSE(PropertyList::read(data.left(length), &error)) << formatName(format) << " cut at " << length;
        }
    }
}

TEST(PropertyList, RefusesValuesItCannotStore)
{
    struct Case {
        QVariant value;
        Format format;
    };
    // A property list has no null, neither at the top nor inside a list, so the check has to
    // descend into containers. XML 1.0 has no way to write the control characters 07 and 01, not
    // even as references, and this holds for keys as for values. 0xD800 is half of a surrogate
    // pair and has no valid encoding. The depth limit is tried in both formats because each is
    // written on its own terms.
    const Case cases[] = {
        {QVariant(), Format::Xml},
        {QVariant(QPoint(1, 2)), Format::Binary},
        {QVariantList{QVariant()}, Format::Xml},
        {QStringLiteral("bell \x07"), Format::Xml},
        {QVariantMap{{QStringLiteral("key\x01"), 1}}, Format::Xml},
        {QString(QChar(0xD800)), Format::Xml},
        {QString(QStringLiteral("nul") + QChar(u'\0')), Format::Binary},
        {nested(PropertyList::maxDepth() + 1), Format::Xml},
        {nested(PropertyList::maxDepth() + 1), Format::Binary},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::write(c.value, c.format, &error)) << c.value.typeName();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Follows one path through a write, a refused write and a replacement, so the order of the steps
// matters: each check relies on what the step before left on disk.
TEST(PropertyList, FilesAreReplacedWholeOrNotAtAll)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("settings.plist"));

    ASSERT_TRUE(PropertyList::writeFile(path, sampleValue()));
    EXPECT_EQ(PropertyList::readFile(path)->toMap(), sampleValue());

    // A value that cannot be stored leaves the old file as it was.
    QString error;
    EXPECT_FALSE(PropertyList::writeFile(path, QVariantMap{{QStringLiteral("p"), QPoint()}}, Format::Xml, &error));
    EXPECT_EQ(PropertyList::readFile(path)->toMap(), sampleValue());

    // Replaces an XML dictionary or whatever the default format wrote with a binary list. readFile
    // is given no format, so it has to recognise it from the contents.
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantList{true}, Format::Binary));
    EXPECT_EQ(PropertyList::readFile(path).value(), QVariantList{true});
    // Only the target may be listed; a working file left beside it would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.plist")});

    // The folder is not created on demand: writing fails, and the reason must name the path.
    const QString missingFolder = folder.filePath(QStringLiteral("missing/settings.plist"));
    error.clear();
    EXPECT_FALSE(PropertyList::writeFile(missingFolder, sampleValue(), Format::Xml, &error));
    EXPECT_TRUE(error.contains(missingFolder));
    // Without this the error would still hold the path from the failed write, and the last check
    // would pass even if readFile reported nothing.
    error.clear();
    EXPECT_FALSE(PropertyList::readFile(missingFolder, &error));
    EXPECT_TRUE(error.contains(missingFolder));
}

// The encoder's values are a tree of plain Qt types, so they can be stored without PropertyList
// knowing about archives. The numbers are compared exactly, so 0.1 must come back as the same
// double even after passing through XML text.
TEST(PropertyList, CarriesAnArchiveTree)
{
    ArchiveEncoder encoder;
    encoder.setType(QStringLiteral("rgb"));
    encoder.encodeNumbers(QStringLiteral("components"), {0.1, 0.2, 0.3, 1.0});
    encoder.encodeObject(QStringLiteral("style"), [](ArchiveEncoder &style) { style.encodeInteger(QStringLiteral("cap"), 2); });
    for (Format format : bothFormats) {
        const auto back = PropertyList::read(PropertyList::write(encoder.values(), format).value());
        ASSERT_TRUE(back);
        const ArchiveDecoder decoder = ArchiveDecoder::fromValue(*back);
        EXPECT_EQ(decoder.type(), QStringLiteral("rgb"));
        EXPECT_EQ(decoder.decodeNumbers(QStringLiteral("components")), (QList<double>{0.1, 0.2, 0.3, 1.0}));
        EXPECT_EQ(decoder.decodeObject(QStringLiteral("style")).decodeInteger(QStringLiteral("cap")), 2);
    }
}

TEST(PropertyList, DescribesNestedValuesOnOneLine)
{
    const QVariantMap value = {{QStringLiteral("name"), QStringLiteral("Blur")},
                               {QStringLiteral("order"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
                               {QStringLiteral("rows"), QVariantMap{{QStringLiteral("radius"), 0.5}}},
                               {QStringLiteral("nothing"), QVariant()}};
    // The keys come out in QVariantMap's sorted order, not in that of the initialiser: nothing
    // stands before order. An invalid value prints as nil here, although write refuses it, because
    // a description is never read back.
    EXPECT_EQ(PropertyList::description(value),
              QStringLiteral("{name = Blur; nothing = nil; order = (a, b); rows = {radius = 0.5}}"));
    EXPECT_EQ(PropertyList::description(QVariantList{}), QStringLiteral("()"));
    // Bytes are not read as text: a line break in them must not split the log line.
    EXPECT_EQ(PropertyList::description(QVariantMap{{QStringLiteral("png"), QByteArray("\x89PNG\r\n\x1a\n", 8)}}),
              QStringLiteral("{png = <8 bytes>}"));
}

TEST(PropertyList, DescribesSingleValuesInTheCallersFormAtEveryDepth)
{
    // Returning nullopt leaves a value to the default form, so 2 and nil below print as usual.
    // Keys are not passed through the callback: name stays bare while its value is quoted, and so
    // is the text inside the list.
    const auto quoteTexts = [](const QVariant &value) -> std::optional<QString> {
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    };
    const QVariantMap value = {{QStringLiteral("name"), QStringLiteral("Blur")},
                               {QStringLiteral("rows"), QVariantList{QStringLiteral("a"), 2, QVariant()}}};
    EXPECT_EQ(PropertyList::description(value, quoteTexts),
              QStringLiteral("{name = \"Blur\"; rows = (\"a\", 2, nil)}"));
}

TEST(PropertyList, UnsignedIntegersAboveTheSignedRangeStayExact)
{
    // 2^63 is the first number beyond the signed range, the second lies inside the upper half, and
    // the last has all 64 bits set.
    const quint64 values[] = {quint64(1) << 63, 12345678901234567890ull, std::numeric_limits<quint64>::max()};
    for (quint64 number : values) {
        // The -1 beside the number matters for the binary form: in eight bytes, -1 and the largest
        // quint64 have the same bits, so the two must be stored differently to be told apart.
        const QVariant value = QVariantList{QVariant::fromValue(number), qint64(-1)};
        for (Format format : bothFormats) {
            const auto back = PropertyList::read(PropertyList::write(value, format).value());
            ASSERT_TRUE(back) << formatName(format);
            EXPECT_EQ(*back, value) << formatName(format) << " " << number;
        }
        // Read from XML, written as binary, read again.
        const auto fromXml = PropertyList::read(xmlDocument("<integer>" + QByteArray::number(number) + "</integer>"));
        ASSERT_TRUE(fromXml);
        EXPECT_EQ(PropertyList::read(PropertyList::write(*fromXml, Format::Binary).value()).value(),
                  QVariant::fromValue(number));
    }
    // The sixteen-byte integer of the binary form, as other writers store it.
    struct Case {
        QByteArray high, low;
        std::optional<QVariant> expected;
    };
    // The two halves form one 128-bit two's complement number. A high half of 0 leaves the low
    // half as an unsigned value, and ones throughout mean -1. A high half of 1 with a low half of
    // 0 is 2^64, which fits neither a qint64 nor a quint64 and must be refused, not cut to 0.
    const Case cases[] = {
        {crafted::bigEndian(0, 8), crafted::bigEndian(~quint64(0), 8), QVariant::fromValue(~quint64(0))},
        {crafted::bigEndian(0, 8), crafted::bigEndian(5, 8), QVariant(qint64(5))},
        {crafted::bigEndian(~quint64(0), 8), crafted::bigEndian(~quint64(0), 8), QVariant(qint64(-1))},
        {crafted::bigEndian(1, 8), crafted::bigEndian(0, 8), std::nullopt},
    };
    for (const Case &c : cases) {
        // In the marker 0x14 the upper four bits say integer and the lower four give the size as a
        // power of two: 2^4 = 16 bytes.
        const QByteArray data = crafted::binaryPropertyList({QByteArray(1, '\x14') + c.high + c.low}, 1);
        QString error;
        const auto value = PropertyList::read(data, &error);
        EXPECT_EQ(value, c.expected) << data.toHex().toStdString() << " " << error.toStdString();
    }
}

TEST(PropertyList, BinaryDatesKeepTheirWholeRange)
{
    // The binary form counts seconds from the start of 2001 in a double, so that date is stored as
    // 0 and earlier ones are negative. The dates in 1932 and 2069 are -2^31 - 1 and 2^31 seconds
    // away, just outside a 32-bit integer on either side. The .999 has no exact binary fraction,
    // so the reader must round to the nearest millisecond; cutting off could give .998.
    const QDateTime dates[] = {
        QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1600, 3, 1), QTime(12, 0, 0, 500), Qt::UTC),
        QDateTime(QDate(1932, 12, 13), QTime(20, 45, 51), Qt::UTC),
        QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(2069, 1, 19), QTime(3, 14, 8), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
    };
    for (const QDateTime &date : dates) {
        const auto back = PropertyList::read(PropertyList::write(QVariantList{date}, Format::Binary).value());
        ASSERT_TRUE(back) << date.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(back->toList().value(0).toDateTime(), date) << date.toString(Qt::ISODateWithMs).toStdString();
    }
    const auto fromXml = PropertyList::read(xmlDocument("<date>1900-01-01T00:00:00Z</date>"));
    ASSERT_TRUE(fromXml);
    EXPECT_EQ(PropertyList::read(PropertyList::write(*fromXml, Format::Binary).value()).value(),
              QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST(PropertyList, BinaryGraphsAreMeasuredBeforeAnyValueIsMade)
{
    struct Case {
        const char *name;
        QByteArray data;
        const char *reason;
    };
    // Sharing is what makes these small files large: each level lists the one below twice, so
    // twenty levels stand for 2^20 lowest lists, and sixty for 2^60, which nobody can walk. The
    // expanded size must therefore be worked out per object. A1 is an array of one reference: 00
    // points at the array itself, 05 past the only object. 4F 13 is data whose length follows in
    // eight bytes, here all ones. The figure 256 is spelled out in the reasons, so it has to
    // change together with maxDepth().
    const Case cases[] = {
        {"nested 100,000 deep", crafted::nestedBinaryList(100000), "deeper than 256"},
        {"nested one level too deep", crafted::nestedBinaryList(PropertyList::maxDepth()), "deeper than 256"},
        {"twenty levels each shared twice", crafted::doublingBinaryList(20), "expand"},
        {"sixty levels each shared twice", crafted::doublingBinaryList(60), "expand"},
        {"vector groups listing one child twice", crafted::doublingVectorGroups(40), "expand"},
        // 1.3 KB whose few bytes of small containers are 49,000 nodes to whoever reads the tree.
        {"fourteen levels of vector groups listing one child twice", crafted::doublingVectorGroups(14), "expand"},
        {"an array holding itself", crafted::binaryPropertyList({QByteArray("\xA1\x00", 2)}, 1), "contains itself"},
        // Two bytes of file for each record of the reader's: refused before the records are made.
        {"a hundred thousand objects sharing one byte", crafted::objectsSharingOneByte(100000), "bytes of memory"},
        // Two bytes of file for each map node of the value.
        {"a dictionary of a hundred thousand entries", crafted::dictionaryRepeatingOneEntry(100000), "bytes of memory"},
        {"a reference past the objects", crafted::binaryPropertyList({QByteArray("\xA1\x05", 2)}, 1), "reference"},
        {"a length past the end", crafted::binaryPropertyList({QByteArray("\x4F\x13") + crafted::bigEndian(~quint64(0), 8)}, 1),
         "length"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::read(c.data, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
    // Sharing within the limit reads, each shared value in every place it is referred to.
    const auto shared = PropertyList::read(crafted::doublingBinaryList(2));
    // Two levels expand to four strings, stored once in the file and read as two equal lists of
    // two.
    const QVariantList leaf{QStringLiteral("0123456789"), QStringLiteral("0123456789")};
    EXPECT_EQ(shared.value_or(QVariant()), (QVariantList{leaf, leaf}));
    // The counterpart of the case one level too deep above: one list fewer must read.
    EXPECT_EQ(PropertyList::read(crafted::nestedBinaryList(PropertyList::maxDepth() - 1)).value_or(QVariant()),
              nested(PropertyList::maxDepth() - 1));
    // Small containers that are not shared read however many there are: each counts more than
    // it stores, but less than the sixteen times its place in the file allows.
    for (const qsizetype count : {qsizetype(300), qsizetype(20000)}) {
        // With more than 256 objects a reference no longer fits in one byte, so both counts use
        // wider references.
        const QVariantList empties(count, QVariantMap());
        const QVariantList pairs(count, QVariantList{true, 1});
        for (const QVariantList &list : {empties, pairs}) {
            const std::optional<QByteArray> written = PropertyList::write(list, Format::Binary);
            ASSERT_TRUE(written);
            QString error;
            EXPECT_EQ(PropertyList::read(*written, &error).value_or(QVariant()), QVariant(list))
                << count << " containers: " << error.toStdString();
        }
    }
}

TEST(PropertyList, XmlEntitiesAndAttributesStayWithinTheirLimits)
{
    struct Case {
        const char *name;
        QByteArray data;
        const char *reason;
    };
    // 4,000 characters times 100,000 references would be 400 million characters.
    const QByteArray blowup = crafted::entityBlowupXml("plist", "string", 4000, 100000);
    // UTF-16 must not slip past a check that looks for ASCII bytes; the blowup is pure ASCII, so
    // it has one two-byte unit per character. The attribute cases meet separate limits: 40 times
    // 500 is only 20,000 attributes but too many large elements, while 25,000 times 10 is 250,000
    // in small ones and breaks the total. The reference &#38; is resolved when the entity is
    // declared, so e holds &a; and would be parsed as a reference again.
    const Case cases[] = {
        {"a 4,000-character entity referred to 100,000 times", blowup, "expand"},
        {"the same in UTF-16", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(QString::fromLatin1(blowup).utf16()), blowup.size() * 2),
         "expand"},
        {"an element with 100,000 attributes", crafted::manyAttributesXml("plist", "true", 100000), "attributes"},
        {"10,000 elements of 500 attributes each (44 MB)", crafted::manyElementsWithAttributesXml("plist", "true", 10000, 500),
         "hundreds of attributes"},
        {"40 elements of 500 attributes each", crafted::manyElementsWithAttributesXml("plist", "true", 40, 500),
         "hundreds of attributes"},
        {"25,000 elements of 10 attributes each", crafted::manyElementsWithAttributesXml("plist", "true", 25000, 10),
         "attributes in all"},
        {"an entity holding an element",
         "<!DOCTYPE plist [<!ENTITY e \"<string>x</string>\">]><plist>&e;</plist>", "markup"},
        {"an entity holding an ampersand that would start a reference",
         "<!DOCTYPE plist [<!ENTITY a \"xx\"><!ENTITY e \"&#38;a;\">]><plist><string>&e;</string></plist>", "markup"},
        {"a parameter entity", "<!DOCTYPE plist [<!ENTITY % p \"<!ENTITY a 'x'>\"> %p;]><plist><string>&a;</string></plist>",
         "parameter"},
        {"an entity referring to itself",
         "<!DOCTYPE plist [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><plist><string>&a;</string></plist>", "itself"},
        {"a chain of 100,000 entities", entityChain(100000), "nested deeper"},
    };
    for (const Case &c : cases) {
        QString error;
        // Attributes are refused by the pass before the reader, however many there are: the
        // reasons that name them are that pass's own.
        EXPECT_FALSE(PropertyList::read(c.data, &error)) << c.name;
        // The reason is part of the contract here: an input stopped by a different limit than the
        // one it was built for fails.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
    // Text entities within the limits expand as before, in text and in attribute values.
    const auto small = PropertyList::read(crafted::entityBlowupXml("plist", "string", 100, 1000));
    // 100 characters times 1,000 references; a refused read would give an invalid value and a size
    // of 0.
    EXPECT_EQ(small.value_or(QVariant()).toString().size(), 100000);
    EXPECT_EQ(PropertyList::read("<!DOCTYPE plist [<!ENTITY v \"1.0\">]><plist version=\"&v;\"><true/></plist>")
                  .value_or(QVariant()),
              QVariant(true));
}
