// A document renamed or moved in a file manager while it is open is saved where it went, so that
// no second copy appears under its old name.
#include "DocumentWindowRoad.h"

#include <QDir>
#include <QFileInfo>

using namespace applicationtest;

namespace {

using MovedDocumentTest = DocumentWindowRoad;

// The first holder's saved x; -1 when the description lists no holders, which also keeps front()
// off an empty list.
double savedCentreX(const QString &package)
{
    const QVariantList holders = readPackageDescription(package).value(QStringLiteral("Placeholders")).toList();
    return holders.isEmpty() ? -1 : holders.front().toMap().value(QStringLiteral("location.x")).toDouble();
}

}  // namespace

// Both cases start from a fresh package of the same name in one folder, so each must close its
// document and remove the moved package before the next begins.
TEST_F(MovedDocumentTest, CtrlSAfterTheFolderWasRenamedOrMovedSavesItWhereItWent)
{
    struct Case {
        const char *what;
        QString movedTo;
    };
    const Case cases[] = {
        {"renamed", QStringLiteral("Holiday.Quorvanta")},
        {"moved into another folder", QStringLiteral("Albums/Trip.Quorvanta")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        const QString package = packageWithOneHolder(QStringLiteral("Trip.Quorvanta"));
        const QString moved = folder.filePath(test.movedTo);
        LMDocument *document = openInWindow(package);
        ASSERT_TRUE(document);
        LMPlaceholderView *holder = placedIn(document, 0);
        ASSERT_TRUE(holder);

        // Renaming does not create missing folders, so Albums has to exist first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(moved).absolutePath()));
        ASSERT_TRUE(QDir().rename(package, moved));
        // An edit of the person's: the holder selected and nudged by the arrow key.
        clickHolder(holder);
        // The nudge marks the document as edited, without which the wait after Ctrl+S would prove
        // nothing, and gives an x that the package did not hold when it was moved.
        const double before = holder->position().x();
        typeKey(document, Qt::Key_Right);
        ASSERT_GT(holder->position().x(), before);
        typeKey(document, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([document] { return !document->isDocumentEdited(); }));

        EXPECT_EQ(presenter.errors.size(), 0U);
        EXPECT_FALSE(QFileInfo::exists(package)) << "a second copy under the old name";
        EXPECT_NEAR(savedCentreX(moved), holder->position().x(), 1e-9);
        EXPECT_EQ(QFileInfo(document->fileLocation()).absoluteFilePath(), QFileInfo(moved).absoluteFilePath());
        // Only the renamed case can catch a stale title here, since the other keeps the name Trip.
        EXPECT_TRUE(document->window()->windowTitle().startsWith(QFileInfo(moved).completeBaseName()))
            << document->window()->windowTitle().toStdString();

        document->close();
        // The next round looks for the only open document, so this one must be gone first.
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() == nullptr && chooserWindow() != nullptr; }));
        QDir(moved).removeRecursively();
    }
}
