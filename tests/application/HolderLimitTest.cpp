// A document has at most LMThemeController::maximumHolderCount holders: a package of more is not
// opened, saying why, and is left as it was; a document at the limit takes no further holder
// from any of the commands that add one, telling the person so.
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"
#include "support/VisibleClick.h"

#include "application/windows/LMDocument.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"
#include "application/windows/LMListEntry.h"
#include "library/browsers/VXListEntryView.h"
#include "library/browsers/VXRowView.h"
#include "library/browsers/VXListView.h"

#include "platform/appkit/Pasteboard.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>

using namespace applicationtest;

namespace {

QVariantMap packageDescription(int holders)
{
    QVariantList placeholders;
    for (int holder = 0; holder < holders; ++holder)
        placeholders.append(QVariantMap{{QStringLiteral("image.name"), QStringLiteral("photo%1.png").arg(holder)}});
    return {{QStringLiteral("Placeholders"), placeholders}, {QStringLiteral("ThemeProtected"), false}};
}

QByteArray digestOf(const QString &file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(read.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Holders that cost next to nothing, so that a document at the limit opens quickly; the first
// image holder made is the program's own, for the person to select.
class HolderLimitTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        DocumentControllerFixture::SetUp();
        LMPlaceholderFactory::setImageHolderMaker([made = 0](LMHolderOwner *theme) mutable -> std::shared_ptr<LMHolder> {
            if (made++ == 0)
                return std::make_shared<LMPlaceholderView>(theme);
            return std::make_shared<FixtureHolder>();
        });
    }

    FixtureHolders holders;
};

}  // namespace

TEST_F(HolderLimitTest, APackageOfMoreHoldersThanADocumentHasIsNotOpenedAndStaysAsItWas)
{
    const struct {
        int holders;
        bool opens;
    } cases[] = {{LMThemeController::maximumHolderCount, true}, {LMThemeController::maximumHolderCount + 1, false},
                 {20 * LMThemeController::maximumHolderCount, false}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.holders);
        const QString package =
            writePackage(folder.filePath(QStringLiteral("Wall %1.Quorvanta").arg(test.holders)), packageDescription(test.holders));
        const QByteArray before = digestOf(package + QStringLiteral("/Description.plist"));
        platform::appkit::DocumentError error;
        const auto document = controller->openDocumentWithContentsOfLocation(package, false, &error);
        EXPECT_EQ(bool(document), test.opens);
        if (document) {
            EXPECT_EQ(int(dynamic_cast<LMDocument *>(document.get())->theme()->holders().size()), test.holders);
            document->close();
        } else {
            EXPECT_EQ(error.reason, QStringLiteral("It has %1 placeholders, more than the %2 a document may have.")
                                        .arg(test.holders)
                                        .arg(LMThemeController::maximumHolderCount));
        }
        EXPECT_EQ(digestOf(package + QStringLiteral("/Description.plist")), before);
        EXPECT_EQ(packageContents(package), QStringList{QStringLiteral("Description.plist")});
    }
}

TEST_F(HolderLimitTest, ADocumentAtTheLimitTakesNoFurtherHolderFromAnyCommand)
{
    const QString package = writePackage(folder.filePath(QStringLiteral("Full.Quorvanta")),
                                         packageDescription(LMThemeController::maximumHolderCount));
    platform::appkit::DocumentError error;
    auto document = std::dynamic_pointer_cast<LMDocument>(controller->openDocumentWithContentsOfLocation(package, true, &error));
    ASSERT_TRUE(document) << error.reason.toStdString();
    auto *window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    window->resize(1100, 720);
    // In front, as the window system puts an opened document: a window of an earlier test may
    // have kept the activation, and a row selects only in the active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settleEvents();
    LMThemeController *theme = document->theme();
    // A holder copied in another document is on the clipboard, and the first holder's row is
    // selected, as the person clicks it.
    platform::appkit::Pasteboard::general().setPropertyList(imageHolder(QStringLiteral("copied.png")),
                                                            LMThemeController::placeholderPasteboardType);
    auto *shown = dynamic_cast<LMPlaceholderView *>(theme->holders().front().get());
    ASSERT_TRUE(shown);
    auto *row = dynamic_cast<LMListEntry *>(theme->placeholderList()->entryForContext(shown));
    ASSERT_TRUE(row);
    // On the row's header, left of its buttons.
    // A click on the title selects once a double click (renaming) can no longer follow.
    ASSERT_TRUE(clickVisible(row->rowView(), QPoint(60, row->rowView()->height() / 2)));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return theme->selectedHolder() == shown; }));

    const struct {
        const char *menu;
        const char *item;
    } commands[] = {{"menuInsert", "actionAddImage"}, {"menuInsert", "actionAddText"}, {"menuInsert", "actionAddObject"},
                    {"menuInsert", "actionAddWatermark"}, {"menuEdit", "actionPaste"}, {"menuEdit", "actionDuplicate"}};
    for (const auto &command : commands) {
        SCOPED_TRACE(command.item);
        alerts.clear();
        QAction *item = window->menuBar()->findChild<QAction *>(QString::fromLatin1(command.item));
        ASSERT_TRUE(item);
        ASSERT_TRUE(seenInMenu(window, QString::fromLatin1(command.menu), item).enabled);
        chooseFromMenu(window, QString::fromLatin1(command.menu), item);
        settleEvents();
        EXPECT_EQ(int(theme->holders().size()), LMThemeController::maximumHolderCount);
        EXPECT_EQ(alerts, QStringList{QStringLiteral("A document has at most %1 placeholders.").arg(LMThemeController::maximumHolderCount)});
    }
    // With one holder fewer, the command adds one again.
    theme->placeholderShouldDelete(theme->holders().back().get());
    alerts.clear();
    chooseFromMenu(window, QStringLiteral("menuInsert"), window->menuBar()->findChild<QAction *>(QStringLiteral("actionAddImage")));
    settleEvents();
    EXPECT_EQ(int(theme->holders().size()), LMThemeController::maximumHolderCount);
    EXPECT_EQ(alerts, QStringList());
}
