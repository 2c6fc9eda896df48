#pragma once

#include "EventLoopSettling.h"
#include "GradientPicture.h"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

namespace benchsession {

using benchevents::settle;

// A photo-like picture of the size: a gradient under fine noise, so the JPEG is of a camera's size.
inline void writePhoto(const QString &path, QSize size, QColor tint)
{
    QImage photo = benchpicture::gradientPicture(size, tint, tint.darker(300));
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); x += 3)
            row[x] ^= noise.generate() & 0x0f0f0f;
    }
    photo.save(path, "JPEG", 90);
}

}  // namespace benchsession
