/*
 * Decodes one JPEG XL stream through the function table that jxl_library() hands out, either into
 * rows of 16-bit samples or only to learn whether it would decode. Both entry points run the same
 * event loop and then compare the number of samples the frame holds with the rows asked for, so
 * they refuse a stream with the same errors. Decoding goes through a temporary byte vector that
 * holds the frame tightly packed; the check passes no vector and drops the pixels as they arrive.
 * Nothing is kept between calls except the loaded library.
 */
#include "brisco/decompressors/jpegxl.hpp"

#include "brisco/decompressors/jxl_library.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace brisco::decompressors {
namespace {

// Decodes the stream's first frame: its colour samples in stream order, bits wide (8 or 16),
// into `frame`, or with none into nothing (the library then holds no output of the frame's size).
// The samples the frame holds.
BriscoResult<std::uint64_t> decode_frame(std::span<const std::uint8_t> bytes, std::uint32_t bits,
                                         std::uint64_t most_samples, std::vector<std::uint8_t>* frame) {
    // Depths 9 to 15 pass here too and are then handled like 16: the output type below is 8-bit
    // for exactly 8, otherwise 16-bit.
    if (bits < 8 || bits > 16) return fail("not implemented");
    const auto& library = jxl_library();
    if (!library) return fail(fmt::format("Failed to read JPEG-XL image: {}", library.error()));
    const JxlLibrary& jxl = *library;
    // Checked first: the library reports a bad signature on standard error as well.
    const JxlSignature sig = jxl.signature_check(bytes.data(), bytes.size());
    // A stream too short to judge gives neither of these two values, so empty input ends here as
    // well.
    if (sig != JXL_SIG_CODESTREAM && sig != JXL_SIG_CONTAINER)
        return fail("Failed to read JPEG-XL image: not a JPEG XL stream");
    // The deleter is the library's own destroy function, so each return below releases the
    // decoder.
    const std::unique_ptr<JxlDecoder, decltype(jxl.destroy)> dec(jxl.create(nullptr), jxl.destroy);
    if (!dec) return fail("Failed to read JPEG-XL image: out of memory");
    // The basic information event comes before any pixels, which lets the size be judged first;
    // the full image event ends the loop.
    if (jxl.subscribe_events(dec.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS)
        return fail("Failed to read JPEG-XL image: decoder set-up failed");
    if (jxl.set_input(dec.get(), bytes.data(), bytes.size()) != JXL_DEC_SUCCESS)
        return fail("Failed to read JPEG-XL image: decoder set-up failed");
    // Tells the decoder that no more bytes will follow, so it can tell a finished stream from one
    // that is cut short.
    jxl.close_input(dec.get());

    bool have_info = false;
    bool have_image = false;
    JxlBasicInfo info{};
    JxlPixelFormat format{};
    std::uint64_t samples = 0;
    while (!have_image) {
        const JxlDecoderStatus s = jxl.process_input(dec.get());
        // Errors before the header has been accepted are worded as reading errors, later ones as
        // rendering errors.
        const char* stage = have_info ? "Failed to render JPEG-XL image: {}" : "Failed to read JPEG-XL image: {}";
        switch (s) {
        case JXL_DEC_ERROR: return fail(fmt::format(fmt::runtime(stage), "invalid or unsupported stream"));
        case JXL_DEC_NEED_MORE_INPUT: return fail(fmt::format(fmt::runtime(stage), "the stream is truncated"));
        // Success means the stream is finished. Arriving here before a full image event, it means
        // that no frame was produced.
        case JXL_DEC_SUCCESS: return fail(fmt::format(fmt::runtime(stage), "the stream holds no frame"));
        case JXL_DEC_BASIC_INFO: {
            if (jxl.get_basic_info(dec.get(), &info) != JXL_DEC_SUCCESS)
                return fail("Failed to read JPEG-XL image: no basic information");
            // This is the depth the stream declares for itself; the depth of the output follows
            // `bits`.
            if (info.bits_per_sample != 8 && info.bits_per_sample != 16)
                return fail(fmt::format("not implemented: JPEG-XL bit-depth {} not supported yet", info.bits_per_sample));
            // Widened before multiplying, since 65536 x 65536 would already wrap to 0 in 32 bits.
            // A frame of 4000 x 3000 x 3 gives 36000000 samples, well under the limit of 2^29.
            samples = std::uint64_t(info.xsize) * info.ysize * info.num_color_channels;
            if (info.num_color_channels == 0 || samples > JXL_MAX_SAMPLES)
                return fail(fmt::format("Failed to read JPEG-XL image: {} x {} x {} samples not supported", info.xsize,
                                        info.ysize, info.num_color_channels));
            // The library renders the whole frame: one larger than its strip or tile is refused
            // before it allocates anything for it.
            if (samples > most_samples)
                return fail(fmt::format("Failed to read JPEG-XL image: a frame of {} x {} x {} samples doesn't fit "
                                        "the {} samples of its strip or tile",
                                        info.xsize, info.ysize, info.num_color_channels, most_samples));
            // Only colour channels are requested, so alpha stays out of the sample count. Native
            // byte order lets 16-bit rows be copied with memcpy, and alignment 0 leaves no padding
            // between rows, which the row offsets in decode_jpegxl rely on.
            format = JxlPixelFormat{info.num_color_channels, bits == 8 ? JXL_TYPE_UINT8 : JXL_TYPE_UINT16,
                                    JXL_NATIVE_ENDIAN, 0};
            have_info = true;
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            if (!frame) {
                // It captures nothing, so it converts to the plain function pointer that the C
                // interface takes.
                const auto nothing = [](void*, std::size_t, std::size_t, std::size_t, const void*) {};
                if (jxl.set_image_out_callback(dec.get(), &format, nothing, nullptr) != JXL_DEC_SUCCESS)
                    return fail("Failed to render JPEG-XL image: output refused");
                break;
            }
            std::size_t size = 0;
            if (jxl.image_out_buffer_size(dec.get(), &format, &size) != JXL_DEC_SUCCESS)
                return fail("Failed to render JPEG-XL image: no output size");
            try {
                // The size is in bytes, two per sample for 16-bit output. The decoder keeps the
                // pointer it gets next, so the vector must not be resized until the loop ends.
                frame->assign(size, 0);
            } catch (const std::bad_alloc&) {
                return fail("Failed to render JPEG-XL image: out of memory");
            }
            if (jxl.set_image_out_buffer(dec.get(), &format, frame->data(), frame->size()) != JXL_DEC_SUCCESS)
                return fail("Failed to render JPEG-XL image: output buffer refused");
            break;
        }
        // Stops at the first frame; later frames of an animation aren't decoded.
        case JXL_DEC_FULL_IMAGE: have_image = true; break;
        default: break;
        }
    }
    return samples;
}

// Whether a frame of `values` samples holds `rows` rows of `row_len` samples.
BriscoResult<void> holds(std::uint64_t values, std::uint64_t rows, std::uint64_t row_len) {
    // Dividing avoids an overflow in rows x row_len. With 100 values and rows of 30, 100 / 30 = 3,
    // so 3 rows pass and 4 fail. Rows of length 0 need nothing.
    if (row_len != 0 && rows > values / row_len)
        return fail(fmt::format("JPEG-XL stream holds {} samples, fewer than {} rows of {}", values, rows, row_len));
    return {};
}

}  // namespace

BriscoResult<void> decode_jpegxl(std::span<const std::uint8_t> bytes, const TileWindow<std::uint16_t>& out,
                                 std::uint32_t bits, std::uint64_t most_samples) {
    std::vector<std::uint8_t> frame;
    auto decoded = decode_frame(bytes, bits, most_samples, &frame);
    if (!decoded) return std::unexpected(decoded.error());
    // Stream order, cut into rows of the output.
    const std::uint64_t u = out.row_len;
    // Must come before the loop, which reads the frame without further bounds checks. Only the
    // total counts, not the shape: a frame of 128 x 64 x 3 samples fills 64 rows of 384 or 128
    // rows of 192. Surplus samples are ignored.
    if (auto enough = holds(*decoded, out.rows, u); !enough) return enough;
    for (std::uint64_t r = 0; r < out.rows; ++r) {
        auto row = out.row(r);
        if (bits == 8) {
            const std::uint8_t* src = frame.data() + r * u;
            // Widens each byte to 16 bits without scaling: 255 stays 255.
            std::copy(src, src + u, row.begin());
        } else {
            // Offsets and lengths are in bytes here, hence the factor 2.
            std::memcpy(row.data(), frame.data() + r * u * 2, u * 2);
        }
    }
    return {};
}

BriscoResult<void> check_jpegxl(std::span<const std::uint8_t> bytes, std::uint32_t bits, std::uint64_t rows,
                                std::uint64_t row_len, std::uint64_t most_samples) {
    // With no vector to fill, the frame is still decoded in full, so damage in the pixel data is
    // found too.
    auto decoded = decode_frame(bytes, bits, most_samples, nullptr);
    if (!decoded) return std::unexpected(decoded.error());
    return holds(*decoded, rows, row_len);
}

}  // namespace brisco::decompressors
