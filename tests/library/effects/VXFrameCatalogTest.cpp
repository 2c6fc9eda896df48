#include "library/frames/VXFrameCatalog.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;

namespace {

QVariantMap plainWhite()
{
    return {{QStringLiteral("Texture"), QStringLiteral("Plain Color")},
            {QStringLiteral("Texture.Color"), QStringLiteral("1.0 1.0 1.0 1.0")}};
}

std::shared_ptr<VXFrameDescription> namedFrame(const QString &name)
{
    auto frame = std::make_shared<VXFrameDescription>(plainWhite(), QString(), true);
    frame->setName(name);
    return frame;
}

class VXFrameCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        defaults.removeObject(QStringLiteral("CurrentFrameIndex"));
    }
    void TearDown() override
    {
        defaults.removeObject(QStringLiteral("CurrentFrameIndex"));
        Clock::setCurrent(nullptr);
    }
    void advance(double seconds)
    {
        clock.advance(seconds);
        QCoreApplication::processEvents();
    }
    QString userFile() const { return folder.filePath(QStringLiteral("UserFrames.plist")); }
    QVariantMap written() const { return PropertyList::readFile(userFile()).value_or(QVariant()).toMap(); }

    ManualClock clock{50.0};
    QTemporaryDir folder;
    UserDefaults defaults{QStringLiteral("FrameCatalogTest")};
};

}  // namespace

TEST(VXFrameDescription, APlainColourMaterialWritesBackOnlyItsColourFillModeAndInset)
{
    VXFrameDescription frame(plainWhite(), QString(), false);
    EXPECT_FALSE(frame.textureName().has_value());
    ASSERT_TRUE(frame.textureColor().has_value());
    EXPECT_EQ(*frame.textureColor(), platform::foundation::Color::deviceRGB(1, 1, 1, 1));
    const QVariantMap expected{{QStringLiteral("Texture.Color"), QStringLiteral("1 1 1 1")},
                               {QStringLiteral("TextureFillMode"), 0u},
                               {QStringLiteral("Inset"), 0.0}};
    EXPECT_EQ(frame.saveDictionary(), expected);

    // Every key it reads comes back unchanged.
    QVariantMap full = expected;
    full.insert(QStringLiteral("Name"), QStringLiteral("Gold"));
    full.insert(QStringLiteral("TextureFillMode"), 1u);
    full.insert(QStringLiteral("ExternalMask"), QStringLiteral("FRM-E#001#Round"));
    full.insert(QStringLiteral("InternalMask"), QStringLiteral("FRM-I#000#Internal-Auto"));
    full.insert(QStringLiteral("ImageMask"), QStringLiteral("FRM-M#002#Torn"));
    full.insert(QStringLiteral("Inset"), 0.25);
    full.insert(QStringLiteral("Shades"),
                QVariantList{QVariantMap{{QStringLiteral("Shade"), QStringLiteral("FRM-S#001#Overlay-Bevel")},
                                         {QStringLiteral("BlendMode"), QStringLiteral("overlay")},
                                         {QStringLiteral("Intensity"), 0.5}}});
    const QString package = VXFrameCatalog::sharedFrameCatalog().frameWithName(QStringLiteral("FRM-F#001#Paper-Cream"))->baseURL();
    EXPECT_EQ(VXFrameDescription(full, package, true).saveDictionary(), full);
}

TEST_F(VXFrameCatalogTest, NewIdentifiersCountUpAndSkipThoseInUse)
{
    VXFrameCatalog catalog(QString(), userFile());
    EXPECT_EQ(catalog.addFrame(namedFrame(QStringLiteral("One")), defaults), QStringLiteral("FRM-U#001#"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("CurrentFrameIndex")), 1);
    EXPECT_EQ(catalog.addFrame(namedFrame(QStringLiteral("Two")), defaults), QStringLiteral("FRM-U#002#"));

    // After the defaults are reset, the counter must not hand out an identifier a material holds.
    defaults.removeObject(QStringLiteral("CurrentFrameIndex"));
    EXPECT_EQ(catalog.addFrame(namedFrame(QStringLiteral("Three")), defaults), QStringLiteral("FRM-U#003#"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("CurrentFrameIndex")), 3);
    EXPECT_EQ(catalog.frameWithName(QStringLiteral("One")), catalog.frameWithName(QStringLiteral("FRM-U#001#")));
    EXPECT_EQ(catalog.frameIDs(), (QStringList{"FRM-U#001#", "FRM-U#003#", "FRM-U#002#"}));
}

