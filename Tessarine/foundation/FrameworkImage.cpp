/*
 * Loads an image file from the framework bundle, treating a missing resource and a file that
 * yields no image alike: one logged warning, then an empty image.
 */
#include "Tessarine/foundation/FrameworkImage.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace Tessarine {

platform::appkit::Image frameworkImage(const QString &name, const QString &extension)
{
    const std::optional<QString> path = platform::foundation::Bundle::framework().pathForResource(name, extension);
    std::optional<platform::appkit::Image> image = path ? platform::appkit::Image::fromFile(*path) : std::nullopt;
    if (!image) {
        platform::foundation::Log::warning(QStringLiteral("Image ") + name + QStringLiteral(" is missing."));
        return {};
    }
    return *image;
}

}  // namespace Tessarine
