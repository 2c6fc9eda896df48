#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/time.h>

using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

// Sets the preferred languages for one test and restores the system's afterwards.
class BundleTest : public testing::Test {
protected:
    void TearDown() override { Bundle::setPreferredLanguages({}); }

    static QString fixturePath() { return testsupport::testDataPath(QStringLiteral("TestBundle")); }
    static QString relative(const std::optional<QString> &path)
    {
        return path ? QDir(fixturePath()).relativeFilePath(*path) : QStringLiteral("<none>");
    }
    static QStringList relative(const QStringList &paths)
    {
        QStringList result;
        for (const QString &path : paths)
            result.append(relative(std::optional(path)));
        return result;
    }
};

const QString german = QStringLiteral("de");
const QString french = QStringLiteral("fr");

}  // namespace

TEST_F(BundleTest, LanguageFoldersFollowThePreferredOrder)
{
    const Bundle bundle(fixturePath());
    EXPECT_EQ(bundle.localizations(), (QStringList{"Base", "de", "en", "pt_BR"}));
    struct Case {
        QStringList preferred;
        QStringList expected;
    };
    const Case cases[] = {
        {{"de-CH"}, {"de", "Base", "en"}},
        {{"pt-BR", "de"}, {"pt_BR", "de", "Base", "en"}},
        {{"pt"}, {"Base", "en"}},
        {{"fr", "EN-us"}, {"en", "Base"}},
        {{"zh-Hans-CN"}, {"Base", "en"}},
    };
    for (const Case &c : cases) {
        Bundle::setPreferredLanguages(c.preferred);
        EXPECT_EQ(bundle.searchLocalizations(), c.expected) << c.preferred.join(',').toStdString();
    }
}

// The language folders are remembered between lookups; a folder added or removed later is seen,
// whether the bundle had settled long before or was changed within the same clock tick.
TEST_F(BundleTest, LanguageFoldersAddedLaterAreSeen)
{
    QTemporaryDir settled;
    QTemporaryDir fresh;
    ASSERT_TRUE(QDir(settled.path()).mkdir(QStringLiteral("de.lproj")));
    ASSERT_TRUE(QDir(fresh.path()).mkdir(QStringLiteral("de.lproj")));
    const struct timeval anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes(QFile::encodeName(settled.path()).constData(), anHourAgo), 0);

    for (const QTemporaryDir *folder : {&settled, &fresh}) {
        const Bundle bundle(folder->path());
        EXPECT_EQ(bundle.localizations(), QStringList{"de"});
        EXPECT_EQ(bundle.localizations(), QStringList{"de"});
        ASSERT_TRUE(QDir(folder->path()).mkdir(QStringLiteral("fr.lproj")));
        EXPECT_EQ(bundle.localizations(), (QStringList{"de", "fr"}));
        ASSERT_TRUE(QDir(folder->path()).rmdir(QStringLiteral("de.lproj")));
        EXPECT_EQ(bundle.localizations(), QStringList{"fr"});
    }
}

TEST_F(BundleTest, LocalizedStringsFallBackThroughTheChain)
{
    const Bundle bundle(fixturePath());
    struct Case {
        QString language;
        QString key;
        QString value;
        QString table;
        QString expected;
    };
    const Case cases[] = {
        {german, "Hello", {}, {}, "Hallo"},
        {german, "OnlyEnglish", {}, {}, "English only"},
        {german, "OnlyBase", {}, {}, "from Base"},
        {german, "OnlyTop", {}, {}, "from the top"},
        {german, "Missing", "fallback", {}, "fallback"},
        {german, "Missing", {}, {}, "Missing"},
        {german, "Hello", {}, "NoSuchTable", "Hello"},
        {french, "Hello", {}, {}, "Base hello"},
        {"pt-BR", "Hello", {}, "Localizable", "Olá"},
        {french, "Open", {}, "Menu", "Open"},
    };
    for (const Case &c : cases) {
        Bundle::setPreferredLanguages({c.language});
        EXPECT_EQ(bundle.localizedString(c.key, c.value, c.table), c.expected) << c.language.toStdString() << "/" << c.key.toStdString();
    }
}

TEST_F(BundleTest, BrokenTableIsLoggedOnceAndSkipped)
{
    const Bundle bundle(fixturePath());
    Bundle::setPreferredLanguages({german});
    LogCapture log;
    EXPECT_EQ(bundle.localizedString(QStringLiteral("Open"), {}, QStringLiteral("Menu")), QStringLiteral("Open"));
    EXPECT_EQ(bundle.localizedString(QStringLiteral("Close"), {}, QStringLiteral("Menu")), QStringLiteral("Close"));
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Warning: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("de.lproj/Menu.strings: line 2")));
}

