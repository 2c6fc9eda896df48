#pragma once

#include "application/holders/LMImageholderModel.h"

#include <QPointF>
#include <QRectF>

#include <array>

// A placed holder's state apart from any view: the image holder's, and where the holder stands
// on the canvas, at which depth, how it is turned about each axis and whether resizing keeps its
// proportions. It writes its placement into the holder's description with the rest.
class LMPlaceholderModel : public LMImageholderModel {
public:
    static inline const QString keyLocationX = QStringLiteral("location.x");
    static inline const QString keyLocationY = QStringLiteral("location.y");
    static inline const QString keyLocationZ = QStringLiteral("location.z");
    static inline const QString keySizeWidth = QStringLiteral("size.width");
    static inline const QString keySizeHeight = QStringLiteral("size.height");
    static inline const QString keyRotationX = QStringLiteral("rotation.x");
    static inline const QString keyRotationY = QStringLiteral("rotation.y");
    static inline const QString keyRotationZ = QStringLiteral("rotation.z");
    static inline const QString keyProportional = QStringLiteral("proportional");
    static inline const QString keyAspectRatio = QStringLiteral("aspectRatio");
    // The smallest side a holder keeps, in canvas fractions.
    static constexpr double minimalSize = 0.02;
    // The largest side a holder takes, in canvas fractions: four canvases cover the canvas
    // however the holder is turned or sent back, and its picture stays within what memory holds.
    static constexpr double maximalSize = 4.0;
    // Each side held between `least` and the largest; a side that is no number takes `least`.
    static QSizeF boundedSize(QSizeF size, double least = minimalSize);
    // The centre held where the largest holder still reaches the canvas; a coordinate that is no
    // number stays at the canvas's middle.
    static QPointF boundedPosition(QPointF position);

    // The centre in canvas fractions, y up.
    QPointF position() const { return m_position; }
    void setPosition(QPointF position) { m_position = boundedPosition(position); }
    double positionZ() const { return m_positionZ; }
    void setPositionZ(double z) { m_positionZ = z; }
    // Degrees about the x, y and z axes.
    const std::array<double, 3> &rotation() const { return m_rotation; }
    std::array<double, 3> &rotation() { return m_rotation; }
    bool proportional() const { return m_proportional; }
    void setProportional(bool proportional) { m_proportional = proportional; }

    QVariantMap describe(QVariantMap *resources, bool suppressImages) const override;
    // A proportional holder's height follows its width, its aspect ratio and the canvas's shape.
    QSizeF sizeOnCanvas(QSizeF canvas) const override;
    // Where the holder's picture stands for the final render of a canvas of `canvas` pixels: its
    // size, location, depth, turns and anchor, the picture lying at `extent` relative to the
    // holder (in holder widths and heights; none for the holder itself).
    QVariantMap placementOnCanvas(QSizeF canvas, QRectF extent) const;

private:
    QPointF m_position{0.5, 0.5};
    double m_positionZ = 0;
    std::array<double, 3> m_rotation{0, 0, 0};
    bool m_proportional = false;
};
