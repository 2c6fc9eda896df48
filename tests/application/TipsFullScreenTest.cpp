// The tip's movie in full screen and back, as the person does it: the program started for the
// first time shows its tips on the Templates tip; the Full Screen button, clicked where it is
// drawn, shows the movie on the whole screen, its subtitle whole on the picture above the control
// bar; the same button or Escape brings the tips back exactly as they were, and the tip chosen
// next is the one shown.
#include "TipsFixture.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXInformationListEntry.h"
#include "library/help/VXInformationPanel.h"
#include "library/movies/VXMovieController.h"
#include "library/movies/VXMovieView.h"
#include "library/movies/VXSubtitleView.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/VisibleClick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace applicationtest;

namespace {

// What the tip's panel shows: each part shown with its frame in its window, each hidden one as
// hidden. A hidden part's frame is not seen, and Qt lays a hidden part out only when it comes to
// it (a text view's hidden scroll bars once its text is laid out), so it is left out. The control
// bar's showing follows the pointer and is left out; its frame is not.
QStringList shownParts(const VXInformationPanel &panel, const QWidget *bar)
{
    QWidget *container = panel.container();
    QWidget *window = container->window();
    QList<QWidget *> shown = container->findChildren<QWidget *>();
    shown << container;
    QStringList parts;
    for (QWidget *part : std::as_const(shown)) {
        const bool followsPointer = part == bar || bar->isAncestorOf(part);
        if (!followsPointer && !part->isVisibleTo(window)) {
            parts << describedWidget(part) + QStringLiteral(" hidden");
            continue;
        }
        const QRect frame(part->mapTo(window, QPoint()), part->size());
        parts << QStringLiteral("%1 at %2,%3 %4 x %5%6")
                     .arg(describedWidget(part))
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(followsPointer ? QString() : QStringLiteral(" shown"));
    }
    parts.sort();
    return parts;
}

std::string asText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

VXInformationListEntry *tipNamed(const VXInformationCatalog &catalog, const QString &name)
{
    for (VXListEntryView *entry : catalog.infoList()->entries())
        if (auto *tip = qobject_cast<VXInformationListEntry *>(entry); tip && tip->infoName() == name)
            return tip;
    return nullptr;
}

class TipsFullScreenTest : public TipsFixture {
protected:
    // Full screen and the pointer over overlapping windows are the window system's: the road is
    // walked under X with a window manager (tips_full_screen_xvfb and its scale-2 twin).
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsEmpty("QUORVANTA_WINDOW_MANAGER"))
            GTEST_SKIP() << "run under X with a window manager by tips_full_screen_xvfb and tips_full_screen_scale2_xvfb";
        TipsFixture::SetUp();
    }
    // The pointer moved over the movie brings its control bar, drawn and taking clicks.
    static bool pointAtMovie(VXMovieController &movie)
    {
        QTest::mouseMove(movie.movieView(), movie.movieView()->rect().center());
        auto *bar = movie.outlet<QWidget>(QStringLiteral("controllerView"));
        return testsupport::spinEventLoopUntil([bar] {
            const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(bar->graphicsEffect());
            return bar->isVisible() && (!fade || fade->opacity() > 0.5);
        });
    }
};

}  // namespace

TEST_F(TipsFullScreenTest, LeavingFullScreenByItsButtonOrEscapeLeavesTheTipsAsTheyWere)
{
    VXInformationCatalog &catalog = launchAsNew();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
        return catalog.isVisible() && catalog.currentPanel() && catalog.currentPanel()->movieController()
               && !catalog.currentPanel()->movieController()->naturalSize().isEmpty();
    })) << "the tips came up without their first tip's movie";
    VXInformationPanel *templates = catalog.currentPanel();
    VXMovieController *movie = templates->movieController();
    QWidget *tips = catalog.window();
    auto *bar = movie->outlet<QWidget>(QStringLiteral("controllerView"));
    auto *fullScreen = movie->outlet<QAbstractButton>(QStringLiteral("fullscreenButton"));
    auto *play = movie->outlet<QAbstractButton>(QStringLiteral("playButton"));
    ASSERT_TRUE(bar && fullScreen && play);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([tips] { return tips->isActiveWindow(); }));
    settleEvents();
    const QStringList before = shownParts(*templates, bar);

    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "left by Escape" : "left by the Full Screen button");
        ASSERT_TRUE(pointAtMovie(*movie));
        ASSERT_TRUE(clickVisible(fullScreen));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([movie] { return movie->isFullScreen(); }));
        QWidget *screen = movie->view()->window();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([screen] {
            return screen->isActiveWindow() && screen->geometry() == screen->screen()->geometry()
                   && screen->size() == screen->findChild<VXMovieView *>()->size();
        })) << "the movie does not fill the screen";

        if (!byEscape) {
            // Played in full screen, the subtitle lies whole on the picture and above the bar.
            ASSERT_TRUE(pointAtMovie(*movie));
            ASSERT_TRUE(clickVisible(play));
            VXSubtitleView *subtitles = movie->subtitleView();
            QRectF box;
            ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
                box = subtitles->flipped(subtitles->boxRect());
                return subtitles->isVisible() && !box.isEmpty();
            })) << "no subtitle shows while the movie plays";
            VXMovieView *view = movie->movieView();
            const QRectF shownBox = box.translated(QPointF(subtitles->mapTo(view, QPoint())));
            const QRectF picture = view->pictureRect(QSizeF(movie->naturalSize()));
            EXPECT_TRUE(picture.contains(shownBox)) << "the subtitle is cut at the picture's edge";
            const QPoint barTopLeft = view->mapFromGlobal(bar->mapToGlobal(QPoint()));
            EXPECT_LE(shownBox.bottom(), barTopLeft.y()) << "the control bar covers the subtitle";
            ASSERT_TRUE(clickVisible(play));
        }

        if (byEscape) {
            QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
            QTest::keyClick(keyboard, Qt::Key_Escape);
        } else {
            ASSERT_TRUE(pointAtMovie(*movie));
            ASSERT_TRUE(clickVisible(fullScreen));
        }
        ASSERT_TRUE(testsupport::spinEventLoopUntil([movie] { return !movie->isFullScreen(); }));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([tips] { return tips->isActiveWindow(); }));
        settleEvents();
        EXPECT_EQ(asText(shownParts(*templates, bar)), asText(before));
    }

    // The tip chosen next is the one shown, and so is the first again.
    for (const QString &name : {QStringLiteral("Effects"), QStringLiteral("Templates")}) {
        SCOPED_TRACE(name.toStdString());
        VXInformationListEntry *tip = tipNamed(catalog, name);
        ASSERT_TRUE(tip);
        ASSERT_TRUE(clickVisible(tip->rowView(), QPoint(60, 20)));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.currentPanel() == tip->infoPanel(); }));
        settleEvents();
        QWidget *shown = tip->infoPanel()->container();
        EXPECT_TRUE(shown->isVisible());
        const auto *text = tip->infoPanel()->part<QWidget>(QStringLiteral("textView"));
        EXPECT_TRUE(isClickable(text, QPoint(text->width() / 2, 4))) << "the chosen tip's text is not what the pane shows";
        for (QWidget *other : catalog.documentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(other == shown || !other->isVisible()) << "another tip shows beside " << name.toStdString();
    }
    EXPECT_EQ(asText(shownParts(*templates, bar)), asText(before));
}
