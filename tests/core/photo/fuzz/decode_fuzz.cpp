// Any bytes through every image decoder: once as the content says, and once as each file name
// extension would have it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "core/photo/decode_image.hpp"
#include "fuzz_support/claimed_frame.hpp"

namespace {

// A photo that opened whole tells the guard its size: its tripwire is then its own.
void count(const base::Result<vantrel_core::photo::DecodedImage>& decoded) {
    if (!decoded || decoded->incomplete) return;
    const auto& samples = decoded->image.samples;
    vantrel::fuzz::decoded_whole(std::visit([](const auto& v) { return v.size() * sizeof v[0]; }, samples));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vantrel_core::photo::ImageFormat;
    const std::span<const std::uint8_t> bytes(data, size);
    vantrel::fuzz::claim_frame(bytes);
    count(vantrel_core::photo::decode_image_bytes(bytes, std::nullopt));
    // A known signature wins over the extension: skip the repeats.
    if (vantrel_core::photo::format_from_signature(bytes.first(std::min<std::size_t>(size, 16)))) return 0;
    for (auto format : {ImageFormat::Jpeg, ImageFormat::Png, ImageFormat::Tiff, ImageFormat::Webp, ImageFormat::Bmp})
        count(vantrel_core::photo::decode_image_bytes(bytes, format));
    return 0;
}
