/*
 * Sends Qt drag events straight to a canvas with two picture holders side by side and checks what
 * the holder under the pointer makes of them. A drag enters at its first point, moves over the
 * others and drops at the last, but only if the canvas accepted the enter. The tests then look at
 * the holder's picture, display name and cloud identifier, at the drop zone shown, and at the undo
 * steps recorded. Since setup empties the undo manager, an undo step found after a drop comes from
 * that drop.
 */
#include "CanvasFixtures.h"
#include "DamagedImages.h"
#include "SharedDropBadge.h"

#include "application/holders/LMCanvasDrop.h"
#include "application/scene/LMDropView.h"
#include "application/holders/LMTextholderView.h"
#include "application/package/LMImageLocator.h"

#include "library/browsers/VXGridItem.h"
#include "platform/appkit/Pasteboard.h"
#include "tests/support/TestData.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using canvastest::CanvasTest;
using platform::appkit::Pasteboard;

namespace {

class CanvasDropTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        ASSERT_TRUE(files.isValid());
        left = addHolder({0.25, 0.5}, {0.3, 0.4}, 0);
        right = addHolder({0.75, 0.5}, {0.3, 0.4}, 1);
        QImage opaque(20, 20, QImage::Format_ARGB32);
        opaque.fill(Qt::black);
        showPicture(left, opaque);
        showPicture(right, opaque);
        canvas->reorderPlaceholder();
        left->setDisplayName(QStringLiteral("Left"));
        // Drops whatever the setup recorded, so that a test can undo once and then expect
        // canUndo() to be false.
        undo.removeAllActions();
    }
    void TearDown() override
    {
        // Done while the window still exists: the base TearDown destroys it, and the canvas with
        // it.
        applicationtest::forgetSharedDropBadge();
        CanvasTest::TearDown();
    }

    // Drags the data over the points of the canvas in turn and drops it at the last one; answers
    // whether the drop was taken.
    bool drag(QMimeData &data, std::initializer_list<QPoint> path, Qt::KeyboardModifiers modifiers = {})
    {
        // The first point gives the enter event and later ones a move each, so a path of one point
        // sends no move at all. The enter's answer is kept in members, because a false result
        // alone does not tell a refused enter from a refused drop.
        QPoint last;
        bool first = true;
        for (const QPoint point : path) {
            if (first) {
                QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
                QCoreApplication::sendEvent(canvas, &enter);
                entered = enter.isAccepted();
                enteredAction = enter.dropAction();
                first = false;
            } else {
                QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
                QCoreApplication::sendEvent(canvas, &move);
            }
            last = point;
        }
        // A refused enter ends the drag without a drop event, so the canvas is never asked to load
        // the data.
        if (!entered)
            return false;
        QDropEvent drop(last, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(canvas, &drop);
        return drop.isAccepted();
    }
    QString photo()
    {
        // The name has a space and differs from the test picture's own, and the tests expect it
        // without its extension as the display name. QFile::copy does not overwrite, so a second
        // call in one test leaves the first copy in place.
        const QString path = files.path() + QStringLiteral("/camera photo.jpg");
        QFile::copy(testsupport::testDataPath(QStringLiteral("camera-focal-and-model.jpg")), path);
        return path;
    }
    // The caller owns the returned data.
    static QMimeData *withFile(const QString &path)
    {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    }

    // The middles of the two holders on the canvas of 1000 x 800 pixels: 0.25 * 1000 = 250 and 0.5
    // * 800 = 400 for the left one, 0.75 * 1000 = 750 for the right one.
    const QPoint overLeft{250, 400};
    const QPoint overRight{750, 400};
    QTemporaryDir files;
    LMPlaceholderView *left = nullptr;
    LMPlaceholderView *right = nullptr;
    bool entered = false;
    Qt::DropAction enteredAction = Qt::IgnoreAction;
};

}  // namespace

