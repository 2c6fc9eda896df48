// Walks what the program ships in its resources: catalogue images and their small pictures,
// templates with their texts, previews, images and fonts, and the effect catalogue.
#include "application/ApplicationClasses.h"
#include "application/windows/LMDocument.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"
#include "library/resources/VXResourceInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>

#include <cmath>

using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

// Stands between the stem and the file ending, as in "x-thumb.png", so it is looked for at the end
// of the stem and not of the whole file name.
const QString thumbSuffix = QStringLiteral("-thumb");

// The folder names used in the tests are relative to this one, so they meet the same files as the
// main bundle does.
QDir resources()
{
    return QDir(Bundle::main().path());
}

// Picks files by their ending alone; whether one can be decoded is for the caller to check. A
// folder that does not exist gives an empty list and no error, so a caller that only loops over
// the result would pass without testing anything.
QStringList imagesIn(const QString &folder)
{
    QStringList images;
    for (const QFileInfo &file : QDir(resources().filePath(folder)).entryInfoList(QDir::Files, QDir::Name)) {
        if (QVXExtension::imageTypes().contains(file.suffix()))
            images.append(file.fileName());
    }
    return images;
}

QString stem(const QString &fileName)
{
    // Cuts at the last dot only: "a.b.png" gives "a.b", where baseName() would give "a".
    return QFileInfo(fileName).completeBaseName();
}

// A template is a package, that is a folder with the ending, which is why directories are listed
// and not files. The names come back without their path.
QStringList designedTemplates()
{
    return QDir(resources().filePath(QStringLiteral("Templates")))
        .entryList({QStringLiteral("*.Quorvanta")}, QDir::Dirs, QDir::Name);
}

// A description that cannot be read gives an empty list, just as one without placeholders does,
// and the problem text is dropped. The caller notices the difference by comparing the count with
// the holders that were opened.
QVariantList placeholdersOf(const QString &package)
{
    QString problem;
    const std::optional<QVariantMap> description = LMThemeController::readDescription(package, &problem);
    return description ? description->value(QStringLiteral("Placeholders")).toList() : QVariantList();
}

// Whether the program's default string table has a text for the key (which may be the key).
bool hasEnglishText(const QString &key)
{
    // The fallback is a string no real text equals. Falling back to the key itself would make a
    // text that reads the same as its key look missing.
    const QString missing = QStringLiteral("\x01");
    return Bundle::main().localizedString(key, missing) != missing;
}

// Draws the same pixels at every call, so the effect test can call it again for the comparison
// instead of keeping the first picture. The gradient gives changing tones and the red block hard
// edges; on one flat colour a blur, for instance, would change nothing.
QImage photo()
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 480, 320);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(240, 200, 120));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(60, 180, 160, 100), QColor(200, 40, 40));
    return image;
}

class ShippedContent : public ::testing::Test {
protected:
    // The program's own holders read the templates; other tests expect the plain ones back.
    void SetUp() override { registerApplicationClasses(); }
    void TearDown() override
    {
        // The makers are set for the whole process; an empty one takes the program's own away
        // again. This runs after a failed ASSERT too.
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }
};

}  // namespace

