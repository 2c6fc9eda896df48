#include "Tessarine/vector/VXVectorClip.h"

namespace Tessarine {

std::shared_ptr<VXVectorClip> VXVectorClip::fromSVG(const VXXMLNode &svgNode, VXVectorDefinitions &definitions)
{
    auto clip = std::make_shared<VXVectorClip>(svgNode, definitions);
    clip->readChildren(svgNode, definitions);
    return clip;
}

}  // namespace Tessarine
