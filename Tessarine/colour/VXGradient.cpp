#include "Tessarine/colour/VXGradient.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/imaging/QColorBridge.h"

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;

namespace Tessarine {

namespace {

// QTransform's comparison may be fuzzy; gradients compare their numbers exactly.
bool exactlyEqual(const QTransform &left, const QTransform &right)
{
    return left.m11() == right.m11() && left.m12() == right.m12() && left.m21() == right.m21()
        && left.m22() == right.m22() && left.dx() == right.dx() && left.dy() == right.dy();
}

}  // namespace

VXGradient::VXGradient(const QList<VXRGBColor> &colors, const VXGradientType &type,
                       const std::optional<QList<double>> &locations, const std::optional<QTransform> &transform)
    : colors(colors), locations(locations), type(type), transform(transform), m_id(QUuid::createUuid())
{
}

std::optional<QGradientStops> VXGradient::cgGradient() const
{
    if (colors.isEmpty() || (locations && locations->size() != colors.size()))
        return std::nullopt;
    QGradientStops stops;
    const qsizetype count = colors.size();
    for (qsizetype i = 0; i < count; ++i) {
        const double position = locations ? locations->at(i) : (count == 1 ? 0.0 : double(i) / double(count - 1));
        stops.append({position, platform::imaging::toQColor(colors[i].cgColor())});
    }
    return stops;
}

void VXGradient::encode(ArchiveEncoder &encoder) const
{
    const QString colorsKey = QStringLiteral("colors");
    // Each colour goes through the encoder's number lists, which refuse what cannot be stored.
    ArchiveEncoder colorLists(encoder.userInfo());
    QVariantList codedColors;
    for (const VXRGBColor &color : colors) {
        colorLists.encodeNumbers(colorsKey, color.encode());
        codedColors.append(colorLists.values().value(colorsKey));
    }
    encoder.encodeList(colorsKey, codedColors);
    if (locations)
        encoder.encodeNumbers(QStringLiteral("locations"), *locations);
    encoder.encodeObject(QStringLiteral("type"), [this](ArchiveEncoder &typeEncoder) { type.encode(typeEncoder); });
    if (transform)
        GeometryCoding::encodeTransform(encoder, QStringLiteral("transform"), *transform);
}

VXGradient VXGradient::decode(const ArchiveDecoder &decoder)
{
    const QString colorsKey = QStringLiteral("colors");
    const QVariantList codedColors = decoder.decodeList(colorsKey);
    QList<VXRGBColor> colors;
    for (qsizetype i = 0; i < codedColors.size(); ++i) {
        // Each element is read by the decoder's own number-list reader, under its indexed path.
        const QString elementKey = QStringLiteral("%1[%2]").arg(colorsKey).arg(i);
        const ArchiveDecoder element(QVariantMap{{elementKey, codedColors[i]}}, decoder.userInfo(), decoder.path());
        colors.append(VXRGBColor::decode(element.decodeNumbers(elementKey)));
    }
    const VXGradientType type = VXGradientType::decode(decoder.decodeObject(QStringLiteral("type")));
    std::optional<QTransform> transform;
    if (decoder.contains(QStringLiteral("transform")))
        transform = GeometryCoding::decodeTransform(decoder, QStringLiteral("transform"));
    return VXGradient(colors, type, decoder.decodeNumbersIfPresent(QStringLiteral("locations")), transform);
}

bool operator==(const VXGradient &left, const VXGradient &right)
{
    if (!(left.type == right.type))
        return false;
    if (left.transform.has_value() != right.transform.has_value())
        return false;
    if (left.transform && !exactlyEqual(*left.transform, *right.transform))
        return false;
    if (left.colors != right.colors)
        return false;
    const QList<double> leftLocations = left.locations.value_or(QList<double>());
    const QList<double> rightLocations = right.locations.value_or(QList<double>());
    return leftLocations == rightLocations;
}

}  // namespace Tessarine
