#pragma once

#include <QImage>
#include <QRectF>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace applicationtest {

// The lines of ink in a picture: each run of rows that hold ink, with the columns its ink spans,
// as shares of the picture's width and height.
inline std::vector<QRectF> inkLines(const QImage &picture, const std::function<bool(QRgb)> &isInk)
{
    std::vector<QRectF> lines;
    std::optional<QRect> line;
    for (int y = 0; y <= picture.height(); ++y) {
        int first = picture.width(), last = -1;
        for (int x = 0; y < picture.height() && x < picture.width(); ++x)
            if (isInk(picture.pixel(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        if (last >= 0) {
            const QRect row(first, y, last - first + 1, 1);
            line = line ? line->united(row) : row;
        } else if (line) {
            lines.emplace_back(double(line->left()) / picture.width(), double(line->top()) / picture.height(),
                               double(line->width()) / picture.width(), double(line->height()) / picture.height());
            line.reset();
        }
    }
    return lines;
}

}  // namespace applicationtest
