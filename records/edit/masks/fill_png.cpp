#include "records/edit/masks/fill_png.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>

// libpng reports errors by longjmp. Every function that calls libpng under setjmp keeps its
// C++ objects outside that function (in the caller's Job), so the jump skips no destructor.
namespace vantrel_core::edit::masks {
namespace {

struct Job {
    // Input (reading) or output (writing).
    std::span<const std::uint8_t> input;
    std::size_t cursor = 0;
    std::vector<std::uint8_t>* output = nullptr;
    // Reading: the size the record gives, the limit and the result.
    std::uint32_t want_width = 0;
    std::uint32_t want_height = 0;
    std::uint64_t max_bytes = 0;
    bool size_mismatch = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
    std::vector<std::uint8_t> samples;
    std::vector<png_bytep> rows;
    char message[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
    auto* job = static_cast<Job*>(png_get_error_ptr(png));
    std::strncpy(job->message, message ? message : "PNG error", sizeof job->message - 1);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<Job*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        job->output->insert(job->output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory while writing the PNG");
}

void on_flush(png_structp) {}

void on_read(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<Job*>(png_get_io_ptr(png));
    if (job->input.size() - job->cursor < length) png_error(png, "the PNG data ends early");
    std::memcpy(data, job->input.data() + job->cursor, length);
    job->cursor += length;
}

bool write_under_jump(png_structp png, png_infop info, Job* job, const std::uint8_t* pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, job, on_write, on_flush);
    png_set_IHDR(png, info, job->width, job->height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < job->height; ++y)
        png_write_row(png, pixels + static_cast<std::size_t>(y) * job->width);
    png_write_end(png, nullptr);
    return true;
}

bool read_under_jump(png_structp png, png_infop info, Job* job) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, job, on_read);
    png_read_info(png, info);
    job->width = png_get_image_width(png, info);
    job->height = png_get_image_height(png, info);
    if (job->width != job->want_width || job->height != job->want_height) {
        job->size_mismatch = true;
        return false;
    }
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (depth == 16) png_set_scale_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    job->channels = png_get_channels(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    if (row_bytes != std::size_t{job->width} * job->channels) png_error(png, "unexpected PNG row layout");
    const std::uint64_t total = std::uint64_t{job->width} * job->height * job->channels;
    if (total > job->max_bytes) png_error(png, "the PNG image is larger than the memory limit");
    job->samples.resize(total);
    job->rows.resize(job->height);
    for (std::uint32_t y = 0; y < job->height; ++y) job->rows[y] = job->samples.data() + std::size_t{y} * row_bytes;
    png_read_image(png, job->rows.data());
    png_read_end(png, nullptr);
    return true;
}

std::uint8_t luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    return static_cast<std::uint8_t>(std::clamp(std::lround(y), 0L, 255L));
}

}  // namespace

std::expected<void, std::string> encode_fill_png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels,
                                                 std::uint32_t width, std::uint32_t height) {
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
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) {
        out.resize(start);
        return std::unexpected(job.message[0] ? std::string(job.message) : std::string("couldn't encode the PNG"));
    }
    return {};
}

std::expected<Fill, std::string> decode_fill_png(std::span<const std::uint8_t> png_bytes, std::uint32_t width,
                                                 std::uint32_t height, std::uint64_t max_bytes) {
    if (png_bytes.size() < 8 || png_sig_cmp(png_bytes.data(), 0, 8) != 0)
        return std::unexpected("not a PNG file (bad signature)");
    Job job;
    job.input = png_bytes;
    job.want_width = width;
    job.want_height = height;
    job.max_bytes = max_bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, on_error, on_warning);
    if (!png) return std::unexpected("couldn't start the PNG decoder");
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    try {
        ok = info && read_under_jump(png, info, &job);
    } catch (...) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (job.size_mismatch) return std::unexpected(std::string(fill_size_mismatch));
    if (!ok) return std::unexpected(job.message[0] ? std::string(job.message) : std::string("couldn't decode the PNG"));

    const std::size_t count = std::size_t{width} * height;
    std::vector<std::uint8_t> grey(count);
    const std::uint8_t* s = job.samples.data();
    for (std::size_t i = 0; i < count; ++i, s += job.channels) {
        grey[i] = job.channels >= 3 ? luminance(s[0], s[1], s[2]) : s[0];
    }
    auto fill = Fill::make(width, height, std::move(grey));
    if (!fill) return std::unexpected(std::string(fill_size_mismatch));
    return std::move(*fill);
}

}  // namespace vantrel_core::edit::masks
