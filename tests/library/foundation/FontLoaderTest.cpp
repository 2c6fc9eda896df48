#include "library/foundation/VXFontLoader.h"

#include "library/resources/LocalizedText.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

// How many fonts of the family this process has registered itself.
int registeredCount(const QString &family)
{
    int count = 0;
    for (int id = 0; id < 1000; ++id)
        count += QFontDatabase::applicationFontFamilies(id).count(family);
    return count;
}

const QString dejaVuFamily = QStringLiteral("DejaVu Sans");

}  // namespace

TEST(FontLoader, RegistersTheGoodFontsAndListsEveryFailure)
{
    const Bundle fonts(testsupport::testDataPath(QStringLiteral("Fonts/Fonts.bundle")));
    const QString absolutePath = fonts.path() + QStringLiteral("/DejaVuSans.ttf");
    const int before = registeredCount(dejaVuFamily);

    LogCapture log;
    const std::optional<Tessarine::VXError> error = VXFontLoader::loadLocalFonts(
        {QStringLiteral("Broken.ttf"), QStringLiteral("DejaVuSans.ttf"), QStringLiteral("Missing.ttf"), absolutePath,
         QString()},
        fonts);

    EXPECT_EQ(registeredCount(dejaVuFamily), before + 2);
    ASSERT_TRUE(error.has_value());
    const QString loading = QVXExtension::localized(QStringLiteral("File loading problem"));
    const QString missing = QVXExtension::localized(QStringLiteral("File missing"));
    EXPECT_EQ(error->message(), loading + QStringLiteral(": Broken.ttf\n") + missing + QStringLiteral(": Missing.ttf\n") +
                                    missing + QStringLiteral(": \n"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error: ")));

    QFont font(dejaVuFamily);
    EXPECT_EQ(QFontInfo(font).family(), dejaVuFamily);
}

TEST(FontLoader, AllGoodGivesNoError)
{
    const Bundle fonts(testsupport::testDataPath(QStringLiteral("Fonts/Fonts.bundle")));
    EXPECT_FALSE(VXFontLoader::loadLocalFonts({QStringLiteral("DejaVuSans.ttf")}, fonts).has_value());
    EXPECT_FALSE(VXFontLoader::loadLocalFonts({}, fonts).has_value());
}

TEST(FontLoader, LoadsTheFontsBundleOncePerProcess)
{
    const Bundle application(testsupport::testDataPath(QStringLiteral("Fonts")));
    const int before = registeredCount(dejaVuFamily);

    LogCapture log;
    VXFontLoader::loadFontsBundle(application);
    EXPECT_EQ(registeredCount(dejaVuFamily), before + 1);
    const QStringList warnings = log.lines().filter(QStringLiteral("Warning: Problems during loading Fonts!\n"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("/Fonts.bundle/Broken.ttf\n"))) << warnings[0].toStdString();
    EXPECT_FALSE(warnings[0].contains(QStringLiteral("DejaVuSans.ttf")));

    log.clear();
    VXFontLoader::loadFontsBundle(application);
    VXFontLoader::loadFontsBundle();
    EXPECT_EQ(registeredCount(dejaVuFamily), before + 1);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FontLoader, FamilyNamesLeaveOutTheFoundry)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Nimbus Sans [urw]", "Nimbus Sans"},
        {"P052 [UKWN]", "P052"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Odd [Name] Family", "Odd [Name] Family"},
        {"[urw]", "[urw]"},
        {"", ""},
    };
    for (const auto &[family, shown] : cases)
        EXPECT_EQ(VXFontLoader::familyName(QString::fromUtf8(family)), QString::fromUtf8(shown)) << family;
}
