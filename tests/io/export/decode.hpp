/*
 * Turns exported JPEG and PNG bytes back into plain structs of dimensions, metadata and RGB
 * samples through libjpeg and libpng, so that tests can compare them with what was exported. Both
 * libraries report a fatal error by jumping back to a `setjmp` point, where the decoder frees its
 * state and returns with `ok` false; `ok` is set only after the last row and trailer are read. The
 * TIFF helper uses no library and reads the directory's bytes directly, because the order of the
 * tags in the file is what it reports.
 */
#pragma once
// Decoding exported files with the reference libraries, for the tests.
#include <cstddef>
#include <cstdio>
#include <algorithm>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace export_test {

using Bytes = std::vector<std::uint8_t>;

// `components` counts the file's own channels, while `pixels` has three bytes a pixel whatever
// that count is. `sampling` holds the horizontal, then the vertical factor of each channel, so
// 4:2:0 reads {2,2}, {1,1}, {1,1}.
struct DecodedJpeg {
    bool ok = false;
    unsigned width = 0, height = 0, components = 0;
    int sampling[3][2] = {};
    Bytes icc;
    std::vector<std::uint16_t> luma_table;  // natural order
    Bytes pixels;                           // RGB
};

inline DecodedJpeg decode_jpeg(std::span<const std::uint8_t> data) {
    DecodedJpeg out;
    // `pub` has to stay the first member: libjpeg hands back a pointer to it, and the error
    // handler casts that to the whole struct to reach `jump`.
    struct Err {
        jpeg_error_mgr pub;
        jmp_buf jump;
    };
    jpeg_decompress_struct cinfo{};
    Err err{};
    cinfo.err = jpeg_std_error(&err.pub);
    // libjpeg's own handler ends the process, which would take the whole test run with it.
    err.pub.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<Err*>(c->err)->jump, 1); };
    // Returns 0 when first passed and 1 after a jump. It must stand before the first decoder call,
    // since any of them may fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        // A new value and not `out`, which may be half filled.
        return DecodedJpeg{};
    }
    {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data.data(), data.size());
        // Must come before the header is read: libjpeg drops APP2 segments unless told to keep
        // them, and the ICC lookup below would find none.
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(&cinfo, TRUE);
        out.width = cinfo.image_width;
        out.height = cinfo.image_height;
        out.components = static_cast<unsigned>(cinfo.num_components);
        // The array has room for three channels; a fourth, as in CMYK, is left out.
        for (int c = 0; c < cinfo.num_components && c < 3; ++c) {
            out.sampling[c][0] = cinfo.comp_info[c].h_samp_factor;
            out.sampling[c][1] = cinfo.comp_info[c].v_samp_factor;
        }
        JOCTET* icc = nullptr;
        unsigned icc_len = 0;
        // Joins a profile that was split over several segments into a buffer from `malloc`, which
        // the caller has to free.
        if (jpeg_read_icc_profile(&cinfo, &icc, &icc_len)) {
            out.icc.assign(icc, icc + icc_len);
            std::free(icc);
        }
        if (cinfo.quant_tbl_ptrs[0])
            for (int i = 0; i < DCTSIZE2; ++i) out.luma_table.push_back(cinfo.quant_tbl_ptrs[0]->quantval[i]);
        // Reading the header sets a default here, so the choice has to come after it and before
        // decompression starts.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        out.pixels.resize(std::size_t{out.width} * out.height * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            // libjpeg advances `output_scanline` with each row read, which also ends the loop. At
            // a width of 4, row 2 starts at byte 2 x 4 x 3 = 24.
            JSAMPROW row = out.pixels.data() + std::size_t{cinfo.output_scanline} * out.width * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        out.ok = true;
    }
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// `samples` has three values a pixel on the file's own scale, up to 255 or 65535, so `bits` is
// needed to interpret them. `icc` and `exif` stay empty when the file has no such chunk.
struct DecodedPng {
    bool ok = false;
    unsigned width = 0, height = 0;
    int bits = 0, color = 0;
    Bytes icc;
    Bytes exif;
    std::vector<std::uint16_t> samples;  // RGB
};

inline DecodedPng decode_png(std::span<const std::uint8_t> data) {
    DecodedPng out;
    png_image image{};
    struct Reader {
        std::span<const std::uint8_t> data;
        std::size_t at = 0;
    } reader{data};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return out;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep to, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        // `png_error` doesn't return, so the copy below runs only when all `n` bytes are there.
        if (r->at + n > r->data.size()) png_error(p, "short");
        std::copy_n(r->data.data() + r->at, n, to);
        r->at += n;
    });
    // PNG's own limit, not libpng's default of a million pixels a side.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.bits = png_get_bit_depth(png, info);
    out.color = png_get_color_type(png, info);
    png_charp name;
    int compression;
    png_bytep profile;
    png_uint_32 length;
    // The profile's memory belongs to libpng and goes with `info`, hence the copy. Only chunks
    // ahead of the image data have been read by now.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length)) out.icc.assign(profile, profile + length);
    png_bytep exif;
    png_uint_32 exif_length;
    if (png_get_eXIf_1(png, info, &exif_length, &exif)) out.exif.assign(exif, exif + exif_length);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    Bytes row(row_bytes);
    for (unsigned y = 0; y < out.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        // PNG stores 16-bit samples high byte first: 0x12, 0x34 becomes 0x1234. Three channels are
        // assumed, without alpha.
        for (std::size_t i = 0; i < std::size_t{out.width} * 3; ++i)
            out.samples.push_back(out.bits == 16 ? static_cast<std::uint16_t>(row[2 * i] << 8 | row[2 * i + 1]) : row[i]);
    }
    // Reads on to the closing chunk, so a file cut off after its last row still counts as a
    // failure.
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    (void)image;
    out.ok = true;
    return out;
}

// The tag numbers of a little-endian TIFF's first directory, in file order.
inline std::vector<std::uint16_t> tiff_tags(std::span<const std::uint8_t> data) {
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    std::vector<std::uint16_t> tags;
    // Bytes 4 to 7 of the header give the directory's offset. The caller must pass a file that
    // holds the whole directory, since offsets are used as read.
    const std::size_t ifd = u32(4);
    const unsigned n = u16(ifd);
    // Entries of 12 bytes follow the two-byte count, each starting with its tag: in a directory at
    // 8, entry 2 is at 8 + 2 + 24 = 34.
    for (unsigned i = 0; i < n; ++i) tags.push_back(u16(ifd + 2 + 12 * i));
    return tags;
}

}  // namespace export_test
