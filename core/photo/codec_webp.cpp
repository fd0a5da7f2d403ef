// WebP through libwebp: RGBA when the file has alpha, else RGB.
#include <webp/decode.h>
#include <webp/demux.h>

#include <fmt/format.h>

#include "core/photo/codecs.hpp"
#include "core/photo/input_colour.hpp"

namespace vantrel_core::photo::codecs {
namespace {

// Lossless WebP can spend next to no bits on a pixel, so no ratio is strictly the largest; this
// one is far beyond any photo's.
constexpr std::uint64_t largest_webp_ratio = 4096;

// The ICCP chunk of an extended-format file, if any.
std::vector<std::uint8_t> icc_profile(std::span<const std::uint8_t> file) {
    const WebPData data{file.data(), file.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return {};
    std::vector<std::uint8_t> icc;
    WebPChunkIterator chunk{};
    if (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG && WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        icc.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
    return icc;
}

}  // namespace

Decoded decode_webp(std::span<const std::uint8_t> file) {
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(file.data(), file.size(), &features);
    if (status != VP8_STATUS_OK) return setup_failure(fmt::format("not a WebP image (status {})", static_cast<int>(status)));
    if (features.has_animation) return setup_failure("animated WebP images are not supported");
    if (auto refused = refuse_size(static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)))
        return *refused;
    const auto width = static_cast<std::uint32_t>(features.width), height = static_cast<std::uint32_t>(features.height);
    const std::uint64_t stored = std::uint64_t{width} * height * (features.has_alpha ? 4 : 3);
    if (auto refused = refuse_unfillable("WebP image", width, height, stored, file.size(), largest_webp_ratio)) return *refused;
    image::Image out = image::Image::blank(width, height, features.has_alpha ? image::Layout::Rgba8 : image::Layout::Rgb8);
    auto& samples = out.as<std::uint8_t>();
    const int stride = static_cast<int>(width * (features.has_alpha ? 4 : 3));
    const bool ok = features.has_alpha
                        ? WebPDecodeRGBAInto(file.data(), file.size(), samples.data(), samples.size(), stride) != nullptr
                        : WebPDecodeRGBInto(file.data(), file.size(), samples.data(), samples.size(), stride) != nullptr;
    if (!ok) return decode_failure("the WebP data is damaged");
    colour::icc_to_srgb(out, icc_profile(file));
    return out;
}

}  // namespace vantrel_core::photo::codecs
