// WebP through libwebp: RGBA when the file has alpha, else RGB.
#include <webp/decode.h>
#include <webp/demux.h>

#include <fmt/format.h>

#include <string_view>

#include "base/log.hpp"
#include "core/photo/codecs.hpp"
#include "records/image/data_bounds.hpp"
#include "core/photo/input_colour.hpp"

namespace vantrel_core::photo::codecs {
namespace {

// The bytes of coded image data the file really holds: the payloads of its VP8 and VP8L chunks,
// each only as far as the file goes. Padding and other chunks count for nothing, and so does the
// ALPH chunk of a lossy image: it codes the alpha plane alone, the colours need their own data.
std::uint64_t image_data_bytes(std::span<const std::uint8_t> file) {
    auto u32 = [&](std::size_t at) {
        return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 | std::uint32_t{file[at + 2]} << 16 |
               std::uint32_t{file[at + 3]} << 24;
    };
    if (file.size() < 12) return 0;
    // The RIFF chunk's own size bounds its chunks.
    const std::size_t end = std::min<std::uint64_t>(file.size(), std::uint64_t{u32(4)} + 8);
    std::uint64_t total = 0;
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::uint64_t size = u32(at + 4);
        const std::uint64_t present = std::min<std::uint64_t>(size, end - at - 8);
        const std::string_view tag(reinterpret_cast<const char*>(file.data() + at), 4);
        if (tag == "VP8 " || tag == "VP8L") total += present;
        if (present < size) break;
        at += 8 + static_cast<std::size_t>(size + (size & 1));
    }
    return total;
}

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

// What a photographer can act on, by libwebp's status; its number goes to the log.
std::string reason_of(VP8StatusCode status) {
    base::log::info("vantrel_core::io::source", "libwebp: status {}", static_cast<int>(status));
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return "the file ends before its image";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "this kind of WebP isn't supported";
        case VP8_STATUS_OUT_OF_MEMORY: return "there isn't enough memory to decode the photo";
        default: return "the file is not a WebP image, or its header is damaged";
    }
}

}  // namespace

Decoded decode_webp(std::span<const std::uint8_t> file, bool* incomplete) {
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(file.data(), file.size(), &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) return damage_failure(reason_of(status));
    if (status != VP8_STATUS_OK) return setup_failure(reason_of(status));
    if (features.has_animation) return setup_failure("animated WebP images are not supported");
    if (auto refused = refuse_size(static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)))
        return *refused;
    const auto width = static_cast<std::uint32_t>(features.width), height = static_cast<std::uint32_t>(features.height);
    const std::uint64_t stored = std::uint64_t{width} * height * (features.has_alpha ? 4 : 3);
    const std::uint64_t ratio = features.format == 2 ? image::data_bounds::webp_lossless : image::data_bounds::webp_lossy;
    if (auto refused = refuse_unfillable("WebP image", width, height, Claim{stored, stored}, image_data_bytes(file), ratio))
        return *refused;
    image::Image out = image::Image::blank(width, height, features.has_alpha ? image::Layout::Rgba8 : image::Layout::Rgb8);
    auto& samples = out.as<std::uint8_t>();
    const int stride = static_cast<int>(width * (features.has_alpha ? 4 : 3));
    // Incrementally, into the image: a file cut short keeps the rows it holds.
    WebPIDecoder* decoder = WebPINewRGB(features.has_alpha ? MODE_RGBA : MODE_RGB, samples.data(), samples.size(), stride);
    if (!decoder) return decode_failure("out of memory");
    const VP8StatusCode decoded = WebPIUpdate(decoder, file.data(), file.size());
    int rows = 0;
    if (decoded != VP8_STATUS_OK && !WebPIDecGetRGB(decoder, &rows, nullptr, nullptr, nullptr)) rows = 0;
    WebPIDelete(decoder);
    if (decoded != VP8_STATUS_OK && std::uint32_t(std::max(rows, 0)) < height) {
        if (rows <= 0) return decode_failure("the WebP data is damaged");
        colour::icc_to_srgb(out, icc_profile(file));
        fill_missing_rows(out, static_cast<std::uint32_t>(rows));
        if (incomplete) *incomplete = true;
        return out;
    }
    colour::icc_to_srgb(out, icc_profile(file));
    return out;
}

}  // namespace vantrel_core::photo::codecs
