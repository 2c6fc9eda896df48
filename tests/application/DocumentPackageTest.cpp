/*
 * Exercises LMDocument packages, folders that hold a description, photos and QuickLook pictures,
 * against real files in a temporary folder. A test usually puts a package on disk with
 * writePackage, opens it through the controller, changes the theme or the change count, and then
 * saves, autosaves or reverts. What counts is the state of the disk afterwards, read back through
 * packageContents, readPackageDescription and inode. The last test does without the fixture, so
 * that holders are read with no holder classes registered.
 */
#include "ApplicationFixtures.h"
#include "ChooserDoubleClick.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/EventLoopSpinning.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

using namespace applicationtest;
using platform::appkit::Document;
using platform::appkit::DocumentError;

namespace {

// Member order matters: the controller is declared last, so it is built after the holders, the
// folder and the presenter, and none of them goes away before it does.
class DocumentPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test writes to a folder
        // that could not be created.
        ASSERT_TRUE(folder.isValid());
        platform::appkit::DocumentPresenter::setCurrent(&presenter);
    }
    void TearDown() override
    {
        // The controller goes while the presenter is still installed, so anything reported as its
        // documents go still has a receiver. The global pointer is cleared next, because the
        // presenter is a member and dies with the fixture.
        controller.reset();
        platform::appkit::DocumentPresenter::setCurrent(nullptr);
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    // Opens without a window, through the controller as the program does. The result is null when
    // opening fails and also when the document is not an LMDocument. A caller that wants the
    // reason passes its own error; otherwise a local one takes it.
    std::shared_ptr<LMDocument> open(const QString &location, DocumentError *error = nullptr)
    {
        DocumentError ignored;
        return std::dynamic_pointer_cast<LMDocument>(
            controller->openDocumentWithContentsOfLocation(location, false, error ? error : &ignored));
    }

    // A holder showing a photo of the person in a colour, named as the theme names new photos.
    LMHolder *addPhoto(LMDocument &document, const QColor &color)
    {
        // The name comes from the theme's own numbering, so each call uses up a number: the first
        // two photos become QRX-I#001#UserImage.jpg and QRX-I#002#UserImage.jpg. The theme owns
        // the holder, and the returned pointer is only good while the holder stays in it.
        LMThemeController &theme = *document.theme();
        LMHolder *holder = theme.addPlaceHolderWithSettings(
            imageHolder(theme.imageNameFor(QStringLiteral("photo.jpg"))), theme.loadBundle());
        fixture(holder).color = color;
        return holder;
    }

    // An empty result means the save went through, which is why callers write ASSERT_FALSE around
    // it.
    static std::optional<DocumentError> save(LMDocument &document, const QString &location)
    {
        return document.saveToLocationAndWait(location, LMDocument::typeName, Document::SaveOperation::saveAs);
    }

    FixtureHolders holders;
    QTemporaryDir folder;
    RecordingPresenter presenter;
    std::unique_ptr<LMDocumentController> controller = std::make_unique<LMDocumentController>();
};

