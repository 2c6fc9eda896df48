#include "Tessarine/controls/VXCursor.h"

#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

#include <cmath>

namespace Tessarine {

QCursor VXCursor::resizeCursor(double angle)
{
    static const QList<QCursor> set = cursors(QStringLiteral("CursorResize"));
    return pick(set, angle, 180);
}

QCursor VXCursor::rotateCursor(double angle)
{
    static const QList<QCursor> set = cursors(QStringLiteral("CursorRotate"));
    return pick(set, angle, 360);
}

QList<QCursor> VXCursor::cursors(const QString &prefix, const QString &folder)
{
    const QDir directory(folder.isEmpty() ? platform::foundation::Bundle::framework().path() : folder);
    QStringList names = directory.entryList(QDir::Files);
    names.sort();
    QList<QCursor> set;
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QImage image = QImageReader(directory.filePath(name)).read();
        if (image.isNull())
            continue;
        set.append(QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2));
    }
    return set;
}

int VXCursor::cursorIndex(double angle, double period, int count)
{
    if (count <= 0 || !std::isfinite(angle))
        return -1;
    const double reduced = angle - std::floor(angle / period) * period;
    // std::round rounds halves away from zero.
    const auto step = static_cast<long long>(std::round(reduced / period * count));
    return int(step % count);
}

QCursor VXCursor::pick(const QList<QCursor> &set, double angle, double period)
{
    const int index = cursorIndex(angle, period, int(set.size()));
    return index < 0 ? QCursor(Qt::ArrowCursor) : set.at(index);
}

}  // namespace Tessarine
