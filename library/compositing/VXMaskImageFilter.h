#pragma once

#include "library/filters/VXFilter.h"

// Cuts a picture to the shape of a mask picture, fitted and centred on it (inputScale: stretched
// in each axis instead), or cut out with inputInvert. A mask with alpha cuts by its alpha, one
// without by its brightness. Without a picture it paints the mask's shape in inputColor.
// The mask comes by name: a "QVX-M" resource of the bundle, else a file the program put into its
// private temporary folder; names that would leave that folder load nothing.
class VXMaskImageFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXMaskImageFilter");
    static void registerClassOnce();

    static inline const QString maskNameKey = QStringLiteral("inputMaskName");
    static inline const QString maskImageKey = QStringLiteral("inputMaskImage");
    static inline const QString scaleKey = QStringLiteral("inputScale");
    static inline const QString invertKey = QStringLiteral("inputInvert");

    explicit VXMaskImageFilter(const platform::foundation::Bundle &bundle = platform::foundation::Bundle::main());

    // The bundle's mask resource names, in look-up order.
    static QStringList maskNames(const platform::foundation::Bundle &bundle);
    // The transform that fits (or, stretching, fills) the mask rectangle onto the picture's,
    // centred; the identity when the two differ by less than one unit.
    static QTransform placement(const QRectF &picture, const QRectF &mask, bool stretch);
    // The file a mask name stands for: a bundle resource, else a regular file inside the private
    // temporary folder; none for anything else.
    static std::optional<QString> maskPath(const platform::foundation::Bundle &bundle, const QString &name);

    QVariantMap attributes() const override;
    void setValue(const QString &key, const QVariant &value) override;
    bool hasAlpha() const { return m_hasAlpha; }

    platform::imaging::Image outputImage() const override;

private:
    void loadMask(const QString &name);

    const platform::foundation::Bundle &m_bundle;
    bool m_hasAlpha = false;
};
