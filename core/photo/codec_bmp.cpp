// BMP through stb_image, which is only ever handed files whose format is BMP.
#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>

#include "core/photo/codecs.hpp"

namespace vantrel_core::photo::codecs {
namespace {

struct Release {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

image::Layout layout_of(int channels) {
    using image::Layout;
    switch (channels) {
        case 1: return Layout::Grey8;
        case 2: return Layout::GreyAlpha8;
        case 3: return Layout::Rgb8;
        default: return Layout::Rgba8;
    }
}

std::string reason(const char* fallback) {
    const char* text = stbi_failure_reason();
    return text ? std::string(text) : std::string(fallback);
}

}  // namespace

Decoded decode_bmp(std::span<const std::uint8_t> file) {
    if (file.size() > static_cast<std::size_t>(INT_MAX)) return setup_failure("the file is too large");
    const int length = static_cast<int>(file.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(file.data(), length, &width, &height, &channels)) return setup_failure(reason("not a BMP image"));
    if (auto refused = refuse_size(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))) return *refused;
    std::unique_ptr<stbi_uc, Release> pixels(stbi_load_from_memory(file.data(), length, &width, &height, &channels, 0));
    if (!pixels) return decode_failure(reason("the BMP data is damaged"));
    if (channels < 1 || channels > 4) return decode_failure("unexpected channel count");
    image::Image out = image::Image::blank(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), layout_of(channels));
    auto& samples = out.as<std::uint8_t>();
    std::memcpy(samples.data(), pixels.get(), samples.size());
    return out;
}

}  // namespace vantrel_core::photo::codecs
