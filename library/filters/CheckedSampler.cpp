#include "library/filters/CheckedSampler.h"

#include "platform/foundation/Log.h"

namespace QVXExtension {

std::optional<platform::imaging::Sampler> samplerWithNonNilImage(const platform::imaging::Image &image,
                                                                 const platform::imaging::SamplerOptions &options)
{
    if (image.isNull()) {
        platform::foundation::Log::warning(QStringLiteral("Trying to create Sampler with nil image"));
        return std::nullopt;
    }
    return platform::imaging::Sampler(image, options);
}

}  // namespace QVXExtension
