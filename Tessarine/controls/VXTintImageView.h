#pragma once

#include "platform/appkit/View.h"

#include <QColor>
#include <QImage>

namespace Tessarine {

// Draws the shape of an image (its alpha, stretched to the bounds) filled with one colour.
class VXTintImageView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor)
public:
    explicit VXTintImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &colour);

    // The image's size; nothing at all without an image.
    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QImage m_image;
    QColor m_tintColor;
};

}  // namespace Tessarine
