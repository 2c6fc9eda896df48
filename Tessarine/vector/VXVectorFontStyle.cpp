/*
 * Turns the font properties of an SVG style, or their saved form, into a family list, a size and a
 * colour, and derives a ready QFont and QColor from them. Both ways in end at the constructor with
 * three values, the one place where the attributes are computed. The family list is matched
 * against the installed fonts through fontconfig, first by full name and then by PostScript name.
 * Just the three source values are saved, so the font is looked up again on the machine that reads
 * them.
 */
#include "Tessarine/vector/VXVectorFontStyle.h"

#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXLineStyle.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/imaging/QColorBridge.h"

#include <fontconfig/fontconfig.h>

namespace Tessarine {

namespace {

// White space (the Unicode space separators included) and the apostrophe that quotes a name.
QString trimmedFamily(const QString &entry)
{
    const auto isTrimmed = [](QChar c) { return c.isSpace() || c == QLatin1Char('\''); };
    // Two positions move inwards from the ends: " 'Open Sans' " becomes "Open Sans", with the
    // inner space kept. For an entry of nothing but blanks and apostrophes they meet, and the
    // result is empty.
    qsizetype begin = 0;
    qsizetype end = entry.size();
    while (begin < end && isTrimmed(entry[begin]))
        ++begin;
    while (end > begin && isTrimmed(entry[end - 1]))
        --end;
    return entry.mid(begin, end - begin);
}

// The family and style of the first installed font whose name property (full or PostScript
// name) is the first entry and whose family and style are the next entries, when given.
std::optional<std::pair<QString, QString>> installedFace(const QStringList &families, const char *nameProperty)
{
    FcPattern *pattern = FcPatternCreate();
    const auto add = [&](const char *property, const QString &value) {
        // The temporary UTF-8 array lives until the end of this statement, which is enough because
        // fontconfig copies the string into the pattern.
        FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8 *>(value.toUtf8().constData()));
    };
    // The list must not be empty; font() checks that before calling.
    add(nameProperty, families[0]);
    // Further entries narrow the search and are no fallback families: "DejaVu Sans Bold, DejaVu
    // Sans, Bold" asks for one font with that full name, that family and that style. Entries after
    // the third are not used.
    if (families.size() >= 2)
        add(FC_FAMILY, families[1]);
    if (families.size() >= 3)
        add(FC_STYLE, families[2]);
    // The listed patterns carry just the properties named here, so another property must be added
    // to this set before it can be read below.
    FcObjectSet *properties = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    // A null configuration means fontconfig's current one. The list holds fonts that match every
    // property of the pattern, without the nearest-match substitution that FcFontMatch would do.
    FcFontSet *fonts = FcFontList(nullptr, pattern, properties);
    std::optional<std::pair<QString, QString>> face;
    if (fonts && fonts->nfont > 0) {
        FcChar8 *family = nullptr;
        FcChar8 *style = nullptr;
        // Index 0 takes the first value where a font has several, such as localised family names.
        // A font lacking either property yields no face.
        if (FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) == FcResultMatch
            && FcPatternGetString(fonts->fonts[0], FC_STYLE, 0, &style) == FcResultMatch) {
            // The two strings belong to the font set, so they must be copied into QString before
            // the set is destroyed.
            face = std::pair{QString::fromUtf8(reinterpret_cast<const char *>(family)),
                             QString::fromUtf8(reinterpret_cast<const char *>(style))};
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return face;
}

}  // namespace

// Fills the three source values from the style text, then replaces the whole object with one built
// from them, so that the attributes match. Without a style every property counts as absent.
VXVectorFontStyle::VXVectorFontStyle(const std::optional<QString> &style)
{
    const QMap<QString, QString> properties = style ? svgStyleAttributes(*style) : QMap<QString, QString>();
    if (const auto family = svgStyleProperty(properties, QStringLiteral("font-family"))) {
        for (const QString &entry : family->split(QLatin1Char(','), Qt::SkipEmptyParts))
            families.append(trimmedFamily(entry));
    }
    // A size that is present but cannot be read becomes 12; an absent one leaves the member at its
    // initial value.
    if (const auto fontSize = svgStyleProperty(properties, QStringLiteral("font-size")))
        size = pixelNumber(*fontSize).value_or(12);
    const double opacity = plainNumber(svgStyleProperty(properties, QStringLiteral("fill-opacity")), 1);
    const auto fill = svgStyleProperty(properties, QStringLiteral("fill"));
    // A missing fill and one that cannot be read as a colour both end as black.
    color = fill ? VXRGBColor::fromSVGColor(fill, opacity).value_or(VXRGBColor::black()) : VXRGBColor::black();
    *this = VXVectorFontStyle(families, size, color);
}

// The attributes are computed once, from the arguments. Changing families, size or color
// afterwards does not update them; construct a new style instead.
VXVectorFontStyle::VXVectorFontStyle(const QStringList &families, double size, const VXRGBColor &color)
    : families(families), size(size), color(color),
      attributes{font(families, size), platform::imaging::toQColor(color.cgColor())}
{
}

QFont VXVectorFontStyle::font(const QStringList &families, double size)
{
    QFont font;
    // An empty list, or names that match no installed font, leaves the application's default
    // family in place.
    if (!families.isEmpty()) {
        // Each lookup uses the whole list with another name property for its first entry, and the
        // PostScript name is tried just when the full name finds nothing.
        auto face = installedFace(families, FC_FULLNAME);
        if (!face)
            face = installedFace(families, FC_POSTSCRIPT_NAME);
        if (face) {
            font.setFamilies({face->first});
            font.setStyleName(face->second);
        }
    }
    // QFont requires a point size above zero, so 0 or a negative number keeps the default size.
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}

// The derived font and QColor are left out, since decode rebuilds them from these three values.
void VXVectorFontStyle::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    encoder.encodeList(QStringLiteral("families"), QVariantList(families.begin(), families.end()));
    encoder.encodeDouble(QStringLiteral("size"), size);
    encoder.encodeNumbers(QStringLiteral("color"), color.encode());
}

VXVectorFontStyle VXVectorFontStyle::decode(const platform::foundation::ArchiveDecoder &decoder)
{
    QStringList families;
    const QVariantList entries = decoder.decodeList(QStringLiteral("families"));
    for (const QVariant &entry : entries) {
        // The check is on the stored type, because toString would quietly turn a number such as 12
        // into the family name "12".
        if (entry.typeId() != QMetaType::QString)
            throw platform::foundation::ArchiveError(platform::foundation::ArchiveError::Kind::TypeMismatch,
                                                     decoder.pathFor(QStringLiteral("families")),
                                                     QStringLiteral("a family that is not text"));
        families.append(entry.toString());
    }
    const double size = decoder.decodeDouble(QStringLiteral("size"));
    const VXRGBColor color = VXRGBColor::decode(decoder.decodeNumbers(QStringLiteral("color")));
    // The family names survive even where the font is not installed; the derived font then falls
    // back to the default family, and saving again writes the same names.
    return VXVectorFontStyle(families, size, color);
}

}  // namespace Tessarine
