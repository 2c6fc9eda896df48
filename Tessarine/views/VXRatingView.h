#pragma once

#include "platform/appkit/Image.h"
#include "platform/appkit/View.h"

namespace Tessarine {

// A strip of five stars showing a rating of 0 to 5; a click or drag across it sets the rating
// to the fifths left of the pointer. The artwork is the framework's "RatingStarsEmpty",
// "RatingStarsFilled" and "RatingStarsFull" (TIFF, all of one size).
class VXRatingView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(qint64 rating READ rating WRITE setRating NOTIFY ratingChanged USER true)
public:
    explicit VXRatingView(QWidget *parent = nullptr) : View(parent) {}

    // A value set from code is kept as it is; drawing takes below 0 as 0 and from 5 on as full.
    qint64 rating() const { return m_rating; }
    void setRating(qint64 rating);

    QSizeF intrinsicContentSize() const override;

    static const platform::appkit::Image &emptyStars();
    static const platform::appkit::Image &filledStars();
    static const platform::appkit::Image &fullStars();

signals:
    void ratingChanged(qint64 rating);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void rateAt(const platform::appkit::Event &event);

    qint64 m_rating = 0;
};

}  // namespace Tessarine
