#pragma once

#include "Tessarine/vector/VXVectorGroup.h"

namespace Tessarine {

// A group whose children's outlines clip other nodes; read from a "clipPath" element and shared
// through the definitions by its id. It differs from a group only in its kind.
class VXVectorClip : public VXVectorGroup {
public:
    VXVectorClip() = default;
    VXVectorClip(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions) : VXVectorGroup(svgNode, definitions) {}

    static std::shared_ptr<VXVectorClip> fromSVG(const VXXMLNode &svgNode, VXVectorDefinitions &definitions);
    // A clip read from its saved object on its own, as the definitions keep their clips: clip
    // ids inside it are looked up in the empty definitions, so they come back as no clip.
    // Throws ArchiveError.
    static std::shared_ptr<VXVectorClip> fromArchive(const platform::foundation::ArchiveDecoder &decoder);

    QString typeName() const override { return QStringLiteral("Clip"); }
};

}  // namespace Tessarine
