#pragma once

#include "library/filters/VXFilter.h"

#include "platform/foundation/GradientStop.h"

#include <QTransform>

// Multiplies a picture by a linear gradient (inputGradient, GradientStops) laid across it at
// inputAngle degrees (0: first colour left; 90: first colour at the top). The gradient's length
// spans the picture along its direction and its edge colours continue beyond. Alpha is kept.
class VXGradientMultiplyFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXGradientMultiplyFilter");
    static void registerClassOnce();

    static inline const QString gradientKey = QStringLiteral("inputGradient");
    static inline const QString angleKey = QStringLiteral("inputAngle");

    VXGradientMultiplyFilter();

    static platform::foundation::GradientStops defaultGradient();
    // The picture's length along the gradient's direction: w |cos a| + h |sin a|.
    static double gradientLength(const QSizeF &picture, double angle);
    // Places the lookup image's centre on the picture's centre, its length along the direction.
    static QTransform lookupTransform(const QRectF &picture, double angle);

    void setValue(const QString &key, const QVariant &value) override;
    platform::imaging::Image lookupImage() const { return m_lookup; }

    platform::imaging::Image outputImage() const override;

private:
    platform::imaging::Image m_lookup;
};
