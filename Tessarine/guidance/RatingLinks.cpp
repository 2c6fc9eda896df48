#include "Tessarine/guidance/RatingLinks.h"

namespace Tessarine {

std::optional<QString> &kVXLinkStringAppStoreRating()
{
    static std::optional<QString> link;
    return link;
}

std::optional<QString> &kVXLinkStringMacUpdateRating()
{
    static std::optional<QString> link;
    return link;
}

}  // namespace Tessarine
