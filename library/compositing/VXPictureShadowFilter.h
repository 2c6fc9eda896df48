#pragma once

#include "library/filters/VXFilter.h"

// Lays a shadow picture ("QVX-S" resource) under an image. The margins in its name
// ("QVX-S#003#Soft#40-30": x, y in shadow pixels) say how far the shadow reaches left of and
// below the image; the shadow is scaled so that its part right of the margin is as wide as the
// image. Without a shadow picture, or with a margin as wide as it, the image is unchanged.
class VXPictureShadowFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXPictureShadowFilter");
    static void registerClassOnce();

    static inline const QString shadowNameKey = QStringLiteral("inputShadowName");

    explicit VXPictureShadowFilter(const platform::foundation::Bundle &bundle = platform::foundation::Bundle::main());

    static QStringList shadowNames(const platform::foundation::Bundle &bundle);
    // Maps shadow pixels so that the margin corner lands on the picture's lower-left corner and
    // the shadow's right edge on the picture's right edge; none when the width left is not positive.
    static std::optional<QTransform> shadowTransform(const QRectF &picture, double shadowWidth, const QSizeF &margin);

    QVariantMap attributes() const override;
    void setValue(const QString &key, const QVariant &value) override;

    platform::imaging::Image shadowImage() const { return m_shadow; }
    QSizeF shadowMargin() const { return m_margin; }

    platform::imaging::Image outputImage() const override;

private:
    void loadShadow(const QString &name);

    const platform::foundation::Bundle &m_bundle;
    platform::imaging::Image m_shadow;
    QSizeF m_margin;
};
