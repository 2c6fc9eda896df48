#include "library/help/VXHashAlgorithm.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr qint64 blockSize = 65536;

// The block's little-endian 64-bit words added up; a short read counts as zeros.
quint64 sumOfWords(QFile &file)
{
    QByteArray block = file.read(blockSize);
    block.resize(blockSize, '\0');
    quint64 sum = 0;
    for (qint64 offset = 0; offset < blockSize; offset += 8)
        sum += qFromLittleEndian<quint64>(block.constData() + offset);
    return sum;
}

}  // namespace

VXHashAlgorithm::Result VXHashAlgorithm::hashForFile(QFile *handle)
{
    if (!handle || !handle->isOpen())
        return {};
    const quint64 firstBlock = sumOfWords(*handle);
    const qint64 size = handle->size();
    if (size < blockSize || !handle->seek(size - blockSize))
        return {};
    const quint64 lastBlock = sumOfWords(*handle);
    return {quint64(size) + firstBlock + lastBlock, quint64(size)};
}

VXHashAlgorithm::Result VXHashAlgorithm::hashForPath(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return hashForFile(&file);
}

VXHashAlgorithm::Result VXHashAlgorithm::hashForURL(const QUrl &url)
{
    return hashForPath(url.toLocalFile());
}

QString VXHashAlgorithm::stringForHash(quint64 hash)
{
    return QString::number(hash, 16);
}

QString VXHashAlgorithm::hashStringForPath(const QString &path)
{
    return stringForHash(hashForPath(path).hash);
}
