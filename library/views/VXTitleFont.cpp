/*
 * Builds each font from one fixed family at a possibly fractional point size.
 */
#include "library/views/VXTitleFont.h"

QString VXTitleFont::familyName()
{
    return QStringLiteral("DejaVu Sans");
}

QFont VXTitleFont::font(double points)
{
    QFont font(familyName());
    font.setPointSizeF(points);
    return font;
}
