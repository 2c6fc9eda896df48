#include "platform/imaging/HeifLibrary.h"

#include "platform/foundation/Log.h"

#include <QLibrary>

#include <memory>
#include <type_traits>

namespace platform::imaging {

using platform::foundation::Log;

const HeifLibrary *HeifLibrary::get()
{
    static const HeifLibrary *loaded = []() -> const HeifLibrary * {
        // Stays loaded when the QLibrary goes: only unload() would unload it.
        QLibrary library(QStringLiteral("heif"), LIBHEIF_NUMERIC_VERSION >> 24);
        auto made = std::make_unique<HeifLibrary>();
        bool complete = library.load();
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            complete = complete && function;
        };
        resolve(made->heif_context_alloc, "heif_context_alloc");
        resolve(made->heif_context_free, "heif_context_free");
        resolve(made->heif_context_read_from_file, "heif_context_read_from_file");
        resolve(made->heif_context_get_primary_image_handle, "heif_context_get_primary_image_handle");
        resolve(made->heif_context_get_encoder_for_format, "heif_context_get_encoder_for_format");
        resolve(made->heif_context_encode_image, "heif_context_encode_image");
        resolve(made->heif_context_write, "heif_context_write");
        resolve(made->heif_image_handle_release, "heif_image_handle_release");
        resolve(made->heif_image_handle_get_width, "heif_image_handle_get_width");
        resolve(made->heif_image_handle_get_height, "heif_image_handle_get_height");
        resolve(made->heif_decode_image, "heif_decode_image");
        resolve(made->heif_image_create, "heif_image_create");
        resolve(made->heif_image_release, "heif_image_release");
        resolve(made->heif_image_add_plane, "heif_image_add_plane");
        resolve(made->heif_image_get_width, "heif_image_get_width");
        resolve(made->heif_image_get_height, "heif_image_get_height");
        resolve(made->heif_image_get_plane, "heif_image_get_plane");
        resolve(made->heif_image_get_plane_readonly, "heif_image_get_plane_readonly");
        resolve(made->heif_have_encoder_for_format, "heif_have_encoder_for_format");
        resolve(made->heif_encoder_release, "heif_encoder_release");
        resolve(made->heif_encoder_set_lossy_quality, "heif_encoder_set_lossy_quality");
        if (complete)
            return made.release();
        Log::warning(QStringLiteral("HEIF pictures cannot be read or written: ") + library.errorString());
        return nullptr;
    }();
    return loaded;
}

}  // namespace platform::imaging