ino_t inode(const QString &path)
{
    // The struct keyword is needed because stat is also the name of the function. A path that
    // cannot be examined gives 0, so equal results only mean the same file where the file is known
    // to exist.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

TEST_F(DocumentPackageTest, ADocumentFromATemplateIsEditedAndSavesExactlyItsPackage)
{
    // The program started, and the template opened by a double click in its chooser.
    controller->awakeFromNib();
    controller->finishLaunching({});
    ASSERT_EQ(LMThemeController::blankWidescreenTemplate(), shippedTemplate(QStringLiteral("Blank - Widescreen")));
    ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Blank - Widescreen")));
    std::shared_ptr<LMDocument> document = std::dynamic_pointer_cast<LMDocument>(controller->documents().back());
    ASSERT_TRUE(document);
    // A document made from a template counts as edited from the start, and this is what makes
    // closing it ask a question.
    EXPECT_TRUE(document->isDocumentEdited());
    // Untitled, it has no place to be autosaved in: Ctrl+W asks, and the person cancels there.
    presenter.asksOnScreen = true;
    // Set up before the key press, because the alert is modal and can hold up the lines after it
    // until a button is clicked.
    NextModalDialog<platform::appkit::Alert> question(
        [](platform::appkit::Alert *alert) { EXPECT_TRUE(clickAlertButton(alert, QStringLiteral("Cancel"))); });
    QWidget *window = document->window();
    window->activateWindow();
    // The shortcut belongs to the window, so the key press must wait until the window is really
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    // Both conditions are needed: the question counts as shown while its alert is still on screen,
    // and the checks below must run after it has closed.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&question] { return question.shown() && !QApplication::activeModalWidget(); }));
    settleEvents();
    EXPECT_EQ(controller->documents().size(), 1U);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(presenter.saveQuestions.size(), 1);
    addPhoto(*document, Qt::red);
    addPhoto(*document, Qt::blue);
    EXPECT_EQ(document->theme()->maxImageNumber(), 3U);

    const QString package = path(QStringLiteral("Trip.Quorvanta"));
    ASSERT_FALSE(save(*document, package));
    EXPECT_FALSE(document->isDocumentEdited());
    // The whole listing is compared, folder entries included, so a leftover working file or a
    // missing picture fails here alike.
    EXPECT_EQ(packageContents(package),
              (QStringList{QStringLiteral("Description.plist"), QStringLiteral("QRX-I#001#UserImage.jpg"),
                           QStringLiteral("QRX-I#002#UserImage.jpg"), QStringLiteral("QuickLook"),
                           QStringLiteral("QuickLook/Preview.jpg"), QStringLiteral("QuickLook/Thumbnail.jpg")}));
    // Equal inodes mean one file under two names, not two copies with the same content.
    EXPECT_EQ(inode(package + QStringLiteral("/QuickLook/Preview.jpg")), inode(package + QStringLiteral("/QuickLook/Thumbnail.jpg")));
    const QVariantMap description = readPackageDescription(package);
    // No name given is given again: the counter lies just past both photos'. The canvas on show,
    // which has no picture, takes no number and names no file the package lacks.
    EXPECT_EQ(description.value("MaxImageNumber").toInt(), 3);
    EXPECT_FALSE(description.value("CanvasSetting").toMap().contains(QStringLiteral("image.name")));
    EXPECT_EQ(description.value("Placeholders").toList().size(), 2);

    // A photo no holder shows any more leaves the package with the next save; the other file
    // is kept as it was, not written again.
    const ino_t kept = inode(package + QStringLiteral("/QRX-I#002#UserImage.jpg"));
    // Holder 0 is the red photo, added first, so its file is number 001 and the blue one keeps
    // 002.
    document->theme()->placeholderShouldDelete(document->theme()->holders()[0].get());
    ASSERT_FALSE(save(*document, package));
    EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/QRX-I#001#UserImage.jpg")));
    // A copy written anew beside the old one would have an inode of its own, so the same number
    // shows the file was carried over.
    EXPECT_EQ(inode(package + QStringLiteral("/QRX-I#002#UserImage.jpg")), kept);
}

TEST_F(DocumentPackageTest, ThePreviewIs1024OnTheLongSideInTheCanvasShape)
{
    struct Case {
        double ratio;
        QSize preview;
        QSize print;
    };
    // Square, tall and wide canvases, since either side can be the long one. The ratio is width
    // over height: at 0.5 the preview is 1024 high and 1024 × 0.5 = 512 wide, at 2.0 it is 1024
    // wide and 512 high. Printing follows the same rule with 3500 on the long side.
    for (const Case &entry : {Case{1.0, {1024, 1024}, {3500, 3500}}, Case{0.5, {512, 1024}, {1750, 3500}},
                              Case{2.0, {1024, 512}, {3500, 1750}}}) {
        EXPECT_EQ(LMDocument::previewSizeForRatio(entry.ratio), entry.preview) << entry.ratio;
        EXPECT_EQ(LMDocument::printSizeForRatio(entry.ratio), entry.print) << entry.ratio;
    }
    const QString package = writePackage(path(QStringLiteral("Tall.Quorvanta")),
                                         QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 0.5}}}});
    std::shared_ptr<LMDocument> document = open(package);
    ASSERT_TRUE(document);
    // Nothing was really changed, so the document is marked as edited by hand to give the autosave
    // something to write.
    document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
    ASSERT_FALSE(document->autosaveInPlaceAndWait());
    // Only the size is asked of the reader, so the picture need not be decoded in full.
    EXPECT_EQ(QImageReader(package + QStringLiteral("/QuickLook/Preview.jpg")).size(), QSize(512, 1024));
}

