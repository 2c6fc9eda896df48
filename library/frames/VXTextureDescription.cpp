/*
 * Holds what a texture's file name told about it and decodes the picture only when asked, so a
 * description keeps no bitmap in memory.
 */
#include "library/frames/VXTextureDescription.h"

#include "platform/imaging/ImageFile.h"

VXTextureDescription::VXTextureDescription(const QString &filePath, unsigned sections,
                                           const QVXExtension::ColorTriple &baseColor, bool shouldScale,
                                           double baseScale, bool repeating)
    : m_filePath(filePath),
      m_sections(sections),
      m_baseColor(baseColor),
      m_shouldScale(shouldScale),
      m_baseScale(baseScale),
      m_repeating(repeating)
{
}

platform::imaging::Image VXTextureDescription::image() const
{
    const QImage bitmap = platform::imaging::ImageFile::decode(m_filePath);
    // An unreadable file becomes a null image here, which callers can test for.
    if (bitmap.isNull())
        return {};
    return platform::imaging::Image::fromBitmap(bitmap);
}
