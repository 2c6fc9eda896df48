#include "platform/appkit/Appearance.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPalette>
#include <QWidget>

using namespace platform::appkit;

namespace {

const QString itemsType = "com.quorvanta.items";

// Sends an enter and a drop; answers (accepted on enter, accepted on drop).
std::pair<bool, bool> dragOnto(QWidget *widget, QMimeData *data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
{
    QDragEnterEvent enter(QPoint(5, 5), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(5, 5), offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}

}  // namespace

TEST(DropDestinationTest, TakesOnlyRegisteredTypesAndWhatPerformAccepts)
{
    QWidget widget;
    QList<QUrl> droppedFiles;
    std::optional<QVariant> droppedItems;
    new DropDestination(&widget, {"text/uri-list", Pasteboard::mimeTypeForPrivateType(itemsType)},
                        [&](Pasteboard &data, const QPoint &) {
                            droppedFiles = data.fileURLs();
                            droppedItems = data.propertyList(itemsType);
                            return !droppedFiles.isEmpty() || droppedItems.has_value();
                        });
    EXPECT_TRUE(widget.acceptDrops());

    QMimeData files;  // as a file manager offers them
    files.setData("text/uri-list", "file:///tmp/one.jpg\r\n");
    EXPECT_EQ(dragOnto(&widget, &files), std::make_pair(true, true));
    EXPECT_EQ(droppedFiles, QList<QUrl>{QUrl::fromLocalFile("/tmp/one.jpg")});

    QMimeData items;
    Pasteboard(&items).setPropertyList(QVariantList{"a", "b"}, itemsType);
    EXPECT_EQ(dragOnto(&widget, &items), std::make_pair(true, true));
    EXPECT_EQ(droppedItems, QVariant(QVariantList{"a", "b"}));

    QMimeData text;
    text.setText("not for us");
    EXPECT_EQ(dragOnto(&widget, &text), std::make_pair(false, false));

    QMimeData remoteOnly;  // registered type, but perform finds nothing to take
    remoteOnly.setData("text/uri-list", "https://example.org/x.jpg\r\n");
    EXPECT_FALSE(dragOnto(&widget, &remoteOnly).second);
}

TEST(DropDestinationTest, ValidationChoosesTheOperation)
{
    QWidget widget;
    new DropDestination(
        &widget, {"text/plain"}, [](Pasteboard &, const QPoint &) { return true; },
        [](Pasteboard &, const QPoint &) { return Qt::MoveAction; });
    QMimeData text;
    text.setText("moved");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);

    // A source that only copies cannot be moved from.
    EXPECT_FALSE(dragOnto(&widget, &text, Qt::CopyAction).first);
}

TEST(AppearanceTest, FollowsThePaletteAndTellsOfChanges)
{
    using platform::foundation::NotificationCenter;
    // Only the palette decides here, whatever the desktop running the tests prefers.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QPalette original = QApplication::palette();
    Appearance &appearance = Appearance::shared();
    int notices = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(Appearance::didChangeNotification(), &appearance,
                                                                 [&](const auto &) { ++notices; });
    for (const bool dark : {!appearance.isDark(), appearance.isDark()}) {
        QPalette palette = original;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 32) : QColor(240, 240, 240));
        QApplication::setPalette(palette);
        EXPECT_EQ(Appearance::paletteIsDark(), dark);
        EXPECT_EQ(appearance.isDark(), dark);
    }
    EXPECT_EQ(notices, 2);
    NotificationCenter::defaultCenter().removeObserver(token);
    QApplication::setPalette(original);
}
