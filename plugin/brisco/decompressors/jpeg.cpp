#include "brisco/decompressors/jpeg.hpp"

#include "brisco/decompressors/entropy_coded.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <span>
#include <new>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace brisco::decompressors {
namespace {

// libjpeg's default error_exit ends the process; ours jumps back with the text. Only C objects
// live between setjmp and the jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
    bool truncated;
};

extern "C" void on_error(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    const auto* d = cinfo->is_decompressor ? reinterpret_cast<j_decompress_ptr>(cinfo) : nullptr;
    // libjpeg blames a frame of no width or no components on DNL, which only a height of 0 asks
    // for: such a frame is damaged.
    if (cinfo->err->msg_code == JERR_EMPTY_IMAGE && d && (d->image_width == 0 || d->num_components <= 0))
        std::snprintf(err->text, sizeof err->text, "a frame of %u x %u pixels with %d components is damaged",
                      d->image_width, d->image_height, d->num_components);
    else
        (*cinfo->err->format_message)(cinfo, err->text);
    std::longjmp(err->jump, 1);
}

extern "C" void on_message(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF && !err->truncated) {
        err->truncated = true;
        (*cinfo->err->format_message)(cinfo, err->text);
    }
}

enum class Outcome { Ok, LibraryError, Truncated, NotRgb, TooLarge, Overstated, TooManyScans, NoMemory };

// Whether the entropy-coded data after the first scan header can code every block the frame
// declares: a Huffman-coded block takes at least two bits in a sequential scan (its DC
// difference and the end of its block), at least one in the first DC scan of a progressive
// frame. Arithmetic coding has no such floor.
bool data_covers_frame(const jpeg_decompress_struct& cinfo) {
    if (cinfo.arith_code) return true;
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += std::uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    const std::uint64_t needed = blocks * (cinfo.progressive_mode ? 1 : 2);
    const std::span<const std::uint8_t> rest(cinfo.src->next_input_byte, cinfo.src->bytes_in_buffer);
    return entropy_coded_bytes(rest, needed / 8 + 1, CodedSpan::AllScans) * 8 >= needed;
}

// Returns only through its end or the error jump; `out` lives in the caller's frame.
Outcome run(std::span<const std::uint8_t> bytes, std::uint64_t most_samples, JpegImage* out, ErrorManager* err) {
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err->pub);
    err->pub.error_exit = on_error;
    err->pub.emit_message = on_message;
    err->truncated = false;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::LibraryError;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // A progressive frame's coefficients are libjpeg's one allocation by the frame's size.
    if (most_samples != UINT64_MAX)
        cinfo.mem->max_memory_to_use = long(std::min<std::uint64_t>(4 * most_samples + (16u << 20), LONG_MAX));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.num_components == 1) cinfo.out_color_space = JCS_GRAYSCALE;
    else if (cinfo.num_components == 3) cinfo.out_color_space = JCS_RGB;
    else {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::NotRgb;
    }
    const std::uint64_t samples =
        std::uint64_t(cinfo.image_width) * cinfo.image_height * std::uint64_t(cinfo.num_components);
    if (samples > JpegDecompressor::MAX_SAMPLES) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::TooLarge;
    }
    if (1 + scan_headers_after({cinfo.src->next_input_byte, cinfo.src->bytes_in_buffer}) >
        JpegDecompressor::MAX_SCANS) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::TooManyScans;
    }
    if (!data_covers_frame(cinfo)) {
        out->width = cinfo.image_width;
        out->height = cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
        return Outcome::Overstated;
    }
    jpeg_start_decompress(&cinfo);
    const std::size_t row = std::size_t(cinfo.output_width) * cinfo.output_components;
    if (!(cinfo.output_components == 1 || cinfo.output_components == 3) || row == 0) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::NotRgb;
    }
    // Rows past the samples the caller takes are never decoded.
    const std::size_t rows = std::size_t(
        std::min<std::uint64_t>(cinfo.output_height, most_samples / row + (most_samples % row != 0)));
    try {
        out->samples.resize(row * rows);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::NoMemory;
    }
    out->width = cinfo.output_width;
    out->height = JDIMENSION(rows);
    out->components = std::uint32_t(cinfo.output_components);
    while (cinfo.output_scanline < rows) {
        // The data ended (libjpeg goes on with made-up zeros): no row more is decoded from nothing.
        if (err->truncated) {
            jpeg_destroy_decompress(&cinfo);
            return Outcome::Truncated;
        }
        JSAMPROW p = out->samples.data() + std::size_t(cinfo.output_scanline) * row;
        jpeg_read_scanlines(&cinfo, &p, 1);
    }
    if (rows == cinfo.output_height) jpeg_finish_decompress(&cinfo);
    else jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return err->truncated ? Outcome::Truncated : Outcome::Ok;
}

}  // namespace

BriscoResult<JpegImage> JpegDecompressor::decode(std::span<const std::uint8_t> bytes, std::uint64_t most_samples) {
    JpegImage image;
    ErrorManager err{};
    const Outcome o = run(bytes, most_samples, &image, &err);
    switch (o) {
    case Outcome::Ok: return image;
    case Outcome::LibraryError:
    case Outcome::Truncated:
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("Lossy JPEG decompression failed: {}", err.text)));
    case Outcome::NotRgb: return std::unexpected(BriscoError::decoder_failed("JpegDecompressor: expected RGB-8 image"));
    case Outcome::TooLarge:
        return std::unexpected(BriscoError::decoder_failed("Lossy JPEG decompression failed: image is too large"));
    case Outcome::Overstated:
        return std::unexpected(BriscoError::decoder_failed(fmt::format(
            "Lossy JPEG decompression failed: a frame of {} x {} pixels needs more data than the stream holds",
            image.width, image.height)));
    case Outcome::TooManyScans:
        return std::unexpected(
            BriscoError::decoder_failed("Lossy JPEG decompression failed: the JPEG has too many scans"));
    case Outcome::NoMemory:
        return std::unexpected(BriscoError::decoder_failed("Lossy JPEG decompression failed: out of memory"));
    }
    return std::unexpected(BriscoError::decoder_failed("Lossy JPEG decompression failed"));
}

}  // namespace brisco::decompressors