TEST_F(VXFrameCatalogTest, ABurstOfChangesIsWrittenOnce30SecondsAfterTheFirst)
{
    VXFrameCatalog catalog(QString(), userFile());
    catalog.addFrame(namedFrame(QStringLiteral("One")), QStringLiteral("FRM-U#001#"));
    advance(10);
    catalog.frameDidChange();
    advance(10);
    catalog.frameDidChange();
    advance(9.5);
    EXPECT_FALSE(QFile::exists(userFile()));
    advance(1);
    EXPECT_FALSE(catalog.savePending());
    EXPECT_EQ(written().keys(), QStringList{"FRM-U#001#"});

    // A change still unsaved at quit is written at once; the reread catalogue has it.
    catalog.renameFrameID(QStringLiteral("One"), QStringLiteral("First"));
    advance(10);
    catalog.applicationWillQuit();
    EXPECT_FALSE(catalog.savePending());
    VXFrameCatalog reread(QString(), userFile());
    EXPECT_EQ(reread.frameIDForName(QStringLiteral("First")), QStringLiteral("FRM-U#001#"));
}

TEST_F(VXFrameCatalogTest, AFailedWriteStaysPendingForTheQuitSave)
{
    const QString missingFolder = folder.filePath(QStringLiteral("later/UserFrames.plist"));
    VXFrameCatalog catalog(QString(), missingFolder);
    catalog.addFrame(namedFrame(QStringLiteral("One")), QStringLiteral("FRM-U#001#"));
    advance(31);
    EXPECT_TRUE(catalog.savePending());
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("later"))));
    catalog.applicationWillQuit();
    EXPECT_FALSE(catalog.savePending());
    EXPECT_TRUE(QFile::exists(missingFolder));
}

TEST_F(VXFrameCatalogTest, RenamingAndRemovingFollowTheirRules)
{
    VXFrameCatalog catalog(QString(), userFile());
    catalog.addFrame(namedFrame(QStringLiteral("One")), QStringLiteral("FRM-U#001#"));
    catalog.addFrame(namedFrame(QStringLiteral("Two")), QStringLiteral("FRM-U#002#"));
    QVariantMap renamed;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("VXFrameNameChanged"), static_cast<const void *>(&catalog),
        [&](const platform::foundation::Notification &note) { renamed = note.userInfo(); });

    const struct {
        const char *frame;
        const char *newName;
        bool changed;
    } renames[] = {
        {"One", "One", false},       // its own name
        {"One", "Two", false},       // another frame's name
        {"One", "", false},          // no name
        {"Nothing", "New", false},   // no such frame
        {"FRM-U#001#", "Uno", true}, // by identifier
        {"Uno", "Primo", true},      // by display name
    };
    for (const auto &row : renames)
        EXPECT_EQ(catalog.renameFrameID(row.frame, row.newName), row.changed) << row.frame << " " << row.newName;
    EXPECT_EQ(renamed, (QVariantMap{{"Name", "Primo"}, {"ID", "FRM-U#001#"}}));
    EXPECT_FALSE(catalog.frameIDForName(QStringLiteral("One")));
    NotificationCenter::defaultCenter().removeObserver(token);

    catalog.removeFrameName(QStringLiteral("Nothing"));
    EXPECT_EQ(catalog.frameIDs().size(), 2);
    catalog.removeFrameName(QStringLiteral("Primo"));
    EXPECT_EQ(catalog.frameIDs(), QStringList{"FRM-U#002#"});
    EXPECT_FALSE(catalog.frameWithName(QStringLiteral("FRM-U#001#")));
}

TEST_F(VXFrameCatalogTest, TheShippedCatalogueIsReadOnlyAndCarriesTheHeadings)
{
    ASSERT_TRUE(PropertyList::writeFile(folder.filePath(QStringLiteral("Info.plist")),
                                        QVariantMap{{"FRM-W#001#Oak", QVariantMap{{"Name", "Wood - Oak"}}}}));
    VXFrameCatalog shipped(folder.path());
    EXPECT_FALSE(shipped.editable());
    EXPECT_EQ(shipped.frameIDs(),
              (QStringList{"Leather -", "Metal -", "Paper -", "Wood -", "FRM-W#001#Oak"}));
    EXPECT_FALSE(shipped.renameFrameID(QStringLiteral("Wood - Oak"), QStringLiteral("Oak")));
    shipped.removeFrameAtIndex(0);   // a heading: nothing happens
    EXPECT_EQ(shipped.frameIDs().size(), 5);
    shipped.frameDidChange();
    EXPECT_FALSE(shipped.savePending());
}

