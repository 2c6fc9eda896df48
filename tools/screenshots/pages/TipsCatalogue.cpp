// The tips catalogue on its first tip, its movie a second in with the first subtitle showing, and
// a tip's panel run as a sheet of its own.
#include "WindowPage.h"

#include "library/help/VXInformationCatalog.h"
#include "library/help/VXInformationPanel.h"
#include "library/movies/VXMovieController.h"
#include "library/movies/VXMovieView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>

namespace {

// Runs the event loop until the panel's movie stands a second in, its first subtitle showing (or
// five seconds have passed).
void waitForPicture(VXInformationPanel *panel)
{
    VXMovieController *movie = panel ? panel->movieController() : nullptr;
    if (!movie)
        return;
    QElapsedTimer clock;
    clock.start();
    const auto arrived = [movie] {
        return movie->movieView() && !movie->movieView()->currentFrame().isNull() && movie->player()
               && movie->player()->position() >= 900;
    };
    movie->setCurrentTime(1.0);
    movie->togglePlayPause();
    while (!arrived() && clock.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    movie->togglePlayPause();
    movie->setCurrentTime(1.0);
    QApplication::processEvents();
}

}  // namespace

QWidget *tipsCatalogue()
{
    auto *catalog = new VXInformationCatalog({QStringLiteral("Templates"), QStringLiteral("Effects"), QStringLiteral("Export")});
    QWidget *page = pageHoldingWindow(catalog, catalog->window());
    page->resize(900, 560);
    page->show();
    QApplication::processEvents();
    catalog->updateLayout();
    waitForPicture(catalog->currentPanel());
    return page;
}

QWidget *tipPanelSheet()
{
    auto *panel = new VXInformationPanel(QStringLiteral("Effects"));
    return pageHoldingWindow(panel, panel->window());
}
