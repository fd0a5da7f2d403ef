#include "core/photo/photo_size.hpp"

#include "core/photo/decode_image.hpp"
#include "core/photo/header_size.hpp"
#include "engine/raw/raw_input.hpp"
#include "io/file_types.hpp"
#include "io/raw/raw_engines.hpp"

namespace vantrel_core::photo {

std::optional<std::pair<std::uint32_t, std::uint32_t>> photo_size(const std::filesystem::path& path,
                                                                  RawEngine raw_engine,
                                                                  std::optional<RawEngine> edit_raw_engine) {
    // What isn't a regular file is never opened (a FIFO would wait for ever).
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) return std::nullopt;
    if (vantrel_io::read_magic(path)) {
        // The plug-in's record carries the crop only with the samples: the decode is the header read.
        const auto decoded = vantrel_io::raw::raw_engines::decode(path, raw_engine, edit_raw_engine);
        if (!decoded) return std::nullopt;
        const auto& frame = decoded->frame;
        if (frame.crop_area.width == 0 || frame.crop_area.height == 0) return std::nullopt;
        return irisel::raw::oriented_size(frame.orientation, frame.crop_area.width, frame.crop_area.height);
    }
    const auto file = read_image_file(path);
    if (!file) return std::nullopt;
    return header_size(file->bytes(), format_from_extension(path));
}

}  // namespace vantrel_core::photo
