/*
 * Checks the settings read from shade file names, first for single paths and then for a whole
 * folder indexed by resource name. Only the names matter: the single paths point to no real files,
 * and the folder's files are empty.
 */
#include "library/frames/VXFrameShadeSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(VXFrameShadeSettings, TheFileNameOptionsGiveSizesRepeatsAndMasks)
{
    // Here a name without numbers gets width 256, while missing corners and repeats read as 0.
    // Mask references come back as a prefix ending in #, so I#002 becomes FRM-I#002#.
    const struct {
        const char *fileName;
        double width, corner, repeatX, repeatY;
        const char *internal;
        const char *external;
    } rows[] = {
        {"FRM-S#001#Bevel#300-40-1-1-I#002-E#005.png", 300, 40, 1, 1, "FRM-I#002#", "FRM-E#005#"},
        {"FRM-S#002#Plain.png", 256, 0, 0, 0, nullptr, nullptr},
        {"FRM-S#003#Edge#80.png", 80, 0, 0, 0, nullptr, nullptr},
        // The later mask part wins; parts of no known kind are ignored.
        {"FRM-S#004#Join#40-12-2-0-I#001-X#009-I#003.png", 40, 12, 2, 0, "FRM-I#003#", nullptr},
    };
    for (const auto &row : rows) {
        const QVariantMap settings = VXFrameShadeSettings::settingsForFile(QStringLiteral("/s/") + row.fileName);
        EXPECT_EQ(settings.value("width").toDouble(), row.width) << row.fileName;
        EXPECT_EQ(settings.value("corner").toDouble(), row.corner) << row.fileName;
        EXPECT_EQ(settings.value("repeat.x").toDouble(), row.repeatX) << row.fileName;
        EXPECT_EQ(settings.value("repeat.y").toDouble(), row.repeatY) << row.fileName;
        EXPECT_EQ(settings.value("internal").toString(), QString(row.internal ? row.internal : "")) << row.fileName;
        // The external key must be absent altogether when the name has no E part, not merely hold
        // an empty value.
        EXPECT_EQ(settings.contains("external"), row.external != nullptr) << row.fileName;
        if (row.external) {
            EXPECT_EQ(settings.value("external").toString(), QString(row.external));
        }
    }
}

TEST(VXFrameShadeSettings, AFolderIsIndexedByResourceNameOfItsPictures)
{
    QTemporaryDir folder;
    // The text file follows the naming scheme but is no picture, so the index leaves it out. The
    // key kept for the other drops both options and extension.
    for (const char *name : {"FRM-S#001#Bevel#300-40.png", "FRM-S#002#Notes.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto settings = VXFrameShadeSettings::settingsForFolder(folder.path());
    EXPECT_EQ(settings.keys(), QStringList{"FRM-S#001#Bevel"});
    EXPECT_EQ(settings.value("FRM-S#001#Bevel").value("width").toDouble(), 300);
}
