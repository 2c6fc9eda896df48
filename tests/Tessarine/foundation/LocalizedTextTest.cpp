/*
 * Checks how a text is looked up through several bundles and tables, what comes back when no
 * translation exists, and which warnings are logged. LocalizationChain is tested on two bundles of
 * test data read in German, so the text returned tells which bundle and table supplied it. The
 * last tests use the program's real bundles through the free functions and bundleForClass().
 */
#include "Tessarine/foundation/LocalizedText.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace Tessarine {
// Differs from the class below only in name and namespace; the tests expect the one in Tessarine
// to belong to the framework bundle.
class LocalizedTextTestControl {};
}  // namespace Tessarine
class LocalizedTextTestProgramClass {};

namespace {

// A program bundle and a framework bundle with tables at each level (German, the framework's
// English, default tables), read in German.
class LocalizationChainTest : public ::testing::Test {
protected:
    void SetUp() override { Bundle::setPreferredLanguages({"de"}); }
    // The language list is shared by the whole process, so it is emptied again for later tests.
    void TearDown() override { Bundle::setPreferredLanguages({}); }

    Bundle main{testsupport::testDataPath("LocalizationMain")};
    Bundle framework{testsupport::testDataPath("LocalizationFramework")};
    // Built from main, so it must stay declared after it: members are initialised in this order.
    LocalizationChain chain{main};
    const QString controls = QStringLiteral("Controls");
};

TEST_F(LocalizationChainTest, WalksBundleProgramEnglishThenDefaultTable)
{
    // A row without a table searches only the default tables, which is why "Open" is found in the
    // first row but not in the last.
    struct Case { const char *key; OptionalTable table; std::optional<QString> expected; };
    const Case cases[] = {
        {"Open", QString("Controls"), QString("Öffnen")},                   // the bundle itself
        {"OnlyInMain", QString("Controls"), QString("Nur im Programm")},    // the program's bundle
        {"Hash", QString("Controls"), QString("Raute")},                    // "#" counts as missing
        {"EnglishOnly", QString("Controls"), QString("English only")},      // the English table
        {"FrameworkDefault", QString("Controls"), QString("Rahmenstandard")},  // default table
        {"MainDefault", QString("Controls"), QString("Programmstandard")},  // program, default table
        {"Missing", QString("Controls"), std::nullopt},
        {"Missing", std::nullopt, std::nullopt},
        {"Open", std::nullopt, std::nullopt},                               // only in "Controls"
    };
    for (const Case &c : cases)
        EXPECT_EQ(chain.localizedIfExists(c.key, framework, c.table), c.expected) << c.key;
}

TEST_F(LocalizationChainTest, LocalizedGivesTheKeyOrTheFallbackUntranslated)
{
    EXPECT_EQ(chain.localized("Open", framework, controls), "Öffnen");
    // The key comes back with its placeholder intact; no formatting takes place.
    EXPECT_EQ(chain.localized("Missing %@", framework, controls), "Missing %@");
    EXPECT_EQ(chain.localized("MainDefault", "Text"), "Programmstandard");
    // The fallback is used as it is, even when it has a translation itself.
    EXPECT_EQ(chain.localized("Missing", "Other"), "Other");
}

TEST_F(LocalizationChainTest, BundleListWarnsTwiceForEachKeyItCannotFind)
{
    LogCapture log;
    // A text found at once logs nothing.
    EXPECT_EQ(chain.localized("Open", {&framework}, controls, std::nullopt), "Öffnen");
    EXPECT_TRUE(log.lines().isEmpty());

    // The fallback is itself looked up as a key. The framework holds neither, so each logs two
    // warnings, and "Other" is returned as it stands.
    EXPECT_EQ(chain.localized("Missing", {&framework}, std::nullopt, QString("Other")), "Other");
    EXPECT_EQ(log.lines(), QStringList({
        "Warning: (Tessarine) Missing translation for 'Missing' in Table 'Localizable'.",
        "Warning: (Tessarine) Missing translation even in 'en' for 'Missing' in Table 'Localizable'.",
        "Warning: (Tessarine) Missing translation for 'Other' in Table 'Localizable'.",
        "Warning: (Tessarine) Missing translation even in 'en' for 'Other' in Table 'Localizable'.",
    }));

    log.clear();
    // The program's bundle is in the list now and translates the fallback, so only the two
    // warnings for "Missing" remain.
    EXPECT_EQ(chain.localized("Missing", {&framework, &main}, std::nullopt, QString("Other")), "Anderes");
    EXPECT_EQ(log.lines().size(), 2);

    log.clear();
    EXPECT_EQ(chain.localized("EnglishOnly", {&main, &framework}, controls, std::nullopt), "English only");

    log.clear();
    // An empty list finds nothing, yet it still gives the key back and logs both warnings.
    EXPECT_EQ(chain.localized("Nothing", {}, controls, std::nullopt), "Nothing");
    EXPECT_EQ(log.lines().size(), 2);
}

// Keys that read the same in any language, such as numbers, single characters and units, need no
// translation and must not fill the log.
TEST(LocalizeWarning, StaysQuietForNumbersAndExceptions)
{
    LogCapture log;
    for (const char *key : {"", "12.5", "40%", "A4", "∞", "X", "80 g/m²"})
        localizeWarning(key, QString("Controls"));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();

    localizeWarning("Open");
    // Placeholders alone do not silence the warning: this key still contains a word to translate.
    localizeWarning("%@ of %d", QString("Controls"));
    EXPECT_EQ(log.lines(), QStringList({
        "Warning: (Tessarine) Missing translation for 'Open' in Table 'Localizable'.",
        "Warning: (Tessarine) Missing translation for '%@ of %d' in Table 'Controls'.",
    }));
}

TEST(BundleForClass, FrameworkClassesLiveInTheFrameworkBundle)
{
    // Compares addresses: the very same bundle object must be returned, not an equal one.
    EXPECT_EQ(&bundleForClass<Tessarine::LocalizedTextTestControl>(), &Bundle::framework());
    EXPECT_EQ(&bundleForClass<LocalizedTextTestProgramClass>(), &Bundle::main());
    EXPECT_EQ(&kQVXBundle(), &Bundle::framework());
}

TEST(LocalizedFreeFunctions, KeyMissingEverywhereComesBackUnchanged)
{
    // These functions search the program's own bundles, so the key has to be one that no table
    // contains.
    const QString key = "A key no table of the program holds %@";
    EXPECT_EQ(localized(key), key);
    EXPECT_EQ(localized<Tessarine::LocalizedTextTestControl>(key, QString("Controls")), key);
    EXPECT_EQ(localizedIfExists(key), std::nullopt);
    EXPECT_EQ(localized(key, QString("Text")), "Text");
}

}  // namespace
