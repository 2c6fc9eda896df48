/*
 * Collects the gradients and images of a "defs" element and the style defaults of a document, and
 * turns the whole set into archive objects and back. Two small templates carry the three maps:
 * encodeById writes one nested object per id, and decodeById rebuilds the map from the keys it
 * finds. Clips do not come from the constructor; they enter through setClipPath or through
 * decoding.
 */
#include "Tessarine/vector/VXVectorDefinitions.h"

#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXGradient+SVG.h"
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/Log.h"

#include <functional>

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;

namespace {

// A dictionary by id, each value written by the callback into its own object.
template <typename Value>
void encodeById(ArchiveEncoder &encoder, const QString &key, const QMap<QString, Value> &values,
                const std::function<void(const Value &, ArchiveEncoder &)> &write)
{
    encoder.encodeObject(key, [&](ArchiveEncoder &dictionary) {
        // QMap iterates in ascending key order, so values are written sorted by id, whatever the
        // order in which they were inserted.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            dictionary.encodeObject(it.key(), [&](ArchiveEncoder &value) { write(it.value(), value); });
    });
}

// The inverse of encodeById: the keys of the nested object become the ids. An exception from a
// single value ends the whole read, so no partly filled map is returned.
template <typename Value>
QMap<QString, Value> decodeById(const ArchiveDecoder &decoder, const QString &key,
                                const std::function<Value(const ArchiveDecoder &)> &read)
{
    // The dictionary itself must exist even when it holds nothing, which is why encode makes its
    // call for empty maps too.
    const ArchiveDecoder dictionary = decoder.decodeObject(key);
    QMap<QString, Value> values;
    for (const QString &id : dictionary.keys())
        values.insert(id, read(dictionary.decodeObject(id)));
    return values;
}

}  // namespace

PathFillRule pathFillRule(const std::optional<QString> &svgName)
{
    // The comparison is exact and case-sensitive: "EvenOdd" does not match here, draws the warning
    // below and ends as winding.
    if (!svgName || *svgName == QLatin1String("evenodd"))
        return PathFillRule::evenOdd;
    if (*svgName != QLatin1String("winding"))
        platform::foundation::Log::warning(QStringLiteral("Unknown SVG Fill Rule ") + *svgName);
    return PathFillRule::winding;
}

const VXVectorDefinitions &VXVectorDefinitions::empty()
{
    // Created on the first call and shared by every later one. It is const so that no reader can
    // add ids that would then show up in unrelated documents.
    static const VXVectorDefinitions definitions;
    return definitions;
}

VXVectorDefinitions::VXVectorDefinitions(const VXXMLNode *svgDefinitionNode, const std::optional<QString> &style)
{
    // Both arguments are optional and independent: a null node leaves the maps empty, and an
    // absent style leaves the rules, cap and join at their member defaults.
    if (svgDefinitionNode) {
        for (const auto &child : svgDefinitionNode->children()) {
            const auto id = child->attribute(QStringLiteral("id"));
            // Without an id nothing could refer to the child, so it is passed over before any
            // parsing or image decoding is done.
            if (!id)
                continue;
            // The image reader runs just for children that are no gradient; a child that is
            // neither is ignored. The two kinds have separate maps, so a gradient and an image
            // with the same id do not replace each other.
            if (const auto gradient = VXGradientSVG::gradient(*child))
                m_gradients.insert(*id, *gradient);
            else if (const auto image = VXVectorEmbeddedImage::fromSVG(*child))
                m_images.insert(*id, *image);
        }
    }
    if (style) {
        const QMap<QString, QString> properties = svgStyleAttributes(*style);
        // A style that does not mention the rule passes no name on, which pathFillRule turns into
        // even-odd, the same value as the member default.
        m_fillRule = pathFillRule(svgStyleProperty(properties, QStringLiteral("fill-rule")));
        m_clipRule = pathFillRule(svgStyleProperty(properties, QStringLiteral("clip-rule")));
        // The namespace must be spelled out: inside the class, plain lineCap and lineJoin find the
        // member getters, which hide the free functions that parse names.
        m_lineCap = Tessarine::lineCap(svgStyleProperty(properties, QStringLiteral("stroke-linecap")), LineCap::round);
        m_lineJoin = Tessarine::lineJoin(svgStyleProperty(properties, QStringLiteral("stroke-linejoin")), LineJoin::round);
    }
}

void VXVectorDefinitions::encode(ArchiveEncoder &encoder) const
{
    encodeById<VXGradient>(encoder, QStringLiteral("gradients"), m_gradients,
                           [](const VXGradient &gradient, ArchiveEncoder &value) { gradient.encode(value); });
    encodeById<VXVectorEmbeddedImage>(encoder, QStringLiteral("images"), m_images,
                                      [](const VXVectorEmbeddedImage &image, ArchiveEncoder &value) { image.encode(value); });
    // The numeric values of these enumerators are part of the saved format (winding is 0, even-odd
    // is 1), so renumbering or reordering them would change the meaning of existing archives.
    encoder.encodeInteger(QStringLiteral("fillRule"), int(m_fillRule));
    encoder.encodeInteger(QStringLiteral("clipRule"), int(m_clipRule));
    encoder.encodeInteger(QStringLiteral("lineCap"), int(m_lineCap));
    encoder.encodeInteger(QStringLiteral("lineJoin"), int(m_lineJoin));
    encodeById<std::shared_ptr<VXVectorClip>>(encoder, QStringLiteral("clipPathById"), m_clipPathById,
                                              [](const std::shared_ptr<VXVectorClip> &clip, ArchiveEncoder &value) {
                                                  // The pointer is dereferenced unchecked, so a clip
                                                  // handed to setClipPath must not be null.
                                                  clip->encode(value);
                                              });
}

VXVectorDefinitions VXVectorDefinitions::decode(const ArchiveDecoder &decoder)
{
    VXVectorDefinitions definitions;
    definitions.m_gradients = decodeById<VXGradient>(decoder, QStringLiteral("gradients"), &VXGradient::decode);
    definitions.m_images = decodeById<VXVectorEmbeddedImage>(decoder, QStringLiteral("images"), &VXVectorEmbeddedImage::decode);
    // Raw numbers are kept as stored, as line styles keep theirs.
    definitions.m_fillRule = PathFillRule(decoder.decodeInteger(QStringLiteral("fillRule")));
    // PathFillRule has int as its fixed type, so the cast is defined for any stored int: 7 stays 7
    // and equals neither enumerator. Code that compares rules has to cope with that.
    definitions.m_clipRule = PathFillRule(decoder.decodeInteger(QStringLiteral("clipRule")));
    definitions.m_lineCap = LineCap(decoder.decodeInteger(QStringLiteral("lineCap")));
    definitions.m_lineJoin = LineJoin(decoder.decodeInteger(QStringLiteral("lineJoin")));
    definitions.m_clipPathById = decodeById<std::shared_ptr<VXVectorClip>>(
        decoder, QStringLiteral("clipPathById"),
        [](const ArchiveDecoder &value) { return VXVectorClip::fromArchive(value); });
    return definitions;
}

}  // namespace Tessarine
