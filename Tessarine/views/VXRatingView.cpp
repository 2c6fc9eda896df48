#include "Tessarine/views/VXRatingView.h"

#include "Tessarine/foundation/FrameworkImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessarine {

using platform::appkit::Image;

const Image &VXRatingView::emptyStars()
{
    static const Image image = frameworkImage(QStringLiteral("RatingStarsEmpty"), QStringLiteral("tiff"));
    return image;
}

const Image &VXRatingView::filledStars()
{
    static const Image image = frameworkImage(QStringLiteral("RatingStarsFilled"), QStringLiteral("tiff"));
    return image;
}

const Image &VXRatingView::fullStars()
{
    static const Image image = frameworkImage(QStringLiteral("RatingStarsFull"), QStringLiteral("tiff"));
    return image;
}

void VXRatingView::setRating(qint64 rating)
{
    const bool changed = rating != m_rating;
    m_rating = rating;
    setNeedsDisplay();
    if (changed)
        emit ratingChanged(rating);
}

QSizeF VXRatingView::intrinsicContentSize() const
{
    return fullStars().size();
}

namespace {

// The part of the artwork given in points, drawn stretched into the target.
void drawPart(QPainter &painter, const Image &image, const QRectF &target, const QRectF &source)
{
    if (image.isEmpty() || target.width() <= 0 || source.width() <= 0)
        return;
    const QImage bitmap = image.cgImage(painter.device()->devicePixelRatioF());
    const double scale = bitmap.width() / image.size().width();
    painter.drawImage(target, bitmap,
                      QRectF(source.x() * scale, source.y() * scale, source.width() * scale, source.height() * scale));
}

}  // namespace

void VXRatingView::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF b = bounds();
    if (m_rating >= 5) {
        drawPart(painter, fullStars(), b, QRectF(QPointF(), fullStars().size()));
        return;
    }
    const double fraction = std::max<qint64>(m_rating, 0) / 5.0;
    const QSizeF artwork = emptyStars().size();
    const double filledWidth = b.width() * fraction, filledArtwork = artwork.width() * fraction;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    drawPart(painter, filledStars(), QRectF(b.left(), b.top(), filledWidth, b.height()),
             QRectF(0, 0, filledArtwork, artwork.height()));
    drawPart(painter, emptyStars(), QRectF(b.left() + filledWidth, b.top(), b.width() - filledWidth, b.height()),
             QRectF(filledArtwork, 0, artwork.width() - filledArtwork, artwork.height()));
}

void VXRatingView::rateAt(const platform::appkit::Event &event)
{
    // A strip without width has no fifths to point at.
    if (width() <= 0)
        return;
    const double x = event.locationInView.x();
    setRating(std::clamp<qint64>(qint64(std::ceil(x / width() * 5)), 0, 5));
}

void VXRatingView::mouseDown(const platform::appkit::Event &event) { rateAt(event); }
void VXRatingView::mouseDragged(const platform::appkit::Event &event) { rateAt(event); }
void VXRatingView::mouseUp(const platform::appkit::Event &event) { rateAt(event); }

}  // namespace Tessarine
