/*
 * Settles the common width from the movie and the picture first, then asks for the text's height
 * at that width and stacks the parts that are present, so sizing has to be complete before
 * stacking begins.
 */
#include "library/help/VXInformationLayout.h"

#include <algorithm>

VXInformationLayout::VXInformationLayout(const Parts &parts, double maxWidth, const std::function<double(double)> &textHeight)
{
    double width = narrowestWidth;
    QSizeF movieSize;
    if (parts.movie) {
        const QSizeF natural = parts.movie->width() > 0 ? *parts.movie : QSizeF(1280, 720);
        width = std::min(maxWidth, std::max(natural.width(), narrowestWidth));
        // With a largest width of 1200, a 1600 x 900 movie is shown at 1200 x 675, while a 320 x
        // 240 one keeps its size inside a width of 480.
        const double shown = std::min(width, natural.width());
        movieSize = QSizeF(shown, natural.height() * shown / natural.width());
    }
    QSizeF imageSize;
    if (parts.image && parts.image->width() > 0) {
        width = std::min(maxWidth, std::max(parts.image->width(), width));
        const double shown = std::min(width, parts.image->width());
        imageSize = QSizeF(shown, parts.image->height() * shown / parts.image->width());
    }
    QSizeF textSize;
    if (parts.hasText) {
        // Beside a movie or a picture the text takes their width; alone, all there is.
        if (!parts.movie && !imageSize.isValid())
            width = maxWidth;
        textSize = QSizeF(width, textHeight(width));
    }

    double y = 0;
    bool first = true;
    const auto stack = [&y, &first](bool present, QSizeF size) {
        if (!present)
            return QRectF();
        // An absent part has returned already, so it costs no gap: a movie 270 high and an action
        // area 40 high end at 314.
        if (!first)
            y += gap;
        first = false;
        const QRectF frame(QPointF(0, y), size);
        y += size.height();
        return frame;
    };
    m_movie = stack(parts.movie.has_value(), movieSize);
    m_image = stack(imageSize.isValid(), imageSize);
    m_action = stack(parts.actionHeight.has_value(), QSizeF(width, parts.actionHeight.value_or(0)));
    m_text = stack(parts.hasText, textSize);
    m_container = QSizeF(width, y);
}
