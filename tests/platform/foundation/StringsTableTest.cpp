/*
 * Checks the StringsTable parser on small sources held in memory: accepted notations, escapes,
 * encodings and refusals. Parsing is all or nothing, so a broken source yields no table, and
 * syntax errors must name the line. Tests that compare contents go through parse(), while refusals
 * call fromData directly to look at the result and its reason.
 */
#include "platform/foundation/StringsTable.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

using platform::foundation::StringsTable;

namespace {

using Entries = QHash<QString, QString>;

// A failed parse becomes a table with one marker entry instead of an empty one. Otherwise a
// refusal would equal the expected result of the sources that hold no entries. The reason, if
// asked for, is the entry's value and shows up in the failure message.
Entries parse(const QByteArray &data, QString *error = nullptr)
{
    const auto table = StringsTable::fromData(data, error);
    return table ? table->entries() : Entries{{QStringLiteral("<failed>"), error ? *error : QString()}};
}

}  // namespace

TEST(StringsTable, ParsesTheForms)
{
    struct Case {
        QByteArray source;
        Entries expected;
    };
    // A key without a value stands for itself, a repeated key keeps its last value, and comment
    // marks inside quotes are ordinary text.
    const Case cases[] = {
        {"", {}},
        {"  /* only a comment */ \n// and another\n", {}},
        {"\"Open\" = \"Öffnen\";", {{QStringLiteral("Open"), QStringLiteral("Öffnen")}}},
        {"/* c */ \"a\"=\"1\" ; // tail\n\"b\" /* mid */ = /* mid */ \"2\";",
         {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}},
        {"Title = \"x\";\nkey.with-dots_and/slash:$+ = word;",
         {{QStringLiteral("Title"), QStringLiteral("x")}, {QStringLiteral("key.with-dots_and/slash:$+"), QStringLiteral("word")}}},
        {"\"Same\";", {{QStringLiteral("Same"), QStringLiteral("Same")}}},
        {"\"\" = \"empty key\";", {{QString(), QStringLiteral("empty key")}}},
        {"\"k\" = \"first\"; \"k\" = \"second\";", {{QStringLiteral("k"), QStringLiteral("second")}}},
        {"\"k\" = \"a /* not a comment */ // nor this\";", {{QStringLiteral("k"), QStringLiteral("a /* not a comment */ // nor this")}}},
        {"\"multi\nline\" = \"v\";", {{QStringLiteral("multi\nline"), QStringLiteral("v")}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(c.source), c.expected) << c.source.toStdString();
}

TEST(StringsTable, DecodesEscapes)
{
    struct Case {
        QByteArray escaped;
        QString expected;
    };
    // \U takes up to four hex digits: \U41z stops at z and gives A, and \Uxyz has none, so just
    // the backslash goes. Octal takes at most three: \101 is 65, an A, and \0120 is a line feed
    // followed by the digit 0. Two \U escapes may form one surrogate pair.
    const Case cases[] = {
        {R"(\"quoted\")", QStringLiteral("\"quoted\"")},
        {R"(back\\slash)", QStringLiteral("back\\slash")},
        {R"(a\nb\tc\rd)", QStringLiteral("a\nb\tc\rd")},
        {R"(\U0041\u00e9\U20AC)", QStringLiteral("Aé€")},
        {R"(\UD83D\UDE00)", QStringLiteral("😀")},
        {R"(\U41z)", QStringLiteral("Az")},
        {R"(\Uxyz)", QStringLiteral("Uxyz")},
        {R"(\101\0120)", QStringLiteral("A\n0")},
        {R"(it\'s \q)", QStringLiteral("it's q")},
    };
    for (const Case &c : cases) {
        const Entries entries = parse("\"k\" = \"" + c.escaped + "\";");
        EXPECT_EQ(entries.value(QStringLiteral("k")), c.expected) << c.escaped.toStdString();
    }
}

TEST(StringsTable, ReadsUtf8AndUtf16)
{
    const QString source = QStringLiteral("/* ✓ */\n\"Farbe\" = \"Couleur ✓ 😀\";\n");
    const Entries expected{{QStringLiteral("Farbe"), QStringLiteral("Couleur ✓ 😀")}};
    QStringEncoder little(QStringEncoder::Utf16LE);
    QStringEncoder big(QStringEncoder::Utf16BE);
    // The encoders write no byte order mark by default, so it is put in front by hand; UTF-8 is
    // tried with and without one.
    const QByteArray encodings[] = {
        source.toUtf8(),
        "\xEF\xBB\xBF" + source.toUtf8(),
        "\xFF\xFE" + QByteArray(little.encode(source)),
        "\xFE\xFF" + QByteArray(big.encode(source)),
    };
    for (const QByteArray &data : encodings) {
        QString error;
        EXPECT_EQ(parse(data, &error), expected) << error.toStdString();
    }
}

TEST(StringsTable, RefusesBrokenTablesWholeWithTheLine)
{
    struct Case {
        QByteArray source;
        int line;
    };
    const Case cases[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", 3},  // missing ';'
        {"\"a\" = \"1\";\n\n\"b\" \"2\";", 3},              // missing '='
        {"\"a\" = \"unterminated;\n", 1},
        {"\"a\" = ;", 1},
        {"\"a\" = \"1\"; /* open comment\n", 1},
        {"\"a\" = \"1\";\n\"b\" =", 2},
        {"\"a\" = \"1\";\n= \"b\";", 2},
        {"\"a\" = \"x\\", 1},
        {"\"k\" = \"v\";\n{ }", 2},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(StringsTable::fromData(c.source, &error)) << c.source.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("line %1:").arg(c.line))) << c.source.toStdString() << " → " << error.toStdString();
    }
}

TEST(StringsTable, RefusesUndecodableText)
{
    // C3 starts a two-byte sequence, but a quote follows. The last source has 7 bytes, a mark and
    // two and a half units; its length is explicit because it contains NULs.
    const QByteArray cases[] = {
        "\"k\" = \"\xC3\";",           // cut UTF-8 sequence
        "\"k\" = \"\xFF\xFF\";",       // never UTF-8
        QByteArray("\xFF\xFE\x22\x00\x6B\x00\x22", 7),  // odd length of UTF-16
    };
    for (const QByteArray &data : cases) {
        QString error;
        EXPECT_FALSE(StringsTable::fromData(data, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(StringsTable, MissingFileIsAnError)
{
    QString error;
    EXPECT_FALSE(StringsTable::fromFile(QStringLiteral("/nonexistent/Localizable.strings"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/Localizable.strings")));
    // An empty table answers an unknown key with no value, not with the key itself, so the caller
    // can choose the fallback.
    EXPECT_EQ(StringsTable().value(QStringLiteral("x")), std::nullopt);
}
