#pragma once

#include "application/holders/LMImageholderModel.h"

// The canvas's state apart from any view: the image holder's (its background picture), and the
// vertical field of view the placed holders are seen through. It reads and writes the canvas's
// proportion and the depth factor of that view in the description with the rest.
class LMCanvasModel : public LMImageholderModel {
public:
    static inline const QString keyCanvasAspectRatio = QStringLiteral("aspectRatio");
    static inline const QString keyDepthFactor = QStringLiteral("depthFactor");

    // The narrowest and widest vertical views the camera takes, in degrees: a lens of some
    // 2500 mm and one of some 12.5 mm (full-frame equivalents). Nearer 0 the eye would stand
    // endlessly far, nearer 180 on the canvas itself, and the projection would not be finite.
    static constexpr double narrowestFov = 1;
    static constexpr double widestFov = 120;
    // The angle within those bounds; what is no number gives the narrowest.
    static double boundedFov(double degrees);

    // Vertical, in degrees.
    double fov() const { return m_fov; }
    void setFov(double degrees) { m_fov = boundedFov(degrees); }
    // The eye's distance from the canvas in half canvas heights.
    double depthFactor() const;
    // The document's description, which the canvas's settings show and edit; the theme writes it
    // beside the canvas's own keys.
    QString descriptionText() const { return m_descriptionText; }
    void setDescriptionText(const QString &text) { m_descriptionText = text; }

    // A stored depth factor is read in single precision, as it always was: the angle it gives
    // must not move between a save and the next opening.
    std::optional<QString> read(const QVariantMap &description, LMHolderOwner *owner) override;
    QVariantMap describe(QVariantMap *resources, bool suppressImages) const override;
    // The canvas's effects keep its picture inside the canvas.
    QVariantMap effectGlobals(QSizeF size, double scale) const override;

private:
    double m_fov = 60;
    QString m_descriptionText;
};
