// The web search window: result pages of a local search and the message shown when a page
// cannot be reached. The pages come from a server in this program, never from the internet.
#include "WindowPage.h"

#include "library/websearch/VXWebSearchController.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEngineView>

namespace {

const QByteArray resultsPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
body { font-family: sans-serif; margin: 20px; color: #222; background: #fff; }
h1 { font-size: 18px; } .result { margin-bottom: 14px; } a { color: #1a55c4; font-size: 15px; }
.address { color: #2a7a2a; font-size: 12px; } p { margin: 2px 0; font-size: 13px; }
</style></head><body><h1>Results for “Night Harbour”</h1>
<div class="result"><a href="/Night.Harbour.en.zip">Night Harbour (2019) English subtitles</a>
<div class="address">subtitles.example/night-harbour/en</div><p>SubRip, 1 disc, 23.976 fps. Zip archive, 18 KB.</p></div>
<div class="result"><a href="/Night.Harbour.de.zip">Night Harbour (2019) Deutsche Untertitel</a>
<div class="address">subtitles.example/night-harbour/de</div><p>SubRip, synchronised for the director's cut.</p></div>
<div class="result"><a href="/Night.Harbour.fr.rar">Night Harbour – sous-titres français</a>
<div class="address">subtitles.example/night-harbour/fr</div><p>RAR archive with two SubRip files.</p></div>
</body></html>)";

// Answers every request with the results page.
class ResultsServer : public QTcpServer {
public:
    ResultsServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(resultsPage.size()) + "\r\nConnection: close\r\n\r\n" + resultsPage);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

// Runs the event loop until the controller stops loading (or ten seconds have passed).
void waitForLoading(VXWebSearchController *controller)
{
    QEventLoop loop;
    QObject::connect(controller, &VXWebSearchController::loadingChanged, &loop, [&](bool loading) {
        if (!loading)
            QTimer::singleShot(300, &loop, &QEventLoop::quit);  // let the page paint
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

QWidget *searchWindow(const QString &address, const QString &term)
{
    auto *controller = new VXWebSearchController;
    controller->setEngines({{QStringLiteral("Subtitles"), address}});
    controller->setEngineOrder({QStringLiteral("-Local"), QStringLiteral("Subtitles")});
    controller->setSearchTerm(term);
    QWidget *page = pageHoldingWindow(controller, controller->window());
    page->resize(720, 480);
    page->show();
    controller->outlet<QComboBox>(QStringLiteral("engineButton"))->setCurrentIndex(1);
    controller->startSearch();
    waitForLoading(controller);
    return page;
}

}  // namespace

QWidget *webSearchWindow()
{
    static ResultsServer server;
    return searchWindow(QStringLiteral("http://127.0.0.1:%1/search?q=%s").arg(server.serverPort()), QStringLiteral("Night Harbour"));
}

QWidget *webSearchNoNetwork()
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return searchWindow(QStringLiteral("http://127.0.0.1:%1/search?q=%s").arg(port), QStringLiteral("Night Harbour"));
}
