#pragma once

#include "library/filters/HueAndColorStrings.h"
#include "platform/imaging/Image.h"

#include <QString>

// One texture picture and the properties its file name carries: how many sections it has, its
// own colour (hue, saturation, brightness, each 0 to 1), how often it repeats across the reference
// width, whether a frame's border scales it and whether its pattern is a plain repeat. Values are
// fixed at creation; the picture is read anew on every request.
class VXTextureDescription {
public:
    VXTextureDescription(const QString &filePath, unsigned sections, const QVXExtension::ColorTriple &baseColor,
                         bool shouldScale, double baseScale, bool repeating);

    unsigned sections() const { return m_sections; }
    QVXExtension::ColorTriple baseColor() const { return m_baseColor; }
    bool shouldScale() const { return m_shouldScale; }
    double baseScale() const { return m_baseScale; }
    bool repeating() const { return m_repeating; }

    // The picture read from the file; a null image when it cannot be read.
    platform::imaging::Image image() const;

private:
    QString m_filePath;
    unsigned m_sections;
    QVXExtension::ColorTriple m_baseColor;
    bool m_shouldScale;
    double m_baseScale;
    bool m_repeating;
};
