/*
 * Builds clips in two steps: a shared node is constructed first, then filled, from XML by
 * readChildren or from an archive by decode.
 */
#include "Tessarine/vector/VXVectorClip.h"

#include "Tessarine/vector/VXVectorDefinitions.h"

namespace Tessarine {

std::shared_ptr<VXVectorClip> VXVectorClip::fromSVG(const VXXMLNode &svgNode, VXVectorDefinitions &definitions)
{
    auto clip = std::make_shared<VXVectorClip>(svgNode, definitions);
    // Children are read once the clip is fully constructed and owned by a shared pointer, so
    // virtual calls reach VXVectorClip.
    clip->readChildren(svgNode, definitions);
    return clip;
}

std::shared_ptr<VXVectorClip> VXVectorClip::fromArchive(const platform::foundation::ArchiveDecoder &decoder)
{
    auto clip = std::make_shared<VXVectorClip>();
    clip->decode(decoder, VXVectorDefinitions::empty());
    return clip;
}

}  // namespace Tessarine
