#pragma once

#include "platform/appkit/View.h"

#include <QImage>

// A bar of three images along the bottom edge: the ends at their own sizes, the middle stretched
// between them.
class VX3PartImageView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VX3PartImageView(QWidget *parent = nullptr);

    const QImage &leftImg() const { return m_left; }
    void setLeftImg(const QImage &image);
    const QImage &midImg() const { return m_mid; }
    void setMidImg(const QImage &image);
    const QImage &rightImg() const { return m_right; }
    void setRightImg(const QImage &image);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    void replace(QImage &slot, const QImage &image);

    QImage m_left;
    QImage m_mid;
    QImage m_right;
};
