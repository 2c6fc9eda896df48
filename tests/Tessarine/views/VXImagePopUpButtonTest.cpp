#include "Tessarine/views/VXImagePopUpButton.h"

#include "ViewEvents.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidgetAction>

using Tessarine::VXImageMenuItemView;
using Tessarine::VXImagePopUpButton;

namespace {

// Three small PNG pictures in a folder of their own.
struct Pictures {
    Pictures()
    {
        const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < colours.size(); ++i) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(colours[i]);
            const QString path = folder.filePath(QStringLiteral("picture%1.png").arg(i));
            image.save(path);
            urls.append(QUrl::fromLocalFile(path));
        }
    }
    QTemporaryDir folder;
    QList<QUrl> urls;
};

VXImageMenuItemView *itemView(VXImagePopUpButton &button, int index)
{
    auto *action = qobject_cast<QWidgetAction *>(button.itemAtIndex(index));
    return action ? qobject_cast<VXImageMenuItemView *>(action->defaultWidget()) : nullptr;
}

// Records the actions the button sends.
class Target : public QObject {
    Q_OBJECT
public:
    int chosen = 0;
    Q_INVOKABLE void choose(QObject *) { ++chosen; }
};

}  // namespace

TEST(VXImagePopUpButtonTest, FourItemsAndAChosenPictureAtIndexThree)
{
    Pictures pictures;
    VXImagePopUpButton button;
    button.resize(150, 30);
    button.setImageURLs(pictures.urls);
    button.awakeFromNib();
    ASSERT_EQ(button.numberOfItems(), 4);
    EXPECT_EQ(button.itemAtIndex(1)->text(), QStringLiteral("picture0"));
    EXPECT_EQ(itemView(button, 0)->title(), VXImagePopUpButton::noImageTitle());

    Target target;
    button.setTarget(&target);
    button.setAction(QStringLiteral("choose:"));
    VXImageMenuItemView *third = itemView(button, 3);
    ASSERT_TRUE(third);
    third->resize(150, 30);
    ViewEvents::press(third, {10, 10});
    ViewEvents::release(third, {10, 10});
    EXPECT_EQ(button.indexOfSelectedItem(), 3);
    EXPECT_EQ(target.chosen, 1);
    ASSERT_TRUE(button.selectedImage());
    EXPECT_EQ(button.selectedImage()->cgImage().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(VXImagePopUpButtonTest, AnUnofferedFileSelectsTheNoImageItemOrNothing)
{
    Pictures pictures;
    for (bool showEmpty : {true, false}) {
        VXImagePopUpButton button;
        button.setShowEmptyImage(showEmpty);
        button.setImageURLs(pictures.urls);
        button.rebuildMenu();
        button.select(QUrl::fromLocalFile(QStringLiteral("/nowhere/else.png")));
        EXPECT_EQ(button.indexOfSelectedItem(), showEmpty ? 0 : -1);
        EXPECT_FALSE(button.selectedImage());
    }
}

TEST(VXImagePopUpButtonTest, SelectionStaysWithinTheMenuAfterFilesChangedWithoutRebuilding)
{
    Pictures pictures;
    VXImagePopUpButton button;
    button.setImageURLs(pictures.urls.mid(0, 1));
    button.rebuildMenu();
    button.setImageURLs(pictures.urls);
    button.select(pictures.urls[2]);
    EXPECT_EQ(button.indexOfSelectedItem(), 0);
}

TEST(VXImagePopUpButtonTest, ZoomScalesMenuPicturesAndTheHighlightFollowsThePointer)
{
    Pictures pictures;
    VXImagePopUpButton button;
    button.resize(150, 30);
    button.setZoom(2.0);
    button.setImageURLs(pictures.urls);
    button.rebuildMenu();
    EXPECT_EQ(itemView(button, 1)->zoom(), 2.0);
    EXPECT_EQ(itemView(button, 0)->zoom(), 1.0);
    emit button.willHighlightItem(button.itemAtIndex(1));
    EXPECT_TRUE(itemView(button, 1)->isHighlighted());
    emit button.willHighlightItem(button.itemAtIndex(2));
    EXPECT_FALSE(itemView(button, 1)->isHighlighted());
    EXPECT_TRUE(itemView(button, 2)->isHighlighted());
    emit button.willHighlightItem(nullptr);
    EXPECT_FALSE(button.highlightedView());
}

TEST(VXImagePopUpButtonTest, PicturesCoverTheirTarget)
{
    EXPECT_EQ(VXImageMenuItemView::coveringRect({200, 100}, QRectF(0, 0, 150, 30)), QRectF(0, -22.5, 150, 75));
    EXPECT_EQ(VXImageMenuItemView::coveringRect({400, 100}, QRectF(0, 0, 20, 30)), QRectF(-50, 0, 120, 30));
}

#include "VXImagePopUpButtonTest.moc"
