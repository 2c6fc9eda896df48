#pragma once

#include "platform/appkit/Image.h"
#include "platform/controls/PopUpButtonCell.h"

#include <QMarginsF>

#include <optional>

namespace Tessarine {

// A pop-up button cell whose interior is inset by its padding (8 points at the left by default)
// and starts with one fixed image in front of the selected item's title, whichever item is
// selected. A template image is filled with the desktop's selected control text colour, or its
// control text colour while pressed.
class VXFixedImagePopUpButtonCell : public platform::controls::PopUpButtonCell {
    Q_OBJECT
    Q_PROPERTY(QString fixedImageName READ fixedImageName WRITE setFixedImageNamed)
    Q_PROPERTY(QMarginsF padding READ padding WRITE setPadding)
    Q_PROPERTY(double gutter READ gutter WRITE setGutter)
public:
    explicit VXFixedImagePopUpButtonCell(QObject *parent = nullptr) : PopUpButtonCell(parent) {}

    std::optional<platform::appkit::Image> fixedImage() const { return m_fixedImage; }
    void setFixedImage(const std::optional<platform::appkit::Image> &image) { m_fixedImage = image; }
    // The image of that name (imageOrEmpty); an empty name removes it.
    QString fixedImageName() const { return m_fixedImageName; }
    void setFixedImageNamed(const QString &name);
    QMarginsF padding() const { return m_padding; }
    void setPadding(const QMarginsF &padding) { m_padding = padding; }
    double gutter() const { return m_gutter; }
    void setGutter(double gutter) { m_gutter = gutter; }

    // Where the fixed image goes in the frame, and the rectangle left for the title.
    QRectF fixedImageRect(const QRectF &frame) const;
    QRectF titleRect(const QRectF &frame) const;
    QColor templateColor() const;

    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame) override;

private:
    std::optional<platform::appkit::Image> m_fixedImage;
    QString m_fixedImageName;
    QMarginsF m_padding{8, 0, 0, 0};
    double m_gutter = 8;
};

}  // namespace Tessarine
