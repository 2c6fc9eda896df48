#pragma once

#include "library/foundation/VXAlert.h"
#include "tests/support/SocketFile.h"
#include "tests/support/TestData.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>

#include <functional>
#include <sys/stat.h>
#include <vector>

namespace applicationtest {

// Files a person may hand to a holder that hold no readable picture, each with the words its
// alert gives as the reason. An item that is no file at all is made by `place` instead.
struct DamagedImage {
    const char *fileName;
    const char *reason;
    std::function<QByteArray()> contents;
    std::function<bool(const QString &path)> place = {};
};

inline QByteArray pngWithWrongChecksum()
{
    QImage green(16, 12, QImage::Format_ARGB32);
    green.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    // The checksum after the first image data chunk: 4 bytes of length, the type, the data.
    const qsizetype type = png.indexOf("IDAT");
    const quint32 length = (quint8(png[type - 4]) << 24) | (quint8(png[type - 3]) << 16) | (quint8(png[type - 2]) << 8)
                           | quint8(png[type - 1]);
    png[type + 4 + length] = char(png[type + 4 + length] ^ 0x5a);
    return png;
}

inline QByteArray halfOfACameraPhoto()
{
    QFile photo(testsupport::testDataPath(QStringLiteral("camera-focal-and-model.jpg")));
    photo.open(QIODevice::ReadOnly);
    const QByteArray whole = photo.readAll();
    return whole.left(whole.size() / 2);
}

inline const std::vector<DamagedImage> &damagedImages()
{
    static const std::vector<DamagedImage> images = {
        {"notes named.jpg", "It is not a picture in a format Quorvanta can read.", [] { return QByteArray("Shopping: milk, bread\n"); }},
        {"cut in half.jpg", "The picture in it is damaged or cut short.", halfOfACameraPhoto},
        {"wrong checksum.png", "The picture in it is damaged or cut short.", pngWithWrongChecksum},
        {"empty.jpg", "The file is empty.", [] { return QByteArray(); }},
        {"pipe.jpg", "It is no file but a named pipe, a device or a socket.", {},
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"zero.jpg", "It is no file but a named pipe, a device or a socket.", {},
         [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"socket.png", "It is no file but a named pipe, a device or a socket.", {}, testsupport::bindSocketFile},
    };
    return images;
}

inline QString writeDamagedImage(const QString &folder, const DamagedImage &damaged)
{
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(damaged.fileName);
    if (damaged.place) {
        damaged.place(path);
        return path;
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(damaged.contents());
    return path;
}

// Keeps the alerts shown while it lives, instead of showing them.
class AlertRecorder {
public:
    AlertRecorder()
    {
        VXSetAlertPresenter([this](const VXAlertRequest &request) {
            alerts.push_back(request);
            if (request.completion)
                request.completion(0);
        });
    }
    ~AlertRecorder() { VXSetAlertPresenter({}); }
    AlertRecorder(const AlertRecorder &) = delete;
    AlertRecorder &operator=(const AlertRecorder &) = delete;

    std::vector<VXAlertRequest> alerts;
};

}  // namespace applicationtest