TEST_F(CanvasDropTest, DragsWithNothingToLoadAreRefused)
{
    // The text file really exists, so the text naming it is refused for what it names and not
    // because the path leads nowhere.
    const QString notes = files.path() + QStringLiteral("/notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QMimeData html, textNamingNoPicture;
    html.setHtml(QStringLiteral("<b>hello</b>"));
    textNamingNoPicture.setText(notes);
    for (QMimeData *data : {&html, &textNamingNoPicture}) {
        EXPECT_FALSE(drag(*data, {overLeft}));
        // Refused already at the enter, unlike the damaged pictures of the next test, which are
        // let in and fail only at the drop.
        EXPECT_FALSE(entered);
        EXPECT_FALSE(canvas->isDragging());
        EXPECT_FALSE(left->showsDropZone());
    }
}

// A dropped file that holds no readable picture is let in, and then reported to the person with
// the reason, over the window dropped on even while another window was in front; the holder keeps
// its picture and nothing is recorded for undo.
TEST_F(CanvasDropTest, AnUnreadableFileIsReportedAndTheHolderKeepsItsPicture)
{
    const QString before = left->imageName();
    QWidget other;
    other.resize(300, 200);
    other.show();
    for (const applicationtest::DamagedImage &damaged : applicationtest::damagedImages()) {
        SCOPED_TRACE(damaged.fileName);
        // A new recorder for each file, so that the count of one alert below covers this drop
        // alone.
        applicationtest::AlertRecorder recorder;
        std::unique_ptr<QMimeData> data(withFile(applicationtest::writeDamagedImage(files.path(), damaged)));
        // The other window is brought to the front again for every file, so an alert placed over
        // the active window would fail the check of its window below.
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // The enter was accepted, so this false comes from the drop itself.
        EXPECT_FALSE(drag(*data, {overLeft}));
        EXPECT_TRUE(entered);
        ASSERT_EQ(recorder.alerts.size(), 1U);
        EXPECT_EQ(recorder.alerts[0].messageText,
                  QStringLiteral("The file \"%1\" cannot be read.").arg(QString::fromUtf8(damaged.fileName)));
        EXPECT_EQ(recorder.alerts[0].informativeText, QString::fromUtf8(damaged.reason));
        EXPECT_EQ(recorder.alerts[0].window, canvas->window());
        EXPECT_EQ(left->imageName(), before);
        EXPECT_EQ(left->displayName(), QStringLiteral("Left"));
        EXPECT_FALSE(left->showsDropZone());
        EXPECT_FALSE(undo.canUndo());
    }
}

TEST_F(CanvasDropTest, ACameraPhotoLoadsAsACopyByItsPathInOneUndoStep)
{
    const QString path = photo();
    const QString before = left->imageName();
    std::unique_ptr<QMimeData> data(withFile(path));
    // Enters over the right holder and moves to the left one before dropping, so the target has to
    // change on the way. Only the left one may take the photo, and neither may keep its drop zone.
    EXPECT_TRUE(drag(*data, {overRight, overLeft}));
    // The drag offers both copy and move. Answering with move would tell the source that it may
    // remove its file.
    EXPECT_EQ(enteredAction, Qt::CopyAction);
    EXPECT_NE(left->imageName(), before);
    EXPECT_EQ(left->displayName(), QStringLiteral("camera photo"));
    EXPECT_FALSE(left->showsDropZone());
    EXPECT_FALSE(right->showsDropZone());
    EXPECT_EQ(canvas->drop()->dragTarget(), nullptr);

    undo.undo();
    // One undo brings the old name back and leaves nothing more to undo, so the new picture and
    // the new name were recorded as a single step.
    EXPECT_EQ(left->displayName(), QStringLiteral("Left"));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(CanvasDropTest, ControlKeepsTheDisplayName)
{
    std::unique_ptr<QMimeData> data(withFile(photo()));
    // The same drop without Control would rename the holder to "camera photo".
    EXPECT_TRUE(drag(*data, {overLeft}, Qt::ControlModifier));
    EXPECT_EQ(left->displayName(), QStringLiteral("Left"));
}

TEST_F(CanvasDropTest, PictureDataAndATextPathLoad)
{
    // 16 x 12 differs from the 20 x 20 picture of the setup, so the extent checked below can only
    // be that of the dropped picture.
    QImage green(16, 12, QImage::Format_ARGB32);
    green.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    QMimeData pngData;
    pngData.setData(QStringLiteral("image/png"), png);
    const QString before = left->imageName();
    EXPECT_TRUE(drag(pngData, {overLeft}));
    EXPECT_NE(left->imageName(), before);
    EXPECT_EQ(left->imageExtent().size(), QSizeF(16, 12));
    // Bare picture data has no file name to take the display name from, so a fixed one is used.
    EXPECT_EQ(left->displayName(), QStringLiteral("Dropped Image"));
    EXPECT_EQ(left->imageLocation(), LMImageLocator::outside);  // saved into the package

    // Plain text holding the path of a picture loads like the file itself and takes its name from
    // the file.
    QMimeData text;
    text.setText(photo());
    EXPECT_TRUE(drag(text, {overRight}));
    EXPECT_EQ(right->displayName(), QStringLiteral("camera photo"));
}

TEST_F(CanvasDropTest, ATextHolderKeepsThePreviousTarget)
{
    // The text holder lies over the right picture holder, at a higher index, and the hit test
    // below confirms that it is the one found there.
    auto *words = new LMTextholderView(&theme);
    words->setParent(canvas);
    words->setupWithDictionary({{QStringLiteral("text"), QStringLiteral("Hi")},
                                {QStringLiteral("text.font"), QStringLiteral("DejaVu Sans")},
                                {QStringLiteral("location.x"), 0.75},
                                {QStringLiteral("size.width"), 0.3},
                                {QStringLiteral("size.height"), 0.4}});
    words->setIndex(2);
    words->show();
    QImage opaque(20, 20, QImage::Format_ARGB32);
    opaque.fill(Qt::black);
    showPicture(words, opaque);
    canvas->reorderPlaceholder();
    ASSERT_EQ(canvas->hitTestInCanvas(overRight), words);

    std::unique_ptr<QMimeData> data(withFile(photo()));
    // The drag goes from the left holder onto the text holder. That one does not become the
    // target, so the drop at overRight still loads the photo into the left holder.
    EXPECT_TRUE(drag(*data, {overLeft, overRight}));
    EXPECT_EQ(left->displayName(), QStringLiteral("camera photo"));
    EXPECT_EQ(words->textPanelString(), QStringLiteral("Hi"));
}

TEST_F(CanvasDropTest, ACloudIdentifierWinsOverTheFilesBesideIt)
{
    std::unique_ptr<QMimeData> data(withFile(photo()));
    // The pasteboard writes into the same mime data that already holds the file, so a single drop
    // carries both.
    Pasteboard pasteboard(data.get());
    ASSERT_TRUE(pasteboard.setPropertyList(QStringLiteral("cloud-42"), LMCanvasDrop::cloudIdentifierType));
    const QString before = left->imageName();
    EXPECT_TRUE(drag(*data, {overLeft}));
    EXPECT_EQ(left->cloudIdentifier(), QStringLiteral("cloud-42"));
    // The photo beside the identifier was not loaded: the picture is still the one from before.
    EXPECT_EQ(left->imageName(), before);
}

// A photo dropped on a holder that stands for a cloud photo lets that go with its own picture,
// and one undo step brings back both; redo lets the cloud photo go again.
TEST_F(CanvasDropTest, APhotoDroppedOnACloudPhotoLetsItGoAndOneUndoBringsItBack)
{
    // A first drop turns the left holder into a cloud photo. Its undo steps are cleared
    // afterwards, so the undo below can only take back the photo's drop.
    QMimeData cloud;
    Pasteboard cloudData(&cloud);
    ASSERT_TRUE(cloudData.setPropertyList(QStringLiteral("cloud-42"), LMCanvasDrop::cloudIdentifierType));
    ASSERT_TRUE(drag(cloud, {overLeft}));
    ASSERT_EQ(left->cloudIdentifier(), QStringLiteral("cloud-42"));
    pump();
    undo.removeAllActions();

    std::unique_ptr<QMimeData> data(withFile(photo()));
    EXPECT_TRUE(drag(*data, {overLeft}));
    EXPECT_TRUE(left->cloudIdentifier().isEmpty());
    EXPECT_EQ(left->displayName(), QStringLiteral("camera photo"));
    pump();

    undo.undo();
    EXPECT_EQ(left->cloudIdentifier(), QStringLiteral("cloud-42"));
    EXPECT_EQ(left->displayName(), QStringLiteral("Left"));
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_TRUE(left->cloudIdentifier().isEmpty());
    EXPECT_EQ(left->displayName(), QStringLiteral("camera photo"));
}

TEST_F(CanvasDropTest, LeavingTheCanvasHidesTheBadge)
{
    // The events are sent by hand here, because drag() would go on to drop after an accepted
    // enter.
    std::unique_ptr<QMimeData> data(withFile(photo()));
    QDragEnterEvent enter(overLeft, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &enter);
    EXPECT_TRUE(canvas->isDragging());
    EXPECT_TRUE(left->showsDropZone());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(canvas, &leave);
    EXPECT_FALSE(canvas->isDragging());
    EXPECT_FALSE(left->showsDropZone());
}
