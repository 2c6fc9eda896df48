#include "Tessarine/foundation/BundleExtension.h"
#include "Tessarine/foundation/CGImageExtension.h"
#include "Tessarine/foundation/FileManagerExtension.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Bundle;
using platform::foundation::PropertyList;

namespace {

void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A program bundle in a temporary folder, read in German.
class ProgramBundleTest : public ::testing::Test {
protected:
    void SetUp() override { Bundle::setPreferredLanguages({"de"}); }
    void TearDown() override { Bundle::setPreferredLanguages({}); }

    void writeInfo(const QVariantMap &info)
    {
        ASSERT_TRUE(PropertyList::writeFile(folder.filePath("Info.plist"), info));
    }
    void writeTable(const QString &table, const QByteArray &entries)
    {
        writeText(folder.filePath("de.lproj/" + table + ".strings"), entries);
    }

    QTemporaryDir folder;
};

TEST_F(ProgramBundleTest, DisplayNameComesFromTheFirstSourceThatHasOne)
{
    struct Case {
        const char *what;
        QVariantMap info;
        QList<std::pair<QString, QByteArray>> tables;
        QString expected;
    };
    const Case cases[] = {
        {"localised display name", {{"CFBundleDisplayName", "Viewer"}},
         {{"InfoPlist", "\"CFBundleDisplayName\" = \"Bildschau\";"}, {"AppSpecific", "\"AppName\" = \"Spezial\";"}},
         "Bildschau"},
        {"special table before the unlocalised name", {{"CFBundleDisplayName", "Viewer"}},
         {{"AppSpecific", "\"AppName\" = \"Spezial\";"}}, "Spezial"},
        {"unlocalised display name, translated", {{"CFBundleDisplayName", "Viewer"}, {"CFBundleName", "View"}},
         {{"Localizable", "\"Viewer\" = \"Betrachter\";"}}, "Betrachter"},
        {"unlocalised name, untranslated", {{"CFBundleName", "View"}}, {}, "View"},
        {"default table", {}, {{"Localizable", "\"AppName\" = \"Programm\";"}}, "Programm"},
        {"nothing at all", {}, {}, "AppName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        writeInfo(c.info);
        for (const auto &[table, entries] : c.tables)
            writeTable(table, entries);
        const Bundle program(folder.path());
        EXPECT_EQ(localizedAppName(program), c.expected);
    }
}

TEST_F(ProgramBundleTest, FolderNamePrefersTheUnlocalisedName)
{
    writeInfo({{"CFBundleName", "Quorvanta"}});
    writeTable("AppSpecific", "\"AppName\" = \"Spezial\";");
    EXPECT_EQ(appName(Bundle(folder.path())), "Quorvanta");

    writeInfo({});
    EXPECT_EQ(appName(Bundle(folder.path())), "Spezial");
}

TEST_F(ProgramBundleTest, VersionTextsAndBuildNumber)
{
    struct Case { QVariant version; std::optional<QString> text; qint64 number; };
    const Case cases[] = {
        {"345", QString("345"), 345},
        {"1.2", QString("1.2"), 7},
        {"", QString(""), 7},
        {"12a", QString("12a"), 7},
        {qint64(345), std::nullopt, 7},   // not a text
        {QVariant(), std::nullopt, 7},
    };
    for (const Case &c : cases) {
        QVariantMap info{{"CFBundleShortVersionString", "2.0.1"}};
        if (c.version.isValid())
            info.insert("CFBundleVersion", c.version);
        writeInfo(info);
        const Bundle program(folder.path());
        EXPECT_EQ(buildNumber(program), c.text);
        EXPECT_EQ(buildNoInt(7, program), c.number) << c.version.toString().toStdString();
        EXPECT_EQ(bundleVersion(program), QString("2.0.1"));
    }
}

TEST_F(ProgramBundleTest, ImageResourcesByNameWhateverTheirFormat)
{
    for (const char *name : {"icon.gif", "icon.png", "icon.heic", "photo.jpg"})
        writeText(folder.filePath(name), "image");
    const Bundle program(folder.path());
    const bool heicWas = isHeicSupported();
    setHeicSupported(false);
    EXPECT_EQ(urlForImageResource(program, QString("icon")), folder.filePath("icon.png"));
    setHeicSupported(true);
    EXPECT_EQ(urlForImageResource(program, QString("icon")), folder.filePath("icon.heic"));
    EXPECT_EQ(urlForImageResource(program, QString("photo")), folder.filePath("photo.jpg"));
    EXPECT_EQ(urlForImageResource(program, QString("missing")), std::nullopt);
    EXPECT_EQ(urlForImageResource(program, std::nullopt), std::nullopt);
    setHeicSupported(heicWas);
}

TEST_F(ProgramBundleTest, ResourcesByNameSuffix)
{
    for (const char *name : {"button-dark.png", "dark-button.png", "button.png", "slider-dark.png", "other-dark.jpg"})
        writeText(folder.filePath(name), "image");
    const Bundle program(folder.path());
    EXPECT_EQ(urlsForResourceSuffix(program, "-dark", "png"),
              QStringList({folder.filePath("button-dark.png"), folder.filePath("slider-dark.png")}));
    EXPECT_TRUE(urlsForResourceSuffix(program, "-light", "png").isEmpty());
}

TEST(TemporaryBundles, FreshPrivateFoldersAndCopies)
{
    const QString first = tempDirectoryURL();
    const QString second = tempDirectoryURL();
    EXPECT_NE(first, second);
    for (const QString &folder : {first, second}) {
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(QFileInfo(folder).fileName()).hasMatch());
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(folder).path(), *platform::foundation::PrivateTemporaryDirectory::path());
    }

    Bundle::setPreferredLanguages({"de"});
    const std::unique_ptr<Bundle> copy = tempBundle(testsupport::testDataPath("LocalizationFramework"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->localizedString("Open", QString(), "Controls"), "Öffnen");
    Bundle::setPreferredLanguages({});

    EXPECT_EQ(tempBundle(testsupport::testDataPath("NoSuchBundle")), nullptr);
}

TEST(DecoderBundle, TravelsInTheUserInformation)
{
    const Bundle &framework = Bundle::framework();
    EXPECT_EQ(bundle(propertyListDecoder(QVariantMap{{"a", 1}}, framework)), &framework);
    EXPECT_EQ(bundle(platform::foundation::ArchiveDecoder(QVariantMap{})), nullptr);
    EXPECT_EQ(bundle(platform::foundation::ArchiveDecoder(QVariantMap{}, {{bundleUserInfoKey(), "not a bundle"}})),
              nullptr);
}

TEST(ProgramFacts, NamesAndFoldersAreNeverEmpty)
{
    EXPECT_FALSE(localizedAppName().isEmpty());
    EXPECT_FALSE(appName().isEmpty());
    EXPECT_TRUE(QFileInfo(applicationSupportFolder()).isDir());
    EXPECT_TRUE(applicationSupportFolder().endsWith("/" + appName()));
    EXPECT_FALSE(osVersion().isEmpty());
}

}  // namespace
