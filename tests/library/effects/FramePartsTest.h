#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

// Writes small part pictures into a frames package made for a test.
namespace frameparts {

// A picture of the size at the package's relative path, filled with one colour; the path.
inline QString writePart(const QDir &package, const QString &relativePath, int size = 8,
                         const QColor &colour = Qt::white)
{
    const QString path = package.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    picture.save(path);
    return path;
}

}  // namespace frameparts
