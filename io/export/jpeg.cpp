/*
 * Compresses an image to JPEG in memory through libjpeg. encode_jpeg prepares the row buffer, the
 * error handler and the output, and compress then sets the format and feeds the rows. libjpeg
 * reports a fatal error through error_exit, which keeps the message and jumps back into
 * encode_jpeg, where it becomes a failed result. Rows are read from top to bottom, which lets a
 * gate hold the encoder back until they have arrived.
 */
#include "io/export/jpeg.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace vantrel_io::export_ {
namespace {

// pub must stay first: libjpeg knows only a pointer to it, and error_exit casts that pointer back
// to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void error_exit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg expects error_exit not to return, so control leaves by the jump.
    std::longjmp(err->jump, 1);
}

void quiet(j_common_ptr, int) {}

using vantrel_core::image::Layout;

// 8-bit rows go to the encoder as they are (RGBA as RGBX: the same colour conversion, alpha
// skipped); 16-bit ones are narrowed row by row first.
bool direct_rows(const Image& image) { return image.layout == Layout::Rgba8 || image.layout == Layout::Rgb8; }

// Everything that lives across the jump is set up before setjmp; no destructors run between.
bool compress(jpeg_compress_struct& cinfo, const Image& image, int quality, std::span<const std::uint8_t> icc,
              std::uint8_t* row, const RowGate* gate) {
    const bool direct = direct_rows(image);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = direct && image.layout == Layout::Rgba8 ? 4 : 3;
    cinfo.in_color_space = direct && image.layout == Layout::Rgba8 ? JCS_EXT_RGBX : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        // Overrides the chroma subsampling that jpeg_set_defaults chose, so this has to come after
        // it.
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // Profile markers belong after the start of compression and before the first row.
    if (!icc.empty()) jpeg_write_icc_profile(&cinfo, icc.data(), static_cast<unsigned>(icc.size()));
    if (direct) {
        const std::size_t stride = std::size_t{image.width} * static_cast<std::size_t>(cinfo.input_components);
        // libjpeg takes non-const rows, though compression only reads them.
        auto* samples = const_cast<std::uint8_t*>(image.as<std::uint8_t>().data());
        constexpr JDIMENSION batch = 16;
        JSAMPROW rows[batch];
        while (cinfo.next_scanline < cinfo.image_height) {
            const JDIMENSION n = std::min(batch, cinfo.image_height - cinfo.next_scanline);
            // Waits for the batch's last row before touching its first; 40 rows are taken as 16,
            // 16 and 8.
            if (gate) gate->wait_for(cinfo.next_scanline + n);
            for (JDIMENSION k = 0; k < n; ++k) rows[k] = samples + (cinfo.next_scanline + k) * stride;
            // The call advances next_scanline, which drives the loop.
            jpeg_write_scanlines(&cinfo, rows, n);
        }
    } else {
        while (cinfo.next_scanline < cinfo.image_height) {
            if (gate) gate->wait_for(cinfo.next_scanline + 1);
            rgb8_row(image, cinfo.next_scanline, row);
            JSAMPROW rows[1] = {row};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

base::Result<std::vector<std::uint8_t>> encode_jpeg(const Image& image, unsigned quality,
                                                    std::span<const std::uint8_t> icc, const RowGate* gate) {
    if (!encodable(image)) return base::fail("the JPEG encoder takes RGB images");
    const int q = static_cast<int>(std::clamp(quality, 1u, 100u));
    // One spare byte keeps data() pointing at real storage for a width of 0.
    std::vector<std::uint8_t> row(std::size_t{image.width} * 3 + 1);
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Fills in the default handlers, so the two replacements must follow. This precedes
    // jpeg_create_compress, which can already fail.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = error_exit;
    err.pub.emit_message = quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return base::fail(err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    compress(cinfo, image, q, icc, row.data(), gate);
    jpeg_destroy_compress(&cinfo);
    // libjpeg allocated this buffer with malloc and leaves it to the caller, hence the copy and
    // the free.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace vantrel_io::export_
