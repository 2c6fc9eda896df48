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

    QString typeName() const override { return QStringLiteral("Clip"); }
};

}  // namespace Tessarine
