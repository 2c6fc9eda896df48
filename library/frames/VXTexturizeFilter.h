#pragma once

#include "library/filters/HueAndColorStrings.h"
#include "library/filters/VXFilter.h"

#include <QColor>

// Fills the shape (alpha) of inputImage with a texture, tinted from the texture's own colour to
// inputColor and repeated textureBaseRepeats times across inputTextureWidth pixels, or with plain
// inputColor when there is no texture. Textures come from the texture catalogue by name, or are
// custom pictures in the private temporary folder. The fill is blended over the input with
// inputCompositeName, or returned as it is when imageIsMask is set (a frame's fill stage).
// The border fill mode lays a border texture's sections along the sides; any other mode lays a
// pattern, in shifted rows unless the texture is a plain repeat.
class VXTexturizeFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXTexturizeFilter");
    static inline const QString textureNameKey = QStringLiteral("inputTextureName");
    static inline const QString textureWidthKey = QStringLiteral("inputTextureWidth");
    static inline const QString textureScaleKey = QStringLiteral("inputTextureScale");
    static inline const QString compositeNameKey = QStringLiteral("inputCompositeName");
    static inline const QString textureKey = QStringLiteral("inputTexture");
    static inline const QString imageIsMaskKey = QStringLiteral("imageIsMask");
    static inline const QString fillModeKey = QStringLiteral("textureFillMode");
    static inline const QString plainColorName = QStringLiteral("Plain Color");
    // The textureFillMode values, the numbers frame descriptions store.
    enum FillMode : int { borderFillMode = 1, patternFillMode = 2 };
    // A custom picture this wide repeats once across inputTextureWidth 2048.
    static constexpr double customPictureReferenceWidth = 2048;

    static void registerClassOnce();

    VXTexturizeFilter();

    // Texture name, texture, colour and the mode flags have side effects (see the class comment);
    // inputTextureScale is a second name for inputTextureWidth.
    void setValue(const QString &key, const QVariant &value) override;
    QVariantMap attributes() const override;
    platform::imaging::Image outputImage() const override;

    // The chosen texture's resource identifier name, the custom picture's name, or "Plain Color".
    QString inputTextureName() const;
    QColor inputColor() const;
    unsigned textureSections() const { return m_sections; }
    double textureBaseRepeats() const { return m_baseRepeats; }
    bool scaleTexture() const { return m_scaleTexture; }
    bool noTextureShift() const { return m_noTextureShift; }
    QVXExtension::ColorTriple textureHSV() const { return m_textureHSV; }
    bool imageIsMask() const { return m_imageIsMask; }
    // The texture picture; null for a plain fill.
    const platform::imaging::Image &inputTexture() const { return m_texture; }
    int textureFillMode() const { return m_fillMode; }

    // The texture tinted to inputColor, or a 100 × 100 patch of it without a texture; built on
    // demand and kept until the texture or the colour changes.
    platform::imaging::Image cachedTexture() const;
    // The shift, saturation ratio and brightness ratio that tint the texture's own colour to
    // inputColor.
    QVector3D tintVector() const;
    QString description() const;

private:
    void chooseTexture(const std::optional<QString> &name);
    void setTexture(const platform::imaging::Image &texture);
    void setColor(const QColor &color);

    platform::imaging::Image m_texture;
    unsigned m_sections = 1;
    QVXExtension::ColorTriple m_textureHSV{0.0, 1.0, 1.0};
    double m_baseRepeats = 1.0;
    bool m_scaleTexture = false;
    bool m_noTextureShift = true;
    bool m_imageIsMask = false;
    int m_fillMode = 0;
    mutable platform::imaging::Image m_cachedTexture;
};
