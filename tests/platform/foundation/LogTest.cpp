/*
 * Checks the log's three prefixed writers and its plain line, first through captures that collect
 * written lines, then on standard error when no capture is active.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using platform::foundation::Log;
using platform::foundation::LogCapture;

TEST(Log, PrefixesAndPlainText)
{
    // Each text must come out unchanged behind its prefix. The %s, %n and %1 in the first row
    // would be altered if the text served as a format string.
    struct Case {
        void (*write)(const QString &);
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {&Log::warning, QStringLiteral("missing %s %n %1"), QStringLiteral("Warning: missing %s %n %1")},
        {&Log::error, QStringLiteral("disk full"), QStringLiteral("Error: disk full")},
        {&Log::info, QString(), QStringLiteral("Info: ")},
        {&Log::warning, QStringLiteral("Œuvre ✓"), QStringLiteral("Warning: Œuvre ✓")},
    };
    for (const Case &c : cases) {
        LogCapture capture;
        c.write(c.text);
        EXPECT_EQ(capture.lines(), QStringList{c.expected}) << c.expected.toStdString();
    }
}

TEST(Log, LineKeepsTextAndCapturesNest)
{
    // The innermost capture alone receives a line. Once inner ends, outer collects again, so it
    // holds "after" but not "Future: something".
    LogCapture outer;
    {
        LogCapture inner;
        Log::line(QStringLiteral("Future: something"));
        EXPECT_TRUE(inner.contains(QStringLiteral("Future: something")));
    }
    EXPECT_TRUE(outer.lines().isEmpty());
    Log::warning(QStringLiteral("after"));
    EXPECT_TRUE(outer.contains(QStringLiteral("Warning: after")));
    outer.clear();
    EXPECT_TRUE(outer.lines().isEmpty());
}

TEST(Log, WritesToStandardErrorWithoutCapture)
{
    testing::internal::CaptureStderr();
    Log::warning(QStringLiteral("100% %s done"));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Warning: 100% %s done\n");
}
