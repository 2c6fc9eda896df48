#pragma once

#include <libheif/heif.h>

namespace platform::imaging {

// libheif, loaded the first time a HEIF picture is read or written instead of with the program:
// it brings the HEVC, AV1 and other codecs' libraries, whose loading and start-up every launch
// and every export process would pay otherwise. Its functions under their own names.
class HeifLibrary {
public:
    // The library, loaded on first use; null, with a warning, when it cannot be loaded.
    static const HeifLibrary *get();

    decltype(&::heif_context_alloc) heif_context_alloc = nullptr;
    decltype(&::heif_context_free) heif_context_free = nullptr;
    decltype(&::heif_context_read_from_file) heif_context_read_from_file = nullptr;
    decltype(&::heif_context_get_primary_image_handle) heif_context_get_primary_image_handle = nullptr;
    decltype(&::heif_context_get_encoder_for_format) heif_context_get_encoder_for_format = nullptr;
    decltype(&::heif_context_encode_image) heif_context_encode_image = nullptr;
    decltype(&::heif_context_write) heif_context_write = nullptr;
    decltype(&::heif_image_handle_release) heif_image_handle_release = nullptr;
    decltype(&::heif_image_handle_get_width) heif_image_handle_get_width = nullptr;
    decltype(&::heif_image_handle_get_height) heif_image_handle_get_height = nullptr;
    decltype(&::heif_decode_image) heif_decode_image = nullptr;
    decltype(&::heif_image_create) heif_image_create = nullptr;
    decltype(&::heif_image_release) heif_image_release = nullptr;
    decltype(&::heif_image_add_plane) heif_image_add_plane = nullptr;
    decltype(&::heif_image_get_width) heif_image_get_width = nullptr;
    decltype(&::heif_image_get_height) heif_image_get_height = nullptr;
    decltype(&::heif_image_get_plane) heif_image_get_plane = nullptr;
    decltype(&::heif_image_get_plane_readonly) heif_image_get_plane_readonly = nullptr;
    decltype(&::heif_have_encoder_for_format) heif_have_encoder_for_format = nullptr;
    decltype(&::heif_encoder_release) heif_encoder_release = nullptr;
    decltype(&::heif_encoder_set_lossy_quality) heif_encoder_set_lossy_quality = nullptr;
};

}  // namespace platform::imaging
