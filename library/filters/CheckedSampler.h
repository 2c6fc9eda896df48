#pragma once

#include "platform/imaging/Sampler.h"

#include <optional>

namespace QVXExtension {

// A kernel sampler for the image; a missing image is logged and gives no sampler.
std::optional<platform::imaging::Sampler> samplerWithNonNilImage(const platform::imaging::Image &image,
                                                                 const platform::imaging::SamplerOptions &options = {});

}  // namespace QVXExtension