TEST_F(ShippedContent, EveryCatalogueImageIsNamedByItsFoldersTypeAndFindsItsSmallPicture)
{
    // Folder, type tag, whether each image has a small picture beside it.
    const struct {
        QString folder;
        QString type;
        bool thumbs;
    } folders[] = {
        {QStringLiteral("Backgrounds"), QStringLiteral("QVX-B"), true},
        {QStringLiteral("Objects"), QStringLiteral("QVX-O"), true},
        {QStringLiteral("Textures"), QStringLiteral("QVX-T"), false},
        {QStringLiteral("Frames"), QStringLiteral("QVX-F"), false},
        {QStringLiteral("Shadows"), QStringLiteral("QVX-S"), false},
        {QStringLiteral("Masks"), QStringLiteral("QVX-M"), false},
        {QStringLiteral("Frames.bundle/Masks"), QStringLiteral("FRM-M"), false},
        {QStringLiteral("Frames.bundle/ExternalMasks"), QStringLiteral("FRM-E"), false},
        {QStringLiteral("Frames.bundle/InternalMasks"), QStringLiteral("FRM-I"), false},
        {QStringLiteral("Frames.bundle/Shades"), QStringLiteral("FRM-S"), false},
    };
    for (const auto &row : folders) {
        SCOPED_TRACE(row.folder.toStdString());
        const QStringList images = imagesIn(row.folder);
        // Without this an empty or missing folder would pass, as the loop below would have nothing
        // to check.
        EXPECT_FALSE(images.isEmpty());
        const QSet<QString> files(images.begin(), images.end());
        for (const QString &image : images) {
            SCOPED_TRACE(image.toStdString());
            const QString name = stem(image);
            const bool isThumb = name.endsWith(thumbSuffix);
            // The name alone must yield type, number and title, since the catalogues look images
            // up by the identifier made from them.
            const VXResourceInfo info = QVXExtension::resourceInfo(image);
            EXPECT_EQ(info.type, row.type);
            EXPECT_NE(info.index, VXResourceInfo::notFound);
            EXPECT_FALSE(info.name.isEmpty());
            // Decodes the pixels, so a file with a proper name but unreadable content fails here.
            EXPECT_FALSE(QImageReader(resources().filePath(row.folder + QLatin1Char('/') + image)).read().isNull());
            // With small pictures the pairing is checked both ways: "a.png" needs "a-thumb.png"
            // and "a-thumb.png" needs "a.png", so neither can be left alone. The branches go
            // without braces because gtest's macros are built to stand in an if and else.
            if (!row.thumbs)
                EXPECT_FALSE(isThumb);
            // The catalogue finds the full image at the small picture's path without "-thumb".
            else if (isThumb)
                EXPECT_TRUE(files.contains(QString(image).remove(thumbSuffix)));
            else
                EXPECT_TRUE(files.contains(name + thumbSuffix + QLatin1Char('.') + QFileInfo(image).suffix()));
        }
    }
}

TEST_F(ShippedContent, TheCataloguesFindTheirImagesByIdentifierAndSkipTheSmallPictures)
{
    // The two folders whose images have small pictures beside them, where a lookup by identifier
    // could land on the wrong one of the pair.
    for (const QString &folder : {QStringLiteral("Backgrounds"), QStringLiteral("Objects")}) {
        for (const QString &image : imagesIn(folder)) {
            if (stem(image).endsWith(thumbSuffix))
                continue;
            const VXResourceInfo info = QVXExtension::resourceInfo(image);
            // Goes the whole way round: file name to type and number, these to an identifier, and
            // the identifier back to a path. If two full images in a folder shared a number, one
            // of them would come back as the other and fail below.
            const std::optional<QString> found = QVXExtension::pathForImageResourceWithPrefix(
                Bundle::main(), QVXExtension::resourceIDForType(info.type, info.index), folder, thumbSuffix);
            ASSERT_TRUE(found) << image.toStdString();
            EXPECT_EQ(QFileInfo(*found).fileName(), image);
        }
    }
}

TEST_F(ShippedContent, TheChooserListsTheBlankAndEveryDesignedTemplate)
{
    QStringList listed;
    for (const QString &package : LMTemplateWindowController::templatePackages())
        listed.append(QFileInfo(package).fileName());
    QStringList expected{QStringLiteral("Blank - iPhone.Quorvanta"), QStringLiteral("Blank - iPad.Quorvanta"),
                         QStringLiteral("Blank - Classical.Quorvanta"), QStringLiteral("Blank - Desktop.Quorvanta"),
                         QStringLiteral("Blank - Widescreen.Quorvanta")};
    expected += designedTemplates();
    // The expected list is read from the same resources as the listed one, so both could shrink
    // together unnoticed; this lower bound stops that.
    EXPECT_GE(designedTemplates().size(), 6);
    // Compared as sets: the chooser's order is not checked, nor would a package listed twice be
    // noticed.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(expected.begin(), expected.end()));
}

