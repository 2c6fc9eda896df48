#include "Tessarine/vector/VXVectorDefinitions.h"

#include "Tessarine/vector/VXVectorClip.h"

namespace Tessarine {

const VXVectorDefinitions &VXVectorDefinitions::empty()
{
    static const VXVectorDefinitions definitions;
    return definitions;
}

}  // namespace Tessarine
