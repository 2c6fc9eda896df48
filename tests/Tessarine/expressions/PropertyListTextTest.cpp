#include "Tessarine/expressions/PropertyListText.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

using namespace Tessarine;

namespace {

TEST(PropertyListText, PrintsValuesAsTheLogTextsShowThem)
{
    struct Case {
        const char* what;
        QVariant value;
        QString text;
    };
    const Case cases[] = {
        {"text in quotes", QStringLiteral("b * 2"), QStringLiteral("\"b * 2\"")},
        {"whole number", 3, QStringLiteral("3")},
        {"real", 12.0, QStringLiteral("12.0")},
        {"truth value", true, QStringLiteral("true")},
        {"data by its size", QByteArray("\x89PNG\r\n", 6), QStringLiteral("<6 bytes>")},
        {"nothing", QVariant(), QStringLiteral("nil")},
        {"list of texts", QStringList{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("(\"a\", \"b\")")},
        {"nested", QVariantMap{{QStringLiteral("Name"), QStringLiteral("a")},
                               {QStringLiteral("Values"), QVariantList{0.5, QVariantMap{}}}},
         QStringLiteral("{Name = \"a\"; Values = (0.5, {})}")},
    };
    for (const Case& test : cases)
        EXPECT_EQ(propertyListText(test.value), test.text) << test.what;
}

} // namespace