TEST_F(DocumentPackageTest, TheOlderDescriptionNamesAreReadAndInfoPlistWins)
{
    // The two descriptions differ in their number of holders, one against none, so the count after
    // opening tells which file was read.
    const QVariantMap fromInfo{{QStringLiteral("Placeholders"), QVariantList{imageHolder(QStringLiteral("info"))}}};
    const QVariantMap fromDescription{{QStringLiteral("Placeholders"), QVariantList{}}};
    const QString both = writePackage(path(QStringLiteral("Both.Quorvanta")), fromDescription);
    // Adds a second description to the package written just above, leaving that one with both
    // names.
    writePackage(both, fromInfo, QStringLiteral("Info.plist"));
    const QString infoOnly = writePackage(path(QStringLiteral("Info.Quorvanta")), fromInfo, QStringLiteral("Info.plist"));
    const QString productOnly =
        writePackage(path(QStringLiteral("Old.Quorvanta")), fromInfo, QStringLiteral("Quorvanta.plist"));
    for (const QString &package : {both, infoOnly, productOnly}) {
        std::shared_ptr<LMDocument> document = open(package);
        ASSERT_TRUE(document) << package.toStdString();
        // For the package with both files, 0 holders would mean that Description.plist had been
        // preferred.
        ASSERT_EQ(document->theme()->holders().size(), 1U) << package.toStdString();
    }
}

TEST_F(DocumentPackageTest, CraftedPackagesDoNotOpenAndAreNeverWritten)
{
    struct Case {
        const char *name;
        QVariant description;
    };
    // Each case is wrong at another depth: no description at all, a root that is not a map,
    // holders that are not a list, a good holder followed by a number, and a canvas that is not a
    // map. The fourth shows that one bad entry refuses the whole package instead of being skipped.
    const std::vector<Case> cases = {
        {"Nothing", QVariant()},
        {"List", QVariantList{1, 2}},
        {"HoldersText", QVariantMap{{"Placeholders", QStringLiteral("x")}}},
        {"HolderNumber", QVariantMap{{"Placeholders", QVariantList{imageHolder("a.jpg"), 5}}}},
        {"CanvasList", QVariantMap{{"CanvasSetting", QVariantList{}}}},
    };
    for (const Case &entry : cases) {
        const QString package = path(QString::fromLatin1(entry.name) + QStringLiteral(".Quorvanta"));
        // An invalid variant stands for a package without a description, so only its folder is
        // made.
        if (entry.description.isValid())
            writePackage(package, entry.description);
        else
            QDir().mkpath(package);
        // No holder names this photo, and a save drops such files, so a stray save would show in
        // the listing.
        QFile photo(package + QStringLiteral("/QRX-I#001#UserImage.jpg"));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.close();
        const QStringList before = packageContents(package);

        // Made anew for each case, so a message from the case before cannot satisfy the check.
        DocumentError error;
        EXPECT_FALSE(open(package, &error)) << entry.name;
        // The message names the document without its ending: the case "List" gives “List”, not
        // “List.Quorvanta”.
        EXPECT_EQ(error.description, QStringLiteral("The document “%1” could not be opened.").arg(QString::fromLatin1(entry.name)))
            << entry.name;
        // A refused package must not stay behind as an open document, which could later be saved
        // over it.
        EXPECT_TRUE(controller->documents().empty());
        EXPECT_EQ(packageContents(package), before) << entry.name;
    }
    // A file where a package should be.
    QFile file(path(QStringLiteral("File.Quorvanta")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(open(file.fileName()));
}

TEST_F(DocumentPackageTest, APackageThatTurnsUnreadableIsNotAutosavedOverAfterRevert)
{
    const QString package = writePackage(path(QStringLiteral("Later.Quorvanta")),
                                         QVariantMap{{QStringLiteral("Placeholders"), QVariantList{imageHolder("a.jpg")}}});
    std::shared_ptr<LMDocument> document = open(package);
    ASSERT_TRUE(document);
    document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
    // Without its description the package can no longer be read, so the revert below has to fail.
    // The photo added next is what a wrong save would lose.
    QFile::remove(package + QStringLiteral("/Description.plist"));
    QFile(package + QStringLiteral("/QRX-I#001#UserImage.jpg")).open(QIODevice::WriteOnly);
    const QStringList before = packageContents(package);

    // Here a returned error is the expected outcome.
    EXPECT_TRUE(document->revertToContentsOfLocation(package, LMDocument::typeName));
    document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
    // The autosave reports no error, but that alone would also fit a save that wrote. Only the
    // unchanged listing below shows that it left the package alone.
    EXPECT_FALSE(document->autosaveInPlaceAndWait());
    EXPECT_EQ(packageContents(package), before);
}

TEST_F(DocumentPackageTest, RevertingReloadsTheTheme)
{
    const QString package = writePackage(path(QStringLiteral("Revert.Quorvanta")),
                                         QVariantMap{{QStringLiteral("Placeholders"), QVariantList{imageHolder("a.jpg")}}});
    std::shared_ptr<LMDocument> document = open(package);
    ASSERT_TRUE(document);
    // Added in memory only; the package on disk still names one holder, and reverting must come
    // back to that one.
    document->theme()->addPlaceHolderWithSettings(imageHolder(QStringLiteral("b.jpg")), package);
    ASSERT_EQ(document->theme()->holders().size(), 2U);
    EXPECT_FALSE(document->revertToContentsOfLocation(package, LMDocument::typeName));
    EXPECT_EQ(document->theme()->holders().size(), 1U);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentPackageTest, PrintingALandscapeCanvasPrintsLandscapeWithoutMargins)
{
    // A ratio of 1.5 makes the canvas wider than it is high, which is what calls for landscape.
    const QString package = writePackage(path(QStringLiteral("Wide.Quorvanta")),
                                         QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}}});
    std::shared_ptr<LMDocument> document = open(package);
    ASSERT_TRUE(document);
    // The operation is built but not run, so only its settings are checked and nothing reaches a
    // printer.
    std::unique_ptr<platform::appkit::PrintOperation> operation = document->printOperation(document->printInfo(), nullptr);
    ASSERT_TRUE(operation);
    EXPECT_EQ(operation->printInfo().orientation, platform::appkit::PrintInfo::Orientation::landscape);
    EXPECT_EQ(operation->printInfo().margins, QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(operation->printInfo().horizontalPagination, platform::appkit::PrintInfo::Pagination::fit);
}

