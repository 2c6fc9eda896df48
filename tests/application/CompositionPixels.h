#pragma once

#include "application/holders/LMCanvasView.h"
#include "application/windows/LMThemeController.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace applicationtest {

// Pictures of a composition told apart by the plain colours of its holders' photos: the canvas
// as the window shows it against an export, a print or a PDF of the same holders.

// The part of the window the canvas covers, as the person sees it there.
inline QImage canvasAsShown(LMThemeController *theme)
{
    LMCanvasView *canvas = theme->canvasView();
    QWidget *window = canvas->window();
    return window->grab(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size())).toImage();
}

// The picture on a printed page: the rows and columns that are mostly not the paper (white, or
// left transparent where nothing was printed).
inline QImage printedPicture(const QImage &page)
{
    const auto paper = [](QRgb pixel) {
        return qAlpha(pixel) < 128 || std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 245;
    };
    std::vector<int> inkedColumn(size_t(page.width())), inkedRow(size_t(page.height()));
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!paper(page.pixel(x, y))) {
                ++inkedColumn[size_t(x)];
                ++inkedRow[size_t(y)];
            }
    const auto span = [](const std::vector<int> &inked, int across) {
        int first = -1, last = -1;
        for (int at = 0; at < int(inked.size()); ++at)
            if (inked[size_t(at)] * 2 > across) {
                first = first < 0 ? at : first;
                last = at;
            }
        return std::pair{first, last};
    };
    const auto [left, right] = span(inkedColumn, page.height());
    const auto [top, bottom] = span(inkedRow, page.width());
    if (left < 0 || top < 0)
        return {};
    return page.copy(left, top, right - left + 1, bottom - top + 1);
}

// Which of the colours a pixel shows: its index, or -1 for none (the background).
inline int shownColour(QRgb pixel, const std::vector<QColor> &colours)
{
    for (size_t index = 0; index < colours.size(); ++index) {
        const QColor &colour = colours[index];
        if (std::abs(qRed(pixel) - colour.red()) < 60 && std::abs(qGreen(pixel) - colour.green()) < 60
            && std::abs(qBlue(pixel) - colour.blue()) < 60)
            return int(index);
    }
    return -1;
}

// Whether the made picture, scaled to the size of the one seen, shows the same holder colour
// wherever the seen one shows one and nowhere else. Pixels within two of an edge in the seen
// picture are left out: there the two may round differently. At most a tenth of a per cent of
// the others may differ.
inline ::testing::AssertionResult showsTheSameHolders(const QImage &seen, const QImage &made,
                                                      const std::vector<QColor> &colours)
{
    if (seen.isNull() || made.isNull())
        return ::testing::AssertionFailure() << "a picture is missing";
    const QImage scaled = made.scaled(seen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<int> seenColours(size_t(seen.width()) * seen.height());
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            seenColours[size_t(y) * seen.width() + x] = shownColour(seen.pixel(x, y), colours);
    const auto seenAt = [&](int x, int y) { return seenColours[size_t(y) * seen.width() + x]; };
    const auto nearAnEdge = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = std::clamp(x + dx, 0, seen.width() - 1), ny = std::clamp(y + dy, 0, seen.height() - 1);
                if (seenAt(nx, ny) != seenAt(x, y))
                    return true;
            }
        return false;
    };
    qint64 compared = 0, differing = 0, holderPixels = 0;
    QPoint firstDifference(-1, -1);
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            if (seenAt(x, y) >= 0)
                ++holderPixels;
            if (nearAnEdge(x, y))
                continue;
            ++compared;
            if (shownColour(scaled.pixel(x, y), colours) != seenAt(x, y)) {
                if (!differing)
                    firstDifference = QPoint(x, y);
                ++differing;
            }
        }
    if (holderPixels < seen.width() * seen.height() / 10)
        return ::testing::AssertionFailure() << "the holders cover only " << holderPixels << " pixels of the canvas";
    if (differing * 1000 > compared)
        return ::testing::AssertionFailure() << differing << " of " << compared << " pixels differ, the first at ("
                                             << firstDifference.x() << ", " << firstDifference.y() << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace applicationtest
