#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// Where the parts of an information panel go: movie, picture, action area and text stacked from
// the top, left-aligned, 4 points apart. The width is at least 480 and follows the movie's and
// the picture's own widths up to the largest allowed; pictures are only ever scaled down.
class VXInformationLayout {
public:
    static constexpr double gap = 4;
    static constexpr double narrowestWidth = 480;

    struct Parts {
        std::optional<QSizeF> movie;  // natural size; a zero width counts as 1280 x 720
        std::optional<QSizeF> image;
        std::optional<double> actionHeight;
        bool hasText = false;
    };

    // textHeight answers the height of the text laid out at a width.
    VXInformationLayout(const Parts &parts, double maxWidth, const std::function<double(double width)> &textHeight);

    QRectF movie() const { return m_movie; }
    QRectF image() const { return m_image; }
    QRectF action() const { return m_action; }
    QRectF text() const { return m_text; }
    QSizeF container() const { return m_container; }

private:
    QRectF m_movie;
    QRectF m_image;
    QRectF m_action;
    QRectF m_text;
    QSizeF m_container;
};
