#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// Fetches a tip's movie into a file for the information panel. The program's file loader serves
// it; until one is installed (setFactory) panels offer no download. Reports arrive on the main
// thread, after start() has returned.
class VXMovieDownloader {
public:
    struct Listener {
        virtual ~Listener() = default;
        virtual void downloadProgressed(double fraction) = 0;
        // success: the loader wrote the whole file from an answer that was no error.
        virtual void downloadFinished(bool success) = 0;
        virtual void downloadCancelled() = 0;
    };
    using Factory = std::function<std::unique_ptr<VXMovieDownloader>()>;

    virtual ~VXMovieDownloader() = default;
    virtual void start(const QUrl &url, const QString &destination, Listener *listener) = 0;
    virtual void cancel() = 0;

    static void setFactory(Factory factory);
    // None while no factory is installed.
    static std::unique_ptr<VXMovieDownloader> make();
    static bool isAvailable();
};
