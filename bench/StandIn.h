#pragma once

#include "platform/imaging/Image.h"

#include <QImage>
#include <QImageReader>
#include <QString>

// One pixel in the format the file's picture decodes to, read from its header: a recipe of
// stand-ins takes the road, processor or device, that the recipe of the decoded pictures will,
// so a workload can tell before decoding whether its export needs the device.
inline platform::imaging::Image standIn(const char *path)
{
    QImage pixel(1, 1, QImageReader(QString::fromLocal8Bit(path)).imageFormat());
    if (pixel.isNull())
        return {};
    pixel.fill(Qt::transparent);
    return platform::imaging::Image::fromBitmap(pixel);
}
