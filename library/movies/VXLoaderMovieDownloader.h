#pragma once

#include "library/foundation/VXFileLoader.h"
#include "library/foundation/VXFileLoaderDelegate.h"
#include "library/movies/VXMovieDownloader.h"

#include <QObject>

#include <memory>

// The information panel's movie downloads, served by the program's file loader. Every report
// reaches the panel on a later pass of the event loop, as the panel expects, even where the loader
// answers at once (an address it refuses, a cancel).
class VXLoaderMovieDownloader : public QObject, public VXMovieDownloader, public VXFileLoaderDelegate {
    Q_OBJECT
public:
    ~VXLoaderMovieDownloader() override;

    // Makes panels download through the file loader.
    static void install();

    void start(const QUrl &url, const QString &destination, Listener *listener) override;
    void cancel() override;

    void fileLoaderDidChangeProgress(VXFileLoader *loader, double progress) override;
    void fileLoaderDidFinish(VXFileLoader *loader) override;
    void fileLoaderDidFail(VXFileLoader *loader, const QString &error) override;
    void fileLoaderDidCancel(VXFileLoader *loader) override;

private:
    template <typename Report>
    void report(Report report);

    std::unique_ptr<VXFileLoader> m_loader;
    Listener *m_listener = nullptr;
};
