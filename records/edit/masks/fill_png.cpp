/*
 * Encodes 8-bit grey pixels as a PNG through libpng, appending to a byte vector, and tells from
 * the chunk layout whether given PNG bytes have that same plain form. encode_fill_png owns the
 * libpng structs and a Job, which the callbacks reach through libpng's user pointers;
 * write_under_jump makes the calls that may jump. The format set there and the one in_kept_form
 * accepts must be kept in step.
 */
#include "records/edit/masks/fill_png.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

// libpng reports errors by longjmp. The function that calls libpng under setjmp keeps its C++
// objects outside that function (in the caller's Job), so the jump skips no destructor.
namespace vantrel_core::edit::masks {
namespace {

// Serves both as libpng's error pointer and as its write pointer. `output` is borrowed from the
// caller of encode_fill_png.
struct Job {
    std::vector<std::uint8_t>* output = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    char message[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
    auto* job = static_cast<Job*>(png_get_error_ptr(png));
    // At most 199 characters are copied into the zeroed array, so the last byte stays zero and the
    // text is terminated.
    std::strncpy(job->message, message ? message : "PNG error", sizeof job->message - 1);
    png_longjmp(png, 1);
}

// With no handler given, libpng prints warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<Job*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        job->output->insert(job->output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Raised after the catch block has ended: an exception must not pass through libpng's C
    // frames, and a jump out of the handler would skip the exception's cleanup.
    if (!ok) png_error(png, "out of memory while writing the PNG");
}

// Nothing is buffered, but passing null would make libpng fall back to its own flush, which treats
// the write pointer as a FILE.
void on_flush(png_structp) {}

bool write_under_jump(png_structp png, png_infop info, Job* job, const std::uint8_t* pixels) {
    // A libpng error comes back here as a second, nonzero return. The parameters aren't changed
    // after this point, so they stay valid across the jump.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, job, on_write, on_flush);
    png_set_IHDR(png, info, job->width, job->height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    // Lets libpng choose a filter for each row, which with level 9 trades time for size.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    // Rows are packed, width bytes each. The offset is computed as size_t because y * width can
    // exceed 32 bits.
    for (std::uint32_t y = 0; y < job->height; ++y)
        png_write_row(png, pixels + static_cast<std::size_t>(y) * job->width);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::expected<void, std::string> encode_fill_png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels,
                                                 std::uint32_t width, std::uint32_t height) {
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and match an
    // empty span.
    if (pixels.size() != std::uint64_t{width} * height) return std::unexpected("fill pixels don't match its size");
    Job job;
    job.output = &out;
    job.width = width;
    job.height = height;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, on_error, on_warning);
    if (!png) return std::unexpected("couldn't start the PNG encoder");
    png_infop info = png_create_info_struct(png);
    const std::size_t start = out.size();
    const bool ok = info && write_under_jump(png, info, &job, pixels.data());
    // Reached on success and failure alike, since the jump lands inside write_under_jump and that
    // returns normally.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) {
        // Cuts off the partial PNG, so bytes that were in `out` before the call remain as they
        // were.
        out.resize(start);
        return std::unexpected(job.message[0] ? std::string(job.message) : std::string("couldn't encode the PNG"));
    }
    return {};
}

// Walks the chunks and accepts just IHDR, then IDAT chunks, then IEND; a PNG with a text or gamma
// chunk gives false. Checksums, dimensions and compressed data aren't examined.
bool in_kept_form(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return false;
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 | std::uint32_t{png[at + 2]} << 8 | png[at + 3];
    };
    for (std::size_t at = 8, index = 0;; ++index) {
        // A chunk takes 12 bytes besides its data: length, type and checksum. This test comes
        // first so that the subtraction in the next one can't wrap, and together they keep `at`
        // within the span. A 13-byte IHDR at 8 puts the next chunk at 33.
        if (png.size() - at < 12) return false;
        const std::uint64_t length = u32(at);
        if (length > png.size() - at - 12) return false;
        const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        const std::uint8_t* data = png.data() + at + 8;
        if (index == 0) {
            // 8-bit grey, deflate, the standard filters, not interlaced.
            if (type != "IHDR" || length != 13 || data[8] != 8 || data[9] != 0 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0)
                return false;
        } else if (type == "IEND") {
            // IEND must end exactly at the last byte, so trailing data gives false.
            return at + 12 + length == png.size();
        } else if (type != "IDAT") {
            return false;
        }
        at += 12 + length;
    }
}

}  // namespace vantrel_core::edit::masks
