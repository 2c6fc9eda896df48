// A photo holder copied once and pasted again and again by Ctrl+C and Ctrl+V: every copy stays on
// the canvas, and the saved package keeps the one picture once.
#include "DocumentWindowRoad.h"

#include <QDir>

using namespace applicationtest;

namespace {

using RepeatedPasteTest = DocumentWindowRoad;

QStringList userImagesIn(const QString &package)
{
    return QDir(package).entryList({QStringLiteral("QRX-I#*")}, QDir::Files);
}

}  // namespace

TEST_F(RepeatedPasteTest, ElevenPastesOfOnePhotoStayOnTheCanvasAndAreSavedAsOneFile)
{
    // Near the canvas's lower right corner, where copies stepping down and right soon leave it.
    const QString package = packageWithOneHolder(QStringLiteral("Corner.Quorvanta"), QPointF(0.9, 0.1));
    LMDocument *document = openInWindow(package);
    ASSERT_TRUE(document);
    LMThemeController &theme = *document->theme();
    LMPlaceholderView *holder = placedIn(document, 0);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(dropOnto(holder, noisePhoto(QStringLiteral("harbour.jpg"), QSize(120, 80))));
    clickHolder(holder);
    ASSERT_EQ(theme.selectedHolder(), holder);

    typeKey(document, Qt::Key_C, Qt::ControlModifier);
    constexpr int pastes = 11;
    for (int paste = 1; paste <= pastes; ++paste) {
        typeKey(document, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(theme.holders().size(), std::size_t(paste + 1)) << "paste " << paste;
    }
    for (std::size_t index = 0; index < theme.holders().size(); ++index) {
        LMPlaceholderView *copy = placedIn(document, index);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(copy->position())) << "holder " << index << " stands off the canvas";
        // Each beside the others, so the person sees each come.
        for (std::size_t other = 0; other < index; ++other)
            EXPECT_NE(copy->position(), placedIn(document, other)->position()) << index << " on " << other;
    }

    typeKey(document, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([document] { return !document->isDocumentEdited(); }));
    EXPECT_EQ(presenter.errors.size(), 0U);
    EXPECT_EQ(userImagesIn(package).size(), 1) << userImagesIn(package).join(QLatin1Char(' ')).toStdString();

    // Opened again, every copy shows the photo.
    document->close();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() == nullptr && chooserWindow() != nullptr; }));
    LMDocument *reopened = openInWindow(package);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->theme()->holders().size(), std::size_t(pastes + 1));
    for (std::size_t index = 0; index < reopened->theme()->holders().size(); ++index) {
        EXPECT_EQ(placedIn(reopened, index)->imageExtent().size(), QSizeF(120, 80)) << index;
    }
}