TEST_F(DocumentPackageTest, ExtraResourceFilesStayWithThePackageAcrossSaves)
{
    // The temporary folder's own name goes into the file name, so a frame of the same name from
    // another run is not picked up instead.
    const QString entry = QStringLiteral("Frames/") + QFileInfo(folder.path()).fileName() + QStringLiteral("-Mine.png");
    const QString package = writePackage(path(QStringLiteral("Framed.Quorvanta")),
                                         QVariantMap{{QStringLiteral("Resources"), QStringList{entry}}});
    QDir().mkpath(package + QStringLiteral("/Resources"));
    // Inside the package the file lies directly in Resources under its bare name, while the
    // description keeps the entry with its Frames/ prefix.
    QFile frame(package + QStringLiteral("/Resources/") + QFileInfo(entry).fileName());
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    frame.write("frame");
    // Closed before the package is opened, so that the five bytes are on disk and not still in the
    // buffer.
    frame.close();

    std::shared_ptr<LMDocument> document = open(package);
    ASSERT_TRUE(document);
    // Saving to a new path forces the resource to be carried along; saved in place, it might
    // simply have been left lying there.
    const QString copy = path(QStringLiteral("Copy.Quorvanta"));
    ASSERT_FALSE(save(*document, copy));
    EXPECT_EQ(readPackageDescription(copy).value("Resources").toStringList(), QStringList{entry});
    QFile saved(copy + QStringLiteral("/Resources/") + QFileInfo(entry).fileName());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("frame"));
}

