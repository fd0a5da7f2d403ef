// libjpeg reports errors by longjmp: every C++ object the jump crosses exists before setjmp.
#include "app/library/thumbnails/jpeg_scaled.hpp"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "core/io/codecs.hpp"

namespace vantrel::library::thumbnails {
namespace {

// Error state for one decode. The libjpeg manager must stay the first member, because on_error
// turns the pointer to it back into a pointer to the whole struct.
struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    // libjpeg requires error_exit not to return, so control goes back to the setjmp in
    // decode_jpeg_at_least, which then returns 1.
    std::longjmp(errors->jump, 1);
}

// Replaces libjpeg's default output, which would print warnings to stderr.
void on_message(j_common_ptr) {}

}  // namespace

unsigned dct_scale_for(std::uint32_t long_side, std::uint32_t bound) {
    // Starts at full size and steps down while the next smaller scale still reaches the bound.
    // With 1200 and 384, 3/8 gives 450 and 2/8 gives only 300, so M is 3. A photo already below
    // the bound stays at 8/8.
    unsigned m = 8;
    // libjpeg rounds scaled sizes up.
    while (m > 1 && (std::uint64_t{long_side} * (m - 1) + 7) / 8 >= bound) --m;
    return m;
}

base::Result<ScaledJpeg> decode_jpeg_at_least(std::span<const std::uint8_t> bytes, std::uint32_t bound) {
    jpeg_decompress_struct info{};
    Errors errors{};
    ScaledJpeg out;
    // Changed between setjmp and a possible longjmp, so without volatile its value after the jump
    // would be indeterminate.
    volatile bool created = false;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_error;
    errors.manager.output_message = on_message;
    if (setjmp(errors.jump)) {
        if (created) jpeg_destroy_decompress(&info);
        return base::fail("Could not decode image", base::Error(errors.message));
    }
    jpeg_create_decompress(&info);
    created = true;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const auto space = info.jpeg_color_space;
    const bool refused = vantrel_core::io::codecs::refuse_size(info.image_width, info.image_height).has_value();
    if (refused || (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_YCbCr)) {
        jpeg_destroy_decompress(&info);
        return base::fail("Unsupported image format", base::Error("not a plain photo JPEG"));
    }
    out.full_width = info.image_width;
    out.full_height = info.image_height;
    info.scale_num = dct_scale_for(std::max(info.image_width, info.image_height), bound);
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The output size is known only once jpeg_start_decompress has applied the scale.
    out.image = vantrel_core::image::Image::blank(info.output_width, info.output_height, vantrel_core::image::Layout::Rgba8);
    auto& samples = out.image.as<std::uint8_t>();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = samples.data() + std::size_t{info.output_scanline} * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

}  // namespace vantrel::library::thumbnails
