/*
 * Checks the version comparison, the text of the system report and the feedback mail link that
 * carries this report. Values that depend on the machine are matched against patterns or against
 * what the system itself returns. The report has a fixed order of lines, so they are addressed by
 * index. The feedback address can be overridden in the user defaults, which are shared, so its
 * test removes the override again.
 */
#include "library/foundation/VXSystemInfo.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrlQuery>

#include <sys/utsname.h>

// The first part that differs decides. Running 11.2.3 is at least 10.99.99 because 11 is above 10,
// and the larger later parts no longer count.
TEST(SystemVersion, ComparesPartByPart)
{
    const QVersionNumber running(11, 2, 3);
    struct Case {
        int major, minor, patch;
        bool atLeast;
    };
    const Case cases[] = {
        {10, 10, 0, true}, {11, 2, 3, true}, {11, 1, 9, true}, {10, 99, 99, true},
        {11, 2, 4, false}, {11, 3, 0, false}, {12, 0, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VXVersionIsAtLeast(running, c.major, c.minor, c.patch), c.atLeast)
            << c.major << "." << c.minor << "." << c.patch;

    // A release without a patch number counts as patch 0.
    EXPECT_TRUE(VXVersionIsAtLeast(QVersionNumber(6, 1), 6, 1, 0));
    // The absent patch number counts as 0, which is below 1.
    EXPECT_FALSE(VXVersionIsAtLeast(QVersionNumber(6, 1), 6, 1, 1));
}

TEST(SystemVersion, RunningSystemCountsAsTheOldestSupportedRelease)
{
    // The theme controller's check, whatever the kernel's own numbers are.
    EXPECT_TRUE(VXSystemVersionIsAtLeast(10, 10, 0));
    // The running system is treated as exactly 11.0.0, so one patch higher already fails.
    EXPECT_TRUE(VXSystemVersionIsAtLeast(11, 0, 0));
    EXPECT_FALSE(VXSystemVersionIsAtLeast(11, 0, 1));
    EXPECT_FALSE(VXSystemVersionIsAtLeast(12, 0, 0));
}

TEST(SystemInfo, ReportHasTheApplicationSystemAndGraphicsLines)
{
    const QString report = VXSystemInfo::systemReport();
    ASSERT_TRUE(report.endsWith(QLatin1Char('\n')));
    // The final newline is cut off first, since splitting with it would leave an empty last entry.
    const QStringList lines = report.chopped(1).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 8) << report.toStdString();

    EXPECT_EQ(lines[0], VXSystemInfo::appName() + QLatin1Char(' ') + VXSystemInfo::appVersion());
    // Asks the kernel directly, so the expected release does not come from the code under test.
    struct utsname name {};
    uname(&name);
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("OS Version: ")));
    EXPECT_TRUE(lines[1].contains(QString::fromLocal8Bit(name.release))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Device: ") + VXSystemInfo::modelIdentifier().value_or(QStringLiteral("Unknown")));

    // The first digit may not be 0, which rules out both a count of zero and a padded number.
    const QRegularExpression processors(QStringLiteral("^Processors: [1-9][0-9]*$"));
    // Needs seven digits or more, so a value below 1000000 fails.
    const QRegularExpression memory(QStringLiteral("^Total RAM: [1-9][0-9]{6,}$"));
    EXPECT_TRUE(processors.match(lines[3]).hasMatch()) << lines[3].toStdString();
    EXPECT_TRUE(memory.match(lines[4]).hasMatch()) << lines[4].toStdString();

    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Accelerated: [01]$")).match(lines[5]).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VRAM: [0-9]+$")).match(lines[6]).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Renderers: [0-9]+$")).match(lines[7]).hasMatch());
    // Without acceleration every graphics value is 0.
    if (lines[5].endsWith(QLatin1Char('0'))) {
        EXPECT_EQ(lines[6], QStringLiteral("VRAM: 0"));
        EXPECT_EQ(lines[7], QStringLiteral("Renderers: 0"));
    }
}

TEST(SystemInfo, FullVersionJoinsVersionAndBuild)
{
    EXPECT_EQ(VXSystemInfo::fullAppVersion(),
              VXSystemInfo::appVersion() + QStringLiteral(" (") + VXSystemInfo::shortAppVersion() + QLatin1Char(')'));
}

TEST(FeedbackMail, EncodesEachPartForTheQuery)
{
    struct Case {
        QString subject;
        QString encoded;
    };
    // Only characters that would be misread in a query are escaped. The letter ü is two bytes in
    // UTF-8 and becomes %C3%BC, and a percent sign itself becomes %25.
    const Case cases[] = {
        {QStringLiteral("X Y"), QStringLiteral("X%20Y")},
        {QStringLiteral("v2.1 (57)/beta:1;ok!*'+,@$~_-"), QStringLiteral("v2.1%20(57)/beta:1;ok!*'+,@$~_-")},
        // Left bare, these would end the subject or start another header.
        {QStringLiteral("a&b=c?d#e"), QStringLiteral("a%26b%3Dc%3Fd%23e")},
        {QStringLiteral("Grüße 100%"), QStringLiteral("Gr%C3%BC%C3%9Fe%20100%25")},
    };
    for (const Case &c : cases) {
        // The encoded form is compared because other text forms of a QUrl may show some escapes
        // decoded.
        const QString url = QString::fromLatin1(
            VXSystemInfo::feedbackMailUrl(QStringLiteral("someone@example.org"), c.subject, QStringLiteral("b"))
                .toEncoded());
        // The prefix runs up to the start of the body, so it also shows that the subject ends
        // where it should. The rest is left open because the report follows there.
        EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:someone@example.org?SUBJECT=") + c.encoded + QStringLiteral("&BODY=")))
            << url.toStdString();
    }
}

TEST(FeedbackMail, BodyIsFollowedByTheReportAndDecodesWhole)
{
    // The body holds an ampersand, an equals sign, a question mark and a line break on purpose.
    const QString body = QStringLiteral("Fonts & colours = fine?\nYes");
    const QUrl url = VXSystemInfo::feedbackMailUrl(QStringLiteral("a@b.org"), QStringLiteral("S"), body);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("a@b.org"));
    const QUrlQuery query(url);
    // Two items mean that the ampersand in the body was escaped. Left bare, it would have started
    // a third one.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("SUBJECT"), QUrl::FullyDecoded), QStringLiteral("S"));
    // The report is produced a second time for the comparison, so it must read the same in both
    // calls.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("BODY"), QUrl::FullyDecoded),
              body + QStringLiteral("\n\n") + VXSystemInfo::systemReport());
}

TEST(FeedbackMail, AddressIsAUserSetting)
{
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    // Read before the override is stored, so that the fallback can be compared once the override
    // is gone.
    const QString standardAddress = VXSystemInfo::feedbackAddress();
    EXPECT_TRUE(standardAddress.contains(QLatin1Char('@')));

    defaults.setObject(QStringLiteral("help@example.org"), QStringLiteral("VXFeedbackAddress"));
    EXPECT_EQ(VXSystemInfo::feedbackAddress(), QStringLiteral("help@example.org"));
    // Removing the setting tests the fallback and also keeps the test address out of the shared
    // defaults for later tests.
    defaults.removeObject(QStringLiteral("VXFeedbackAddress"));
    EXPECT_EQ(VXSystemInfo::feedbackAddress(), standardAddress);
}