TEST_F(BundleTest, ResourcesPreferLocalizedCopies)
{
    const Bundle bundle(fixturePath());
    struct Case {
        QString language;
        QString name;
        QString type;
        QString subfolder;
        QString expected;
    };
    const Case cases[] = {
        {german, "image", "png", {}, "de.lproj/image.png"},
        {french, "image", "png", {}, "image.png"},
        {german, "image", ".png", {}, "de.lproj/image.png"},
        {german, "notes.txt", {}, {}, "notes.txt"},
        {german, "b", "icon", "Icons", "de.lproj/Icons/b.icon"},
        {german, "a", "icon", "Icons", "Icons/a.icon"},
        {german, "folder", "icon", "Icons", "Icons/folder.icon"},
        {german, "Info", "plist", "Icons/..", "Info.plist"},
        {german, "missing", "png", {}, "<none>"},
        {german, "c", "txt", {}, "<none>"},
    };
    for (const Case &c : cases) {
        Bundle::setPreferredLanguages({c.language});
        EXPECT_EQ(relative(bundle.pathForResource(c.name, c.type, c.subfolder)), c.expected) << c.name.toStdString();
    }
}

TEST_F(BundleTest, NamesCannotLeaveTheBundle)
{
    const Bundle bundle(fixturePath());
    LogCapture log;
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("../../sample-xml"), QStringLiteral("plist")));
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("passwd"), {}, QStringLiteral("/etc")));
    EXPECT_FALSE(bundle.pathForResource(QStringLiteral("x"), {}, QStringLiteral("Icons/../../..")));
    EXPECT_TRUE(bundle.pathsForResources(QStringLiteral("plist"), QStringLiteral("../..")).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("outside the bundle")));
}

TEST_F(BundleTest, ListsResourcesOfATypeSortedByName)
{
    const Bundle bundle(fixturePath());
    Bundle::setPreferredLanguages({german});
    EXPECT_EQ(relative(bundle.pathsForResources(QStringLiteral("icon"), QStringLiteral("Icons"))),
              (QStringList{"Icons/a.icon", "de.lproj/Icons/b.icon", "Icons/folder.icon"}));
    EXPECT_EQ(relative(bundle.pathsForResources(QStringLiteral("png"))), QStringList{"de.lproj/image.png"});
    Bundle::setPreferredLanguages({french});
    EXPECT_EQ(relative(bundle.pathsForResources(QStringLiteral(".icon"), QStringLiteral("Icons"))),
              (QStringList{"Icons/a.icon", "Icons/b.icon", "Icons/folder.icon"}));
    EXPECT_TRUE(bundle.pathsForResources(QStringLiteral("icon"), QStringLiteral("Missing")).isEmpty());
}

TEST_F(BundleTest, InformationDictionaryWithLocalizedValues)
{
    const Bundle bundle(fixturePath());
    EXPECT_EQ(bundle.bundleIdentifier(), QStringLiteral("org.quorvanta.testbundle"));
    EXPECT_EQ(bundle.infoDictionary().value(QStringLiteral("CFBundleShortVersionString")), QStringLiteral("1.2"));
    Bundle::setPreferredLanguages({german});
    EXPECT_EQ(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleName")), QStringLiteral("Testpaket"));
    Bundle::setPreferredLanguages({french});
    EXPECT_EQ(bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleName")), QStringLiteral("Test Bundle"));
    EXPECT_FALSE(bundle.objectForInfoDictionaryKey(QStringLiteral("NoSuchKey")).isValid());
}

TEST_F(BundleTest, BrokenOrMissingBundlesFallBack)
{
    QTemporaryDir folder;
    const struct {
        QByteArray info;
        bool warns;
    } cases[] = {
        {"<plist><dict><key>CFBundleName</key></dict></plist>", true},
        {"<plist><array/></plist>", true},
        {QByteArray(), false},  // no Info.plist at all
    };
    for (const auto &c : cases) {
        QFile::remove(folder.filePath(QStringLiteral("Info.plist")));
        if (!c.info.isNull()) {
            QFile file(folder.filePath(QStringLiteral("Info.plist")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.info);
        }
        LogCapture log;
        const Bundle bundle(folder.path());
        EXPECT_TRUE(bundle.infoDictionary().isEmpty());
        EXPECT_EQ(bundle.bundleIdentifier(), QString());
        EXPECT_EQ(!log.lines().isEmpty(), c.warns) << c.info.toStdString();
    }

    const Bundle missing(folder.filePath(QStringLiteral("nowhere")));
    EXPECT_FALSE(missing.exists());
    EXPECT_FALSE(missing.pathForResource(QStringLiteral("image"), QStringLiteral("png")));
    EXPECT_TRUE(missing.pathsForResources(QStringLiteral("png")).isEmpty());
    EXPECT_EQ(missing.localizedString(QStringLiteral("Key"), QStringLiteral("Value")), QStringLiteral("Value"));
}

TEST_F(BundleTest, ProgramAndFrameworkResourcesAreFound)
{
    EXPECT_TRUE(Bundle::main().exists());
    EXPECT_TRUE(Bundle::main().path().endsWith(QStringLiteral("/resources")));
    EXPECT_TRUE(Bundle::framework().exists());
    EXPECT_TRUE(Bundle::framework().path().endsWith(QStringLiteral("/Tessarine/resources")));
    EXPECT_EQ(&Bundle::main(), &Bundle::main());
}
