#pragma once

#include <QString>

#include <optional>

namespace Tessarine {

// Rating pages the host publishes: the store's (offered after five stars in the feedback form)
// and a download site's, which the framework does not read. None until the host sets them.
std::optional<QString> &kVXLinkStringAppStoreRating();
std::optional<QString> &kVXLinkStringMacUpdateRating();

}  // namespace Tessarine