// Without holder classes registered, holders and the canvas are kept as they were read, with the
// photos they name.
TEST(KeptHolders, HoldersOfUnregisteredKindsAndTheShownCanvasSurviveSavesWithTheirPhotos)
{
    // Declared before the controller, so the folder is removed only after the controller is gone.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LMDocumentController controller;
    const QVariantMap holder{{QStringLiteral("image.name"), QStringLiteral("QRX-I#001#UserImage.jpg")},
                             {QStringLiteral("image.scale"), 1.5}};
    const QVariantMap canvas{{QStringLiteral("image.name"), QStringLiteral("QRX-I#002#UserImage.jpg")},
                             {QStringLiteral("image.rotation"), 90.0},
                             {QStringLiteral("aspectRatio"), 1.5},
                             {QStringLiteral("depthFactor"), 2.0}};
    // A photo that is a link to a file elsewhere is not the package's: it is never copied in.
    const QVariantMap linked{{QStringLiteral("image.name"), QStringLiteral("QRX-I#003#UserImage.jpg")}};
    const QString package = writePackage(folder.filePath(QStringLiteral("Kept.Quorvanta")),
                                         QVariantMap{{QStringLiteral("Placeholders"), QVariantList{holder, linked}},
                                                     {QStringLiteral("CanvasSetting"), canvas},
                                                     {QStringLiteral("DefaultImageholder"), 0}});
    for (const QString &name : {QStringLiteral("QRX-I#001#UserImage.jpg"), QStringLiteral("QRX-I#002#UserImage.jpg")}) {
        QImage photo(20, 10, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        ASSERT_TRUE(photo.save(package + QLatin1Char('/') + name));
    }
    QImage secret(4, 4, QImage::Format_RGB32);
    secret.fill(Qt::red);
    ASSERT_TRUE(secret.save(folder.filePath(QStringLiteral("secret.jpg"))));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("secret.jpg")), package + QStringLiteral("/QRX-I#003#UserImage.jpg")));

    // Opened in its window, so the canvas is the one shown, and saved twice over: into a copy,
    // and the copy opened again into another.
    const auto saveShown = [&controller](const QString &from, const QString &to) {
        DocumentError error;
        auto document = std::dynamic_pointer_cast<LMDocument>(controller.openDocumentWithContentsOfLocation(from, true, &error));
        EXPECT_TRUE(document && document->theme()->canvasView());
        // The failed expectation above does not leave the lambda, and a fatal assertion cannot be
        // used where a value is returned. An empty map lets the caller's checks fail without
        // touching a null document.
        if (!document)
            return QVariantMap();
        EXPECT_FALSE(document->saveToLocationAndWait(to, LMDocument::typeName, Document::SaveOperation::saveTo));
        // Closed before returning, so the next round starts from what is on disk and not from a
        // document still open.
        document->close();
        return readPackageDescription(to);
    };
    const QString copy = folder.filePath(QStringLiteral("Copy.Quorvanta"));
    const QVariantMap saved = saveShown(package, copy);
    EXPECT_EQ(saved.value("Placeholders").toList(), (QVariantList{holder, linked}));
    // The check follows links, and the target still exists, so this rules out a copied file as
    // well as a copied link.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/QRX-I#003#UserImage.jpg")));
    EXPECT_EQ(saved.value("DefaultImageholder").toInt(), 0);
    // The canvas writes what it shows, in the keys every holder writes.
    const QVariantMap savedCanvas = saved.value("CanvasSetting").toMap();
    // The canvas may write more keys than it was given, so only the presence of the original ones
    // is asked for here; their values are compared one by one below.
    for (const QString &key : canvas.keys())
        EXPECT_TRUE(savedCanvas.contains(key)) << key.toStdString();
    EXPECT_EQ(savedCanvas.value("image.name"), canvas.value("image.name"));
    EXPECT_DOUBLE_EQ(savedCanvas.value("image.rotation").toDouble(), 90);
    EXPECT_DOUBLE_EQ(savedCanvas.value("aspectRatio").toDouble(), 1.5);
    EXPECT_NEAR(savedCanvas.value("depthFactor").toDouble(), 2.0, 1e-6);
    for (const QString &name : {QStringLiteral("QRX-I#001#UserImage.jpg"), QStringLiteral("QRX-I#002#UserImage.jpg")}) {
        QFile original(package + QLatin1Char('/') + name);
        QFile written(copy + QLatin1Char('/') + name);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly)) << name.toStdString();
        // Compared byte for byte, because a JPEG decoded and compressed again could look the same
        // and still differ.
        EXPECT_EQ(original.readAll(), written.readAll()) << name.toStdString();
    }

    // The round trip stands still: the copy opened and saved again writes the same canvas.
    const QVariantMap again = saveShown(copy, folder.filePath(QStringLiteral("Again.Quorvanta")));
    // The depth factor is read in single precision, so it may move in its last digits.
    QVariantMap againCanvas = again.value("CanvasSetting").toMap();
    // Taking the value also removes its key, so the exact comparison below leaves the depth factor
    // out. The expected map has to lose the same key.
    EXPECT_NEAR(againCanvas.take(QStringLiteral("depthFactor")).toDouble(), 2.0, 1e-6);
    QVariantMap expectedCanvas = savedCanvas;
    expectedCanvas.remove(QStringLiteral("depthFactor"));
    EXPECT_EQ(againCanvas, expectedCanvas);
    EXPECT_EQ(again.value("Placeholders").toList(), (QVariantList{holder, linked}));
}