TEST_F(ShippedContent, EveryTemplateOpensWithItsTextsPreviewImagesAndFontsAndNoWarning)
{
    // Collected once before the loop, as each template's stored effects are looked up in it.
    const QSet<QString> effects = [] {
        const QVariantMap catalogue = VXEffectsCatalog::sharedEffectsCatalog().catalog();
        return QSet<QString>(catalogue.keyBegin(), catalogue.keyEnd());
    }();
    for (const QString &package : LMTemplateWindowController::templatePackages()) {
        const QString name = QFileInfo(package).completeBaseName();
        SCOPED_TRACE(name.toStdString());
        // Title and description come from the string table, not from the key itself.
        EXPECT_NE(Bundle::main().localizedString(name, QStringLiteral("#"), QStringLiteral("Themes")), QStringLiteral("#"));
        // The description's key is the template's name with ".Description" added, so "Tablet
        // Album" needs "Tablet Album.Description" in the Themes table. A missing entry comes back
        // as "#".
        EXPECT_NE(Bundle::main().localizedString(name + QStringLiteral(".Description"), QStringLiteral("#"), QStringLiteral("Themes")),
                  QStringLiteral("#"));

        // Made before the document is opened and read at the end of the round, so warnings from
        // opening, from the image lookups and from rendering all count against this template.
        LogCapture log;
        platform::appkit::DocumentError error;
        std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(package, &error);
        ASSERT_TRUE(document);
        document->makeWindows();
        // A reference into the document, which therefore has to live as long as the theme is used;
        // both end with the round.
        LMThemeController &theme = *document->theme();

        // The preview the program drew, in the canvas's shape.
        const QImage preview(QDir(package).filePath(QStringLiteral("QuickLook/Preview.jpg")));
        // Ends the test here, because a missing picture has height 0 and the shape below is found
        // by dividing by it.
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(std::max(preview.width(), preview.height()), 1024);
        // Whole pixels cannot hold every shape exactly: at a ratio of 1.78 the height for 1024 is
        // 575.28, and 1024 / 575 gives 1.7809.
        EXPECT_NEAR(double(preview.width()) / preview.height(), theme.aspectRatio(), 0.01);
        EXPECT_TRUE(QFileInfo::exists(QDir(package).filePath(QStringLiteral("QuickLook/Thumbnail.jpg"))));

        const QVariantList stored = placeholdersOf(package);
        // Must hold before the loop, which pairs holder and stored entry by their position.
        ASSERT_EQ(theme.holders().size(), size_t(stored.size()));
        for (size_t i = 0; i < theme.holders().size(); ++i) {
            const auto *holder = dynamic_cast<const LMPlaceholderView *>(theme.holders()[i].get());
            ASSERT_TRUE(holder);
            const QVariantMap description = stored[qsizetype(i)].toMap();
            // Every stored effect is in the catalogue and made it into the chain.
            for (const QVariant &effect : description.value(QStringLiteral("effects")).toList())
                EXPECT_TRUE(effects.contains(effect.toMap().value(QStringLiteral("name")).toString()));
            // An effect lost while the holder was read would leave the chain shorter than the
            // stored list.
            EXPECT_EQ(holder->effectsChain().size(), size_t(description.value(QStringLiteral("effects")).toList().size()));
            if (const auto *text = dynamic_cast<const LMTextholderView *>(holder)) {
                EXPECT_TRUE(LMTextholderView::fontExists(text->textPanelFontName())) << text->textPanelFontName().toStdString();
                // What follows concerns image files, which a text holder does not have.
                continue;
            }
            // Images are the application's own, found inside its resources.
            const std::optional<QString> path = holder->pathForImageName(holder->imageName());
            // Ends the test when nothing is found, since the next line reads the path.
            ASSERT_TRUE(path) << holder->imageName().toStdString();
            // A path outside the resources would mean that the template leans on a file of this
            // machine, which would not travel with the program.
            EXPECT_TRUE(QFileInfo(*path).absoluteFilePath().startsWith(resources().absolutePath())) << path->toStdString();
            // Checked in one direction only: a stored overlay must have been loaded, while a
            // holder without the entry is not looked at.
            if (description.contains(QStringLiteral("overlay.name"))) {
                EXPECT_TRUE(holder->hasOverlayImage());
            }
        }
        // The background, when the canvas has one.
        const auto *canvas = dynamic_cast<const LMBasicImageholderView *>(theme.canvasHolder());
        ASSERT_TRUE(canvas);
        // An empty name means a canvas without a picture, which is allowed and has nothing to
        // find.
        if (!canvas->imageName().isEmpty()) {
            EXPECT_TRUE(canvas->pathForImageName(canvas->imageName())) << canvas->imageName().toStdString();
        }
        // The final render draws the whole theme.
        const LMThemeController::Render render = theme.imageWithSize(QSizeF(120, std::round(120 / theme.aspectRatio())), true);
        // The result is itself a function: first it must be there, then calling it gives the
        // recipe that is turned into pixels. At a ratio of 1.5 the size asked for is 120 by 80.
        ASSERT_TRUE(render);
        EXPECT_FALSE(QVXExtension::nsImage(render()).isNull());
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ShippedContent, TheDesignedTemplatesTogetherCoverWhatATemplateCanHold)
{
    // Filled from all designed templates together and compared only after the loop, so no single
    // template has to show everything.
    QSet<double> ratios;
    QSet<int> categories, alignments;
    QSet<QString> effects, fonts;
    // Each flag, once true, stays so. Every holder sets either isProtected or free, so both being
    // true at the end shows that the templates hold both kinds.
    bool turned = false, deep = false, overlay = false, isProtected = false, free = false;
    int defaultImageholders = 0, defaultTextholders = 0;
    for (const QString &folder : designedTemplates()) {
        const QString package = resources().filePath(QStringLiteral("Templates/") + folder);
        QString problem;
        const std::optional<QVariantMap> description = LMThemeController::readDescription(package, &problem);
        ASSERT_TRUE(description) << problem.toStdString();
        const QVariantMap canvas = description->value(QStringLiteral("CanvasSetting")).toMap();
        // Rounded to two decimals so that the exact comparison below works: a stored 0.5625
        // becomes 56 / 100, the same double as the literal 0.56.
        ratios.insert(std::round(canvas.value(QStringLiteral("aspectRatio")).toDouble() * 100) / 100);
        // The canvas adds its category to the same set as the holders, so a category used only by
        // a background counts as covered.
        categories.insert(canvas.value(QStringLiteral("image.type")).toInt());
        // The bool adds 0 or 1, so this counts the templates that carry the entry.
        defaultImageholders += description->contains(QStringLiteral("DefaultImageholder"));
        defaultTextholders += description->contains(QStringLiteral("DefaultTextholder"));
        for (const QVariant &entry : description->value(QStringLiteral("Placeholders")).toList()) {
            const QVariantMap holder = entry.toMap();
            // The presence of this key alone tells a text holder from an image holder; an empty
            // text still counts as text.
            if (holder.contains(QStringLiteral("text"))) {
                // A missing entry reads as 0, here as in the image category, and so counts as the
                // value 0.
                alignments.insert(holder.value(QStringLiteral("text.align")).toInt());
                fonts.insert(holder.value(QStringLiteral("text.font")).toString());
            } else {
                categories.insert(holder.value(QStringLiteral("image.type")).toInt());
            }
            for (const QVariant &effect : holder.value(QStringLiteral("effects")).toList())
                effects.insert(effect.toMap().value(QStringLiteral("name")).toString());
            // Only turns about x and y count. A missing key reads as 0 and so as not turned.
            turned |= holder.value(QStringLiteral("rotation.x")).toDouble() != 0 || holder.value(QStringLiteral("rotation.y")).toDouble() != 0;
            deep |= holder.value(QStringLiteral("location.z")).toDouble() != 0;
            overlay |= holder.contains(QStringLiteral("overlay.name"));
            (holder.value(QStringLiteral("isProtected")).toBool() ? isProtected : free) = true;
        }
    }
    // Equality and not containment: a template in a new shape fails here until its ratio is added
    // to the list.
    EXPECT_EQ(ratios, (QSet<double>{0.56, 0.75, 1.5, 1.6, 1.78}));
    EXPECT_EQ(categories, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(alignments, (QSet<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(fonts.contains(QStringLiteral("Helvetica")));
    EXPECT_GE(fonts.size(), 4);
    const QVariantMap catalogue = VXEffectsCatalog::sharedEffectsCatalog().catalog();
    // Works both ways: each catalogue effect is used by some designed template, and no template
    // names an effect outside the catalogue.
    EXPECT_EQ(effects, QSet<QString>(catalogue.keyBegin(), catalogue.keyEnd()));
    EXPECT_TRUE(turned && deep && overlay && isProtected && free);
    EXPECT_GT(defaultImageholders, 0);
    EXPECT_GT(defaultTextholders, 0);
}

TEST_F(ShippedContent, EveryCatalogueEffectRendersOnAPhotoWithoutAWarning)
{
    const VXEffectsCatalog &catalogue = VXEffectsCatalog::sharedEffectsCatalog();
    const platform::imaging::Image picture = platform::imaging::Image::fromBitmap(photo());
    QImage stripes(photo().size(), QImage::Format_ARGB32);
    stripes.fill(QColor(20, 200, 90));
    // Draws one line in every eight rows, 40 in a height of 320, in a colour far from the ground,
    // so that the second picture is neither flat nor like the photo.
    for (int y = 0; y < stripes.height(); y += 8)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixelColor(x, y, QColor(230, 40, 160));
    const platform::imaging::Image secondPicture = platform::imaging::Image::fromBitmap(stripes);
    for (const QString &displayName : catalogue.sortedDisplayNames()) {
        SCOPED_TRACE(displayName.toStdString());
        // One capture for each effect, so a warning is reported under the name in the trace above
        // and not under a later one.
        LogCapture log;
        const std::unique_ptr<VXEffect> effect = catalogue.effectForDisplayName(displayName);
        ASSERT_TRUE(effect);
        effect->setGlobalSettings({{QStringLiteral("portion"), 480.0}});
        effect->setInputImage(picture);
        // An effect that works on a second picture the person picks (a blend) is given one.
        for (const QVariant &entry : effect->settingsUI()) {
            // The ending of the input's name tells pictures from other settings: "inputRadius" is
            // left at its default, while a name ending in "Image" is given the striped picture.
            const QString input = entry.toMap().value(QStringLiteral("inputName")).toString();
            if (input.endsWith(QStringLiteral("Image")))
                effect->filter()->setValue(input, QVariant::fromValue(secondPicture));
        }
        const QImage rendered = QVXExtension::nsImage(effect->outputImage());
        ASSERT_FALSE(rendered.isNull());
        // Each effect changes the photo: in its size (a frame or a reflection grows it) or in
        // some pixel by more than rounding.
        const QImage photoPixels = photo().convertToFormat(QImage::Format_ARGB32);
        // Both sides are brought to a format with alpha. The photo is opaque, so its pixels get
        // 255, and an effect that only makes parts transparent still shows as a difference.
        const QImage renderedPixels = rendered.convertToFormat(QImage::Format_ARGB32);
        int changed = 0;
        // Pictures of different size cannot be compared pixel by pixel; `changed` then stays 0 and
        // the size alone counts as the change.
        if (renderedPixels.size() == photoPixels.size()) {
            for (int y = 0; y < photoPixels.height(); ++y)
                for (int x = 0; x < photoPixels.width(); ++x) {
                    const QColor a = photoPixels.pixelColor(x, y), b = renderedPixels.pixelColor(x, y);
                    // The sum is compared before it is added, so each pixel adds 1 or 0. Off by 2
                    // in red, green and blue makes 6 and is taken for rounding; 7 counts.
                    changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                                   + std::abs(a.alpha() - b.alpha()) > 6;
                }
        }
        EXPECT_TRUE(renderedPixels.size() != photoPixels.size() || changed > 0)
            << "the effect left the photo as it was";
        // The effect's name and every choice its pop-ups offer read as English words.
        EXPECT_TRUE(hasEnglishText(effect->displayName()));
        const QVariantMap attributes = effect->filter()->attributes();
        // Reads the choices by way of the catalogue's settings, so only inputs shown to the person
        // are checked and not every attribute of the filter.
        for (const QVariant &row : catalogue.catalog().value(effect->name()).toMap().value(QStringLiteral("settingsUI")).toMap()) {
            const QString input = row.toMap().value(QStringLiteral("inputName")).toString();
            // An input without choices gives an empty list here, because a missing entry turns
            // into an empty map and then an empty list; it passes without a check.
            for (const QString &choice : attributes.value(input).toMap().value(platform::imaging::attribute::Choices).toStringList()) {
                // This entry holds no word, so it needs no text in the table.
                if (choice != QStringLiteral("-")) {
                    EXPECT_TRUE(hasEnglishText(choice)) << choice.toStdString();
                }
            }
        }
        // Stands last so that the rendering and the lookups above are covered as well.
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
}
