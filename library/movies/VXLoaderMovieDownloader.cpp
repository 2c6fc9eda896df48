/*
 * Serves movie downloads through a VXFileLoader and turns its delegate callbacks into calls on a
 * Listener. start keeps the listener and the loader, the loader calls back into this object, and
 * each callback goes through report, which answers the listener from the event loop.
 */
#include "library/movies/VXLoaderMovieDownloader.h"

#include "library/foundation/VXFileLoader.h"

#include <QTimer>

VXLoaderMovieDownloader::~VXLoaderMovieDownloader() = default;

void VXLoaderMovieDownloader::install()
{
    VXMovieDownloader::setFactory([] { return std::make_unique<VXLoaderMovieDownloader>(); });
}

void VXLoaderMovieDownloader::start(const QUrl &url, const QString &destination, Listener *listener)
{
    m_listener = listener;
    m_loader = VXFileLoader::download(url.toString(), destination, {}, this);
}

void VXLoaderMovieDownloader::cancel()
{
    // Before the first start there is no loader, and a cancel then does nothing and reports
    // nothing.
    if (m_loader)
        m_loader->cancel();
}

template <typename Report>
void VXLoaderMovieDownloader::report(Report report)
{
    // Queued on this object: a downloader the panel has let go of reports nothing more.
    QTimer::singleShot(0, this, [this, report] {
        // The listener is looked up when the timer fires, not when the report is queued.
        if (m_listener)
            report(*m_listener);
    });
}

void VXLoaderMovieDownloader::fileLoaderDidChangeProgress(VXFileLoader *, double progress)
{
    report([progress](Listener &listener) { listener.downloadProgressed(progress); });
}

void VXLoaderMovieDownloader::fileLoaderDidFinish(VXFileLoader *)
{
    report([](Listener &listener) { listener.downloadFinished(true); });
}

void VXLoaderMovieDownloader::fileLoaderDidFail(VXFileLoader *, const QString &)
{
    report([](Listener &listener) { listener.downloadFinished(false); });
}

void VXLoaderMovieDownloader::fileLoaderDidCancel(VXFileLoader *)
{
    report([](Listener &listener) { listener.downloadCancelled(); });
}
