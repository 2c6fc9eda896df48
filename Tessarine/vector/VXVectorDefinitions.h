#pragma once

#include "Tessarine/colour/VXGradient.h"
#include "Tessarine/vector/VXLineStyle.h"
#include "Tessarine/vector/VXVectorEmbeddedImage.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

class VXVectorClip;
class VXXMLNode;

// How the inside of a self-crossing outline is decided, stored as these raw numbers.
enum class PathFillRule : int { winding = 0, evenOdd = 1 };

// The rule of an SVG name: even-odd for no name and "evenodd", winding for "winding", and
// winding with a warning for any other name.
PathFillRule pathFillRule(const std::optional<QString> &svgName);

// What the nodes of one vector document share and refer to by id (gradients, embedded images
// and clip nodes), and the document-wide settings: fill and clip rules (stored only) and the
// cap and join of lines that name none. Every lookup is a single step by id (gradients that name
// other gradients are not followed), so no chain of references can loop.
class VXVectorDefinitions {
public:
    // One shared instance with the defaults, for readers that have no document.
    static const VXVectorDefinitions &empty();

    VXVectorDefinitions() = default;
    // Reads the direct children with an "id" of a "defs" element (gradients, then images; a
    // later id replaces an earlier one) and the rules, cap and join of the root's style text.
    VXVectorDefinitions(const VXXMLNode *svgDefinitionNode, const std::optional<QString> &style);

    const QMap<QString, VXGradient> &gradients() const { return m_gradients; }
    void setGradients(const QMap<QString, VXGradient> &gradients) { m_gradients = gradients; }
    const QMap<QString, VXVectorEmbeddedImage> &images() const { return m_images; }
    void setImages(const QMap<QString, VXVectorEmbeddedImage> &images) { m_images = images; }
    PathFillRule fillRule() const { return m_fillRule; }
    void setFillRule(PathFillRule rule) { m_fillRule = rule; }
    PathFillRule clipRule() const { return m_clipRule; }
    void setClipRule(PathFillRule rule) { m_clipRule = rule; }
    LineCap lineCap() const { return m_lineCap; }
    void setLineCap(LineCap cap) { m_lineCap = cap; }
    LineJoin lineJoin() const { return m_lineJoin; }
    void setLineJoin(LineJoin join) { m_lineJoin = join; }
    const QMap<QString, std::shared_ptr<VXVectorClip>> &clipPathById() const { return m_clipPathById; }
    void setClipPath(const QString &id, const std::shared_ptr<VXVectorClip> &clip) { m_clipPathById.insert(id, clip); }

    // The coded form: "gradients", "images" and "clipPathById" (dictionaries by id), "fillRule",
    // "clipRule", "lineCap" and "lineJoin" (raw numbers). Decoding reads the clips on their own,
    // against the empty definitions. Throws ArchiveError for a missing or mistyped key, and the
    // images' CodeError.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXVectorDefinitions decode(const platform::foundation::ArchiveDecoder &decoder);

private:
    QMap<QString, VXGradient> m_gradients;
    QMap<QString, VXVectorEmbeddedImage> m_images;
    PathFillRule m_fillRule = PathFillRule::evenOdd;
    PathFillRule m_clipRule = PathFillRule::evenOdd;
    LineCap m_lineCap = LineCap::round;
    LineJoin m_lineJoin = LineJoin::round;
    QMap<QString, std::shared_ptr<VXVectorClip>> m_clipPathById;
};

}  // namespace Tessarine
