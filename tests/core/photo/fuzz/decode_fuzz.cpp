// Any bytes through every image decoder: once as the content says, and once as each file name
// extension would have it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/photo/decode_image.hpp"
#include "fuzz_support/claimed_frame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vantrel_core::photo::ImageFormat;
    const std::span<const std::uint8_t> bytes(data, size);
    // A valid frame this large passes the memory tripwire by itself.
    if (vantrel::fuzz::past_the_tripwire(bytes)) return 0;
    (void)vantrel_core::photo::decode_image_bytes(bytes, std::nullopt);
    // A known signature wins over the extension: skip the repeats.
    if (vantrel_core::photo::format_from_signature(bytes.first(std::min<std::size_t>(size, 16)))) return 0;
    for (auto format : {ImageFormat::Jpeg, ImageFormat::Png, ImageFormat::Tiff, ImageFormat::Webp, ImageFormat::Bmp})
        (void)vantrel_core::photo::decode_image_bytes(bytes, format);
    return 0;
}
