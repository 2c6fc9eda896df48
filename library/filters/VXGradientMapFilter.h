#pragma once

#include "library/filters/VXFilter.h"

#include "platform/foundation/GradientStop.h"

// Maps a picture's tones onto the colours of a gradient (inputGradient, GradientStops) and tints
// the result by inputColor: its hue and saturation colour it, its lightness brightens (light) or
// darkens (dark) it, mid-grey leaves the mapped colours as they are. Alpha is kept. The gradient
// is drawn into a small lookup image once per change; renders only sample it.
class VXGradientMapFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXGradientMapFilter");
    static void registerClassOnce();

    static inline const QString gradientKey = QStringLiteral("inputGradient");

    VXGradientMapFilter();

    static platform::foundation::GradientStops defaultGradient();
    static platform::foundation::Color defaultColour();
    // (h, s, k, 1 - k) for the colour: k = 2 - 4 (0.165 + 0.67 (1 - lightness)).
    static QVector4D adjustmentFor(const platform::foundation::Color &colour);

    void setDefaults() override;
    void setValue(const QString &key, const QVariant &value) override;
    platform::imaging::Image lookupImage() const { return m_lookup; }

    platform::imaging::Image outputImage() const override;

private:
    platform::imaging::Image m_lookup;
};