TEST_F(VXFrameCatalogTest, EditsOfAMaterialWithAnUndoManagerRequestOneSave)
{
    // Read from the file, the material has no undo manager and changes silently.
    ASSERT_TRUE(PropertyList::writeFile(userFile(), QVariantMap{{"FRM-U#001#", plainWhite()}}));
    VXFrameCatalog catalog(QString(), userFile());
    catalog.frameWithName(QStringLiteral("FRM-U#001#"))->setTextureFillMode(1);
    EXPECT_FALSE(catalog.savePending());

    platform::foundation::UndoManager undo;
    undo.setGroupsByEvent(false);
    catalog.setUndoManager(&undo);
    auto frame = namedFrame(QStringLiteral("Two"));
    undo.beginUndoGrouping();
    catalog.addFrame(frame, QStringLiteral("FRM-U#002#"));
    undo.endUndoGrouping();
    EXPECT_EQ(frame->undoManager(), &undo);
    advance(31);
    ASSERT_FALSE(catalog.savePending());

    QStringList heard;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QString(), static_cast<const void *>(frame.get()),
        [&](const platform::foundation::Notification &note) { heard.append(note.name()); });
    for (const qint32 mode : {1, 0, 1}) {
        undo.beginUndoGrouping();
        frame->setTextureFillMode(mode);
        undo.endUndoGrouping();
        advance(5);
    }
    EXPECT_EQ(heard.first(2), (QStringList{"FrameTextureChanged", "FrameChanged"}));
    advance(16);
    EXPECT_FALSE(catalog.savePending());
    EXPECT_EQ(written().value("FRM-U#002#").toMap().value("TextureFillMode").toUInt(), 1u);

    // Undoing the mask change restores the name and says so to the editor.
    heard.clear();
    undo.beginUndoGrouping();
    frame->setExternalMaskName(QStringLiteral("FRM-E#001#Round"));
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_FALSE(frame->externalMaskName());
    EXPECT_EQ(heard, (QStringList{"FrameMaskChanged", "FrameChanged", "FrameMaskChanged", "FrameChanged", "FrameUndo"}));
    NotificationCenter::defaultCenter().removeObserver(token);

    // Undoing the removal puts the material back under its identifier.
    undo.beginUndoGrouping();
    catalog.removeFrameName(QStringLiteral("Two"));
    undo.endUndoGrouping();
    EXPECT_FALSE(catalog.frameWithName(QStringLiteral("FRM-U#002#")));
    undo.undo();
    EXPECT_EQ(catalog.frameWithName(QStringLiteral("Two")), frame);
}

TEST(VXFrameCatalogShared, ShippedMaterialsReadAndWriteBackUnchanged)
{
    const VXFrameCatalog &shipped = VXFrameCatalog::sharedFrameCatalog();
    const QString package = shipped.frameWithName(QStringLiteral("FRM-F#001#Paper-Cream"))->baseURL();
    const QVariantMap file = PropertyList::readFile(QDir(package).filePath("Description.plist"))->toMap();
    ASSERT_FALSE(file.isEmpty());
    for (auto entry = file.cbegin(); entry != file.cend(); ++entry) {
        const auto frame = shipped.frameWithName(entry.key());
        ASSERT_TRUE(frame) << qPrintable(entry.key());
        const QVariantMap expected = entry.value().toMap();
        QVariantMap actual = frame->saveDictionary();
        if (!expected.contains(QStringLiteral("Texture.Color")))
            actual.remove(QStringLiteral("Texture.Color"));   // written from the texture's own colour
        EXPECT_EQ(actual, expected) << qPrintable(entry.key());
    }

    // The pop-up list and the lookup with an empty user catalogue fall back to the plain frame.
    QTemporaryDir folder;
    const VXFrameCatalog user(package, folder.filePath(QStringLiteral("UserFrames.plist")));
    const QStringList names = VXFrameCatalog::frameNames(user, shipped);
    EXPECT_EQ(names.first(2), (QStringList{"Plain Frame", "-"}));
    EXPECT_EQ(names.mid(2), shipped.frameIDs());
    const auto plain = VXFrameCatalog::frameWithName(QStringLiteral("Plain Frame"), user, shipped);
    ASSERT_EQ(plain, VXFrameCatalog::plainFrame());
    EXPECT_FALSE(plain->textureName() || plain->externalMaskName() || plain->internalMaskName());
    EXPECT_EQ(*plain->textureColor(), platform::foundation::Color::deviceRGB(1, 1, 1, 1));
    EXPECT_TRUE(plain->shades().empty());
}

TEST(VXFrameCatalogShared, PartListsComeFromThePackageFolders)
{
    QTemporaryDir package;
    const QDir root(package.path());
    for (const char *file : {"InternalMasks/FRM-I#002#Soft.png", "InternalMasks/FRM-I#000#Internal-Auto.png",
                             "InternalMasks/FRM-I#001#Hard#4.png", "Shades/FRM-S#001#Bevel#300-40.png"}) {
        ASSERT_TRUE(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile out(root.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(VXFrameCatalog::internalMaskNames(package.path()),
              (QStringList{"FRM-I#000#Internal-Auto", "FRM-I#001#Hard", "FRM-I#002#Soft"}));
    // A folder that cannot be read gives an empty list; the automatic internal mask is still offered.
    EXPECT_TRUE(VXFrameCatalog::listForItemsOfType(package.path(), QStringLiteral("FRM-E")).isEmpty());
    EXPECT_EQ(VXFrameCatalog::internalMaskNames(root.filePath("none")), QStringList{"FRM-I#000#Internal-Auto"});
    EXPECT_EQ(VXFrameCatalog::shadeNames(package.path()),
              (QStringList{"External -", "FRM-S#001#Bevel", "Internal -", "Join -", "Overlay -"}));
}
