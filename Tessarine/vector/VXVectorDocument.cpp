/*
 * Loads a vector tree from a resource, a file, an XML root or an archive, then draws, searches and
 * saves it. The name and URL loaders narrow down to fromSVG, which gathers the definitions first,
 * builds the root with a copy of them, reads the children against that copy and flattens last.
 * Decoding keeps the same order, definitions before children, because nodes look up what they
 * share by id. The flattened state set while loading later decides how the root is drawn.
 */
#include "Tessarine/vector/VXVectorDocument.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "Tessarine/foundation/RectOperations.h"
#include "Tessarine/vector/VXXMLDocument.h"
#include "Tessarine/vector/VectorPainting.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/Bundle.h"

#include <QPainter>

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;

std::shared_ptr<VXVectorDocument> VXVectorDocument::svg(const QString &name)
{
    return svg(name, platform::foundation::Bundle::main());
}

std::shared_ptr<VXVectorDocument> VXVectorDocument::svg(const QString &name, const platform::foundation::Bundle &bundle)
{
    // The "zsvg" resource wins when both exist; the plain "svg" one is looked up just when the
    // first is missing.
    auto path = bundle.pathForResource(name, QStringLiteral("zsvg"));
    if (!path)
        path = bundle.pathForResource(name, QStringLiteral("svg"));
    if (!path)
        return nullptr;
    return svg(QUrl::fromLocalFile(*path), true);
}

std::shared_ptr<VXVectorDocument> VXVectorDocument::svg(const QUrl &url, bool flatten)
{
    const auto document = VXXMLDocument::fromURL(url);
    if (!document)
        return nullptr;
    return fromSVG(*document->rootNode(), std::nullopt, flatten);
}

std::shared_ptr<VXVectorDocument> VXVectorDocument::fromSVG(const VXXMLNode &svgNode, const std::optional<QTransform> &,
                                                            bool flatten)
{
    // Plain new is used because this constructor is private and std::make_shared could not reach
    // it.
    std::shared_ptr<VXVectorDocument> document(new VXVectorDocument(svgNode, definitionsOf(svgNode)));
    // Children are read against the document's own copy of the definitions, so whatever reading
    // adds there stays with the document. Flattening has to wait until they are in place.
    document->readChildren(svgNode, document->m_definitions);
    if (flatten)
        document->flattenAsRoot();
    return document;
}

// The base class receives the argument rather than m_definitions, since a base is constructed
// before the members of the derived class.
VXVectorDocument::VXVectorDocument(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
    : VXVectorGroup(svgNode, definitions),
      m_definitions(definitions),
      m_viewBox(rectFromName(svgNode.attribute(QStringLiteral("viewBox"))))
{
}

VXVectorDefinitions VXVectorDocument::definitionsOf(const VXXMLNode &svgNode)
{
    // Only the first "defs" element is read, and the root's style only along with it.
    const auto definitionNodes = svgNode.children(QStringLiteral("defs"));
    // With no node and no style the definitions keep their defaults: empty maps, even-odd rules,
    // round caps and joins.
    if (definitionNodes.isEmpty())
        return VXVectorDefinitions(nullptr, std::nullopt);
    return VXVectorDefinitions(definitionNodes.first().get(), svgNode.attribute(QStringLiteral("style")));
}

std::shared_ptr<VXVectorDocument> VXVectorDocument::fromArchive(const ArchiveDecoder &decoder)
{
    auto document = std::make_shared<VXVectorDocument>();
    document->decode(decoder, VXVectorDefinitions::empty());
    return document;
}

void VXVectorDocument::flattenAsRoot()
{
    // The result is not needed, because the work happens in the tree itself; isFlattened then
    // tells whether it ran to the end.
    flattened(std::nullopt);
    if (isFlattened())
        return;
    // Flattening stopped early (none or one child left) and left the root as it was, but the
    // children already carry the root's transform: the root must not apply it a second time.
    setTransform(std::nullopt);
    // Set by hand so that draw treats this root like one that was flattened completely.
    setFlattened(true);
}

void VXVectorDocument::draw(QPainter &painter, const QRectF &target)
{
    // The range is half-open, so {0, child count} covers every child, and {0, 0} for an empty
    // document covers none.
    draw(painter, target, m_viewBox.value_or(bounds()), {0, int(childNodes().size())});
}

void VXVectorDocument::draw(QPainter &painter, const QRectF &target, const QRectF &source, std::pair<int, int> range)
{
    painter.save();
    // When the mapping reports failure nothing is drawn. The restore below runs in both cases and
    // keeps the painter's save stack balanced.
    if (VectorPainting::mapSourceOntoTarget(painter, target, source))
        drawRange(painter, !isFlattened(), range);
    painter.restore();
}

std::shared_ptr<VXVectorGroup> VXVectorDocument::mainGroup()
{
    // shared_from_this requires that a shared pointer already owns the document, so this must not
    // be called on a document on the stack.
    const auto self = std::static_pointer_cast<VXVectorGroup>(shared_from_this());
    for (const auto &child : childNodes()) {
        const auto group = std::dynamic_pointer_cast<VXVectorGroup>(child);
        if (!group)
            continue;
        // The search ends at the first child group that yields a candidate, even if the candidate
        // then loses. The comparison is strict: with 3 children in the document, a candidate with
        // 5 is returned, but one with 3 gives the document.
        if (const auto candidate = group->mainGroup())
            return candidate->childNodes().size() > childNodes().size() ? candidate : self;
    }
    return self;
}

void VXVectorDocument::encode(ArchiveEncoder &encoder) const
{
    VXVectorGroup::encode(encoder);
    encoder.encodeObject(QStringLiteral("definitions"), [&](ArchiveEncoder &nested) { m_definitions.encode(nested); });
    if (m_viewBox)
        GeometryCoding::encodeRect(encoder, QStringLiteral("viewBox"), *m_viewBox);
}

QVariant VXVectorDocument::encodedValue(const QVariantMap &userInfo) const
{
    // A missing key gives an invalid QVariant, which toBool turns into false, so the full form is
    // the default.
    if (userInfo.value(simpleCodingKey()).toBool()) {
        const auto changes = changedFillColors();
        if (!changes)
            return QVariant();
        QVariantList entries;
        for (const VXVectorChange &change : *changes) {
            // Each change gets its own encoder, and thus its own object in the list; the user
            // information is handed on to it.
            ArchiveEncoder entry(userInfo);
            change.encode(entry);
            entries.append(entry.values());
        }
        return entries;
    }
    ArchiveEncoder encoder(userInfo);
    encode(encoder);
    return encoder.values();
}

void VXVectorDocument::decode(const ArchiveDecoder &decoder, const VXVectorDefinitions &)
{
    // This must come before the group's decode below, which resolves the children's ids against
    // m_definitions.
    m_definitions = VXVectorDefinitions::decode(decoder.decodeObject(QStringLiteral("definitions")));
    // Cleared first so that decoding into a document that already has a view box does not keep the
    // old one when the key is absent.
    m_viewBox = std::nullopt;
    if (decoder.contains(QStringLiteral("viewBox")))
        m_viewBox = GeometryCoding::decodeRect(decoder, QStringLiteral("viewBox"));
    VXVectorGroup::decode(decoder, m_definitions);
}

}  // namespace Tessarine
