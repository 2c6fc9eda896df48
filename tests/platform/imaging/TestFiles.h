#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace imagingtest {

// The bytes as a file of that name in the folder; its path.
inline QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &data)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

}  // namespace imagingtest
