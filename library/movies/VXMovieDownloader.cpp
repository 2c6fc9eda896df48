/*
 * Keeps one process-wide factory and asks it for a new downloader on each make(), giving null
 * while none is installed.
 */
#include "library/movies/VXMovieDownloader.h"

namespace {

VXMovieDownloader::Factory &installedFactory()
{
    // Built at first use, so setFactory may run early.
    static VXMovieDownloader::Factory factory;
    return factory;
}

}  // namespace

void VXMovieDownloader::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::unique_ptr<VXMovieDownloader> VXMovieDownloader::make()
{
    return installedFactory() ? installedFactory()() : nullptr;
}

bool VXMovieDownloader::isAvailable()
{
    return bool(installedFactory());
}
