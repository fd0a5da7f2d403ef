#pragma once
// Decoding an ordinary image file: the format by extension, replaced by the content's signature
// when that is known; the Exif orientation applied; the shooting values read from the Exif block.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "base/error.hpp"
#include "base/file_bytes.hpp"
#include "records/image/image.hpp"
#include "core/photo/image_format.hpp"
#include "io/metadata/exposure.hpp"

namespace vantrel_core::photo {

// What the caller wants the samples as: as the file stores them, or 8-bit RGBA where the decoder
// can produce it as cheaply as its own layout (colour JPEGs), saving a conversion pass later.
// Other images keep their stored layout either way.
enum class SampleLayout { stored, rgba_if_cheap };

struct DecodedImage {
    image::Image image;
    vantrel_io::metadata::ExposureSummary exposure;
    // The image's data ended (or broke off) before the image did: what is missing shows grey.
    bool incomplete = false;
    // Besides: the data broke down within a whole file, not at the end of a file cut short.
    bool damaged = false;
};

// The largest photo file opened: the largest image a decoder accepts (codecs::max_pixels),
// stored as uncompressed 32-bit float RGBA, with room for its metadata. Larger files are
// refused unread.
inline constexpr std::uint64_t largest_photo_file = (std::uint64_t{1} << 29) * 16 + (std::uint64_t{256} << 20);

// The whole file, read into memory (never mapped, so that a file cut short meanwhile is an error,
// not a crash): "Could not open file" with its cause, also for what isn't a regular file, a file
// larger than any photo, or "the file changed while it was read".
base::Result<base::FileBytes> read_image_file(const std::filesystem::path& path);

// "Could not open file" (also for what isn't a regular file, or a file larger than any photo),
// "Could not detect image format", "Unsupported image format" or "Could not decode image", each
// with its cause.
base::Result<DecodedImage> decode_image(const std::filesystem::path& path,
                                        SampleLayout layout = SampleLayout::stored);

// The same for a file already read by read_image_file.
base::Result<DecodedImage> decode_read_image(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                             SampleLayout layout = SampleLayout::stored);

// The same for a whole file held in memory, `by_extension` being the format its name says.
base::Result<DecodedImage> decode_image_bytes(std::span<const std::uint8_t> bytes,
                                              std::optional<ImageFormat> by_extension,
                                              SampleLayout layout = SampleLayout::stored);

}  // namespace vantrel_core::photo
