#pragma once

#include "platform/appkit/View.h"

#include <QImage>

namespace Tessarine {

// An image view through which the user drags the whole window. The image is fitted into the
// bounds keeping its proportions, centred, and never enlarged.
class VXWindowDraggingImageView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QImage image READ image WRITE setImage)
public:
    explicit VXWindowDraggingImageView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    bool mouseDownCanMoveWindow() const { return true; }

    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;

private:
    QImage m_image;
};

}  // namespace Tessarine
