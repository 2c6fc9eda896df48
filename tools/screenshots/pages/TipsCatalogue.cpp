// The tips catalogue on its first tip, its movie a second in with the first subtitle showing; that
// movie on the whole screen, and the catalogue back from it; and a tip's panel run as a sheet of
// its own.
#include "EventLoopWait.h"
#include "WindowPage.h"

#include "library/help/VXInformationCatalog.h"
#include "library/help/VXInformationPanel.h"
#include "library/movies/VXMovieController.h"
#include "library/movies/VXMovieView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMediaPlayer>

namespace {

// Runs the event loop until the panel's movie stands a second in, its first subtitle showing (or
// five seconds have passed).
void waitForPicture(VXInformationPanel *panel)
{
    VXMovieController *movie = panel ? panel->movieController() : nullptr;
    if (!movie)
        return;
    movie->setCurrentTime(1.0);
    movie->togglePlayPause();
    runEventLoopUntil([movie] {
        return movie->movieView() && !movie->movieView()->currentFrame().isNull() && movie->player()
               && movie->player()->position() >= 900;
    });
    movie->togglePlayPause();
    movie->setCurrentTime(1.0);
    QApplication::processEvents();
}

// The movie's control bar as the pointer over the movie brings it, fully faded in, the picture
// and the subtitle drawn again.
void showControlBar(VXMovieController *movie)
{
    movie->showControls();
    if (auto *bar = movie->outlet<QWidget>(QStringLiteral("controllerView")))
        if (auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect()))
            runEventLoopUntil([opacity] { return opacity->opacity() > 0.999; });
}

// The catalogue's page, shown, on its first tip.
QWidget *shownCatalogue(VXInformationCatalog *catalog)
{
    QWidget *page = pageHoldingWindow(catalog, catalog->window());
    page->resize(900, 560);
    page->show();
    QApplication::processEvents();
    catalog->updateLayout();
    return page;
}

}  // namespace

QWidget *tipsCatalogue()
{
    auto *catalog = new VXInformationCatalog({QStringLiteral("Templates"), QStringLiteral("Effects"), QStringLiteral("Export")});
    QWidget *page = shownCatalogue(catalog);
    waitForPicture(catalog->currentPanel());
    return page;
}

QWidget *tipsMovieFullScreen()
{
    auto *catalog = new VXInformationCatalog({QStringLiteral("Templates"), QStringLiteral("Effects"), QStringLiteral("Export")});
    QWidget *page = shownCatalogue(catalog);
    VXMovieController *movie = catalog->currentPanel() ? catalog->currentPanel()->movieController() : nullptr;
    if (!movie)
        return page;
    movie->toggleFullscreen();
    waitForPicture(catalog->currentPanel());
    showControlBar(movie);
    // The screen's picture: the full-screen window goes as the movie leaves it.
    auto *screen = new QLabel;
    screen->setPixmap(movie->view()->window()->grab());
    screen->resize(screen->pixmap().deviceIndependentSize().toSize());
    movie->cancelFullscreen();
    page->hide();
    page->deleteLater();
    return screen;
}

QWidget *tipsCatalogueBackFromFullScreen()
{
    auto *catalog = new VXInformationCatalog({QStringLiteral("Templates"), QStringLiteral("Effects"), QStringLiteral("Export")});
    QWidget *page = shownCatalogue(catalog);
    if (VXMovieController *movie = catalog->currentPanel() ? catalog->currentPanel()->movieController() : nullptr) {
        movie->toggleFullscreen();
        waitForPicture(catalog->currentPanel());
        movie->cancelFullscreen();
        // The panel draws its parts again on the frames after their return.
        runEventLoopFor(0.5);
        showControlBar(movie);
    }
    return page;
}

QWidget *tipPanelSheet()
{
    auto *panel = new VXInformationPanel(QStringLiteral("Effects"));
    return pageHoldingWindow(panel, panel->window());
}
