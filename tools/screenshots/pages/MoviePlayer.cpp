// The movie player on a frame of the test clip, with its control bar faded in and a subtitle
// shown.
#include "EventLoopWait.h"

#include "library/movies/VXMovieController.h"
#include "library/movies/VXMovieView.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

QWidget *moviePlayer()
{
    auto *page = new QWidget;
    page->resize(520, 310);
    page->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *controller = new VXMovieController(page);
    QWidget *view = controller->view();
    layout->addWidget(view);
    page->show();
    controller->loadMovieURL(QUrl::fromLocalFile(QStringLiteral(QUORVANTA_HELP_FIXTURES "/movie/Clip.mov")));
    runEventLoopUntil([&] { return !controller->isWaitingForReady(); });
    controller->setSubtitles(VXSubtitleList{std::make_shared<VXSubtitle>(QStringLiteral("Every tip starts with a short movie."), 0.0, 3.0)});
    controller->setShowSubtitle(true);
    controller->setCurrentTime(1.2);
    // A paused movie shows a picture once it has played a little.
    controller->togglePlayPause();
    runEventLoopUntil([&] { return controller->movieView() && !controller->movieView()->currentFrame().isNull(); });
    controller->togglePlayPause();
    // The pointer's comings and goings while the page was shown start fades: wait for the bar
    // to be fully in.
    controller->showControls();
    if (auto *bar = controller->outlet<QWidget>(QStringLiteral("controllerView"))) {
        auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect());
        runEventLoopUntil([&] { return !opacity || opacity->opacity() > 0.999; });
    }
    return page;
}
