/*
 * Checks a walk through nested QVariant containers that logs a line for each leaf that cannot be
 * stored, and a printer that writes leaves to standard output. The walk reports by logging and
 * goes on after a bad leaf, so a LogCapture must exist before the call. Paths join map keys with
 * arrows and put list positions, counted from 0, in brackets.
 */
#include "Tessarine/foundation/SavabilityCheck.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointF>

using namespace Tessarine;
using platform::foundation::LogCapture;

TEST(SavabilityCheck, ReportsEachUnsavableLeafByItsPath)
{
    LogCapture log;
    const QVariantMap value{{"a", QVariantList{1, QColor(Qt::red), QStringLiteral("ok")}}};
    verifySavebility(value, "root");
    ASSERT_EQ(log.lines().size(), 1);
    // Compared up to the value only, which leaves the text form of the colour open.
    EXPECT_TRUE(log.lines().first().startsWith(R"(Cannot Save because "root -> a[1]" = ")")) << log.lines().first().toStdString();
}

TEST(SavabilityCheck, StorableValuesWriteNothing)
{
    LogCapture log;
    const QVariantMap storable{
        {"text", QStringLiteral("t")}, {"flag", true}, {"integer", qint64(3)}, {"real", 0.5},
        {"data", QByteArray("x")}, {"date", QDateTime::currentDateTimeUtc()}, {"empty", QVariantMap()},
        {"list", QVariantList()}, {"texts", QStringList{"a"}}, {"hash", QVariantHash{{"k", 1}}},
    };
    verifySavebility(storable, "root");
    verifySavebility(QVariantList(), "root");
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();
}

TEST(SavabilityCheck, WalksEveryKindOfContainerAndKeepsGoing)
{
    LogCapture log;
    QObject object;
    object.setObjectName("holder");
    const QVariantMap value{
        {"numbered", QVariant::fromValue(QMap<qint64, QVariant>{{7, QPointF(1, 2)}})},
        {"object", QVariant::fromValue(&object)},
        {"nothing", QVariant()},
        {"nested", QVariantList{QVariantList{QVariantMap{{"deep", QColor(Qt::blue)}}}}},
    };
    verifyValueSavebility(value, "root");
    const QStringList lines = log.lines();
    // QVariantMap sorts its keys, so the lines come as nested, nothing, numbered, object, not in
    // the order written above. The ASSERT also guards the indexing below.
    ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].startsWith(R"(Cannot Save because "root -> nested[0][0] -> deep" = ")"));
    EXPECT_EQ(lines[1], R"(Cannot Save because "root -> nothing" = "nil")");
    EXPECT_TRUE(lines[2].startsWith(R"(Cannot Save because "root -> numbered -> 7" = ")"));
    EXPECT_EQ(lines[3], R"(Cannot Save because "root -> object" = "<QObject: holder>" (class QObject))");
}

TEST(SavabilityPrint, WritesOneLinePerLeafWithItsPath)
{
    testing::internal::CaptureStdout();
    print(QVariantMap{{"a", QVariantMap{{"b", 1}}}, {"c", QVariantList{0.5, QStringLiteral("x")}}}, "x:");
    print(QVariantList{}, "y:");
    const QString output = QString::fromStdString(testing::internal::GetCapturedStdout());
    // The empty list printed under "y:" has no leaf and so adds no line.
    EXPECT_EQ(output, "x:a:b:(QVariant) 1\nx:c:[0]:(QVariant) 0.5\nx:c:[1]:(QVariant) x\n");
}
