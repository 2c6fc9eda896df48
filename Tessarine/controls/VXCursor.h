#pragma once

#include <QCursor>
#include <QList>
#include <QString>

namespace Tessarine {

// Cursors that point in a direction: one picture per direction step, read once from the
// framework's resource files named "CursorResize…" and "CursorRotate…" (in file-name order), and
// the picture nearest to an angle (degrees, counter-clockwise from the right) chosen from them.
class VXCursor {
public:
    // Resize directions repeat every 180 degrees, rotate directions every 360.
    static QCursor resizeCursor(double angle);
    static QCursor rotateCursor(double angle);

    // The cursors of the files in the folder whose names begin with the prefix, by ascending
    // name; files that are no image are left out. The framework's resource folder by default.
    static QList<QCursor> cursors(const QString &prefix, const QString &folder = QString());
    // Which of `count` pictures shows the angle, the directions repeating every `period` degrees;
    // -1 when there is no picture or the angle is no finite number.
    static int cursorIndex(double angle, double period, int count);

private:
    static QCursor pick(const QList<QCursor> &set, double angle, double period);
};

}  // namespace Tessarine
