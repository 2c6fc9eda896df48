#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QThread>

namespace benchsession {

// A photo-like picture of the size: a gradient under fine noise, so the JPEG is of a camera's size.
inline void writePhoto(const QString &path, QSize size, QColor tint)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, tint);
    gradient.setColorAt(1, tint.darker(300));
    painter.fillRect(photo.rect(), gradient);
    painter.end();
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); x += 3)
            row[x] ^= noise.generate() & 0x0f0f0f;
    }
    photo.save(path, "JPEG", 90);
}

// Runs the program's event loop for the time, deferred deletions included, as it runs between a
// person's actions.
inline void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

}  // namespace benchsession
