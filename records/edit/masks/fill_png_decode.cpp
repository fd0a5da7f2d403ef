// Reading a fill's PNG with libpng's progressive reader: the file is handed over as it is, and
// the rows come back one by one. That reader stops decompressing once the last row is in (data
// after it is only checked against its chunk's CRC), so a stream that goes on after the image
// costs nothing; and the fill's pixels grow with the rows that really decode, never with what
// the header claims.
#include "records/edit/masks/fill_png.hpp"

#include "base/blake3.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <new>

// libpng reports errors by longjmp, from inside png_process_data and its callbacks. Every C++
// object lives in the caller's Reading, outside the function that sets the jump point, and the
// callbacks leave their own scopes before they call png_error, so the jump skips no destructor.
namespace vantrel_core::edit::masks {
namespace {

constexpr int interlace_passes = 7;

// Grey rows of one image: the whole fill, or one pass of an interlaced one.
struct Rows {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t received = 0;
    std::vector<std::uint8_t> grey;
};

struct Reading {
    std::uint32_t want_width = 0;
    std::uint32_t want_height = 0;
    FillBudget* budget = nullptr;
    bool size_mismatch = false;
    bool over_budget = false;
    bool stopped = false;
    bool interlaced = false;
    bool ended = false;
    // Stops at the header once the size and the limit are checked.
    bool header_only = false;
    bool header_checked = false;
    // What becomes of the rows of an image that isn't interlaced: kept whole, or handed one by
    // one to `sink` (a pass of an interlaced one is kept either way, to be laid into the whole
    // image at the end).
    enum class Taking { kept, handed } taking = Taking::kept;
    const std::function<void(std::span<const std::uint8_t>)>* sink = nullptr;
    std::vector<std::uint8_t> row;
    std::size_t channels = 0;
    std::array<Rows, interlace_passes> passes;
    char message[200] = {};
};

Reading* reading_of(png_structp png) { return static_cast<Reading*>(png_get_progressive_ptr(png)); }

void on_decode_error(png_structp png, png_const_charp message) {
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    std::strncpy(reading->message, message ? message : "PNG error", sizeof reading->message - 1);
    png_longjmp(png, 1);
}

void on_decode_warning(png_structp, png_const_charp) {}

std::uint8_t luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    return static_cast<std::uint8_t>(std::clamp(std::lround(y), 0L, 255L));
}

// Room for one more row. The buffer doubles, and takes the whole image once a quarter of it
// has arrived: it never holds more than the decoded rows justify, and it is never copied once
// it is full size.
void make_room(Rows& rows) {
    const std::size_t whole = std::size_t{rows.width} * rows.height;
    const std::size_t needed = rows.grey.size() + rows.width;
    if (needed <= rows.grey.capacity()) return;
    std::size_t next = std::max<std::size_t>({rows.grey.capacity() * 2, needed, std::size_t{64} << 10});
    if (next >= whole / 2 || rows.grey.capacity() * 4 >= whole) next = whole;
    rows.grey.reserve(next);
}

void to_grey(std::uint8_t* to, const std::uint8_t* samples, std::uint32_t width, std::size_t channels) {
    if (channels == 1) {
        std::memcpy(to, samples, width);
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x, samples += channels)
        to[x] = channels >= 3 ? luminance(samples[0], samples[1], samples[2]) : samples[0];
}

void append_row(Rows& rows, const std::uint8_t* samples, std::size_t channels) {
    make_room(rows);
    const std::size_t at = rows.grey.size();
    rows.grey.resize(at + rows.width);
    to_grey(rows.grey.data() + at, samples, rows.width, channels);
}

// Keeps or hands on one row, as the reading asks.
void take_row(Reading& r, Rows& rows, const std::uint8_t* samples) {
    if (r.taking == Reading::Taking::handed && !r.interlaced) {
        r.row.resize(rows.width);
        to_grey(r.row.data(), samples, rows.width, r.channels);
        (*r.sink)(r.row);
        return;
    }
    append_row(rows, samples, r.channels);
}

void on_info(png_structp png, png_infop info) {
    Reading& r = *reading_of(png);
    const std::uint32_t width = png_get_image_width(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    if (width != r.want_width || height != r.want_height) {
        r.size_mismatch = true;
        png_error(png, "size mismatch");
    }
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (depth == 16) png_set_scale_16(png);
    png_read_update_info(png, info);
    r.channels = png_get_channels(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * r.channels) png_error(png, "unexpected PNG row layout");
    // A fill's samples are refused past the limit alone; the edit's fills count together as
    // they are kept, one grey byte a pixel, since a row's samples go once it is grey.
    const std::uint64_t decoded = std::uint64_t{width} * height * r.channels;
    const std::uint64_t kept = std::uint64_t{width} * height;
    if (decoded > r.budget->limit || kept > r.budget->limit - r.budget->taken) {
        r.over_budget = decoded <= r.budget->limit;
        png_error(png, "the PNG image is larger than the memory limit");
    }
    r.budget->taken += kept;
    if (r.header_only) {
        r.header_checked = true;
        png_error(png, "header checked");
    }
    // Interlaced passes arrive as small images of their own (libpng is not asked to widen them)
    // and are laid into the fill at the end.
    r.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!r.interlaced) {
        r.passes[0].width = width;
        r.passes[0].height = height;
        return;
    }
    for (int p = 0; p < interlace_passes; ++p) {
        // A pass without columns has no rows either.
        r.passes[p].width = PNG_PASS_COLS(width, p);
        r.passes[p].height = r.passes[p].width ? PNG_PASS_ROWS(height, p) : 0;
    }
}

void on_row(png_structp png, png_bytep row, png_uint_32 row_number, int pass) {
    Reading& r = *reading_of(png);
    if (!row) return;
    const int index = r.interlaced ? pass : 0;
    if (index < 0 || index >= interlace_passes) png_error(png, "unexpected PNG pass");
    Rows& rows = r.passes[index];
    if (row_number != rows.received || rows.received >= rows.height) png_error(png, "unexpected PNG row");
    if (r.budget && r.budget->stop && r.budget->stop->load(std::memory_order_relaxed)) {
        r.stopped = true;
        png_error(png, "stopped");
    }
    bool ok = true;
    try {
        take_row(r, rows, row);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory while decoding the PNG");
    ++rows.received;
}

void on_end(png_structp png, png_infop) { reading_of(png)->ended = true; }

bool read_under_jump(png_structp png, png_infop info, Reading* reading, std::span<const std::uint8_t> bytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_progressive_read_fn(png, reading, on_info, on_row, on_end);
    png_process_data(png, info, const_cast<png_bytep>(bytes.data()), bytes.size());
    return true;
}

bool all_rows(const Reading& r) {
    const int count = r.interlaced ? interlace_passes : 1;
    for (int p = 0; p < count; ++p)
        if (r.passes[p].received != r.passes[p].height) return false;
    return true;
}

// The passes laid into the whole image, each freed once it is in.
std::vector<std::uint8_t> deinterlace(Reading& r) {
    std::vector<std::uint8_t> grey(std::size_t{r.want_width} * r.want_height);
    for (int p = 0; p < interlace_passes; ++p) {
        Rows& rows = r.passes[p];
        const std::size_t x0 = PNG_PASS_START_COL(p), y0 = PNG_PASS_START_ROW(p);
        const std::size_t dx = std::size_t{1} << PNG_PASS_COL_SHIFT(p), dy = std::size_t{1} << PNG_PASS_ROW_SHIFT(p);
        const std::uint8_t* from = rows.grey.data();
        for (std::size_t j = 0; j < rows.height; ++j) {
            std::uint8_t* to = grey.data() + (y0 + j * dy) * r.want_width + x0;
            for (std::size_t i = 0; i < rows.width; ++i) to[i * dx] = *from++;
        }
        std::vector<std::uint8_t>().swap(rows.grey);
    }
    return grey;
}

// Reads to the header, or to the end; fails with the text decoding gives.
std::expected<void, std::string> run_reader(Reading& reading, std::span<const std::uint8_t> png_bytes) {
    if (png_bytes.size() < 8 || png_sig_cmp(png_bytes.data(), 0, 8) != 0)
        return std::unexpected("not a PNG file (bad signature)");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, on_decode_error, on_decode_warning);
    if (!png) return std::unexpected("couldn't start the PNG decoder");
    png_infop info = png_create_info_struct(png);
    const bool ok = info && read_under_jump(png, info, &reading, png_bytes);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (reading.header_checked) return {};
    if (reading.size_mismatch) return std::unexpected(std::string(fill_size_mismatch));
    if (reading.over_budget) return std::unexpected(std::string(fills_over_limit));
    if (reading.stopped) return std::unexpected(std::string(fill_decode_stopped));
    if (!ok) return std::unexpected(reading.message[0] ? std::string(reading.message) : std::string("couldn't decode the PNG"));
    if (reading.header_only) return std::unexpected("the PNG data ends early");
    return {};
}

}  // namespace

std::expected<void, std::string> check_fill_png_header(std::span<const std::uint8_t> png_bytes, std::uint32_t width,
                                                       std::uint32_t height, FillBudget& budget) {
    Reading reading;
    reading.want_width = width;
    reading.want_height = height;
    reading.budget = &budget;
    reading.header_only = true;
    return run_reader(reading, png_bytes);
}

namespace {

// Reads the PNG to its end with its rows kept or handed on; fails as decoding would.
std::expected<void, std::string> read_to_end(Reading& reading, std::span<const std::uint8_t> png_bytes) {
    if (auto r = run_reader(reading, png_bytes); !r) return r;
    // The progressive reader waits for more where the file stops: a file cut short, before its
    // image or after it, is refused as the whole-file reader refused it.
    if (!reading.ended) return std::unexpected("the PNG data ends early");
    if (!all_rows(reading)) return std::unexpected("Not enough image data");
    return {};
}

}  // namespace

std::expected<Fill, std::string> pack_fill_png(std::vector<std::uint8_t> png_bytes, std::uint32_t width,
                                               std::uint32_t height, FillBudget& budget) {
    Reading reading;
    reading.want_width = width;
    reading.want_height = height;
    reading.budget = &budget;
    base::Blake3 digest;
    const std::function<void(std::span<const std::uint8_t>)> hash = [&](std::span<const std::uint8_t> row) {
        digest.update(row);
    };
    reading.taking = Reading::Taking::handed;
    reading.sink = &hash;
    if (auto r = read_to_end(reading, png_bytes); !r) return std::unexpected(std::move(r.error()));
    if (reading.interlaced) {
        const auto grey = deinterlace(reading);
        digest.update(grey);
    }
    return Fill::packed(width, height, std::move(png_bytes), digest.finalize());
}

std::expected<void, std::string> for_each_fill_row(const Fill& fill,
                                                   const std::function<void(std::span<const std::uint8_t>)>& row) {
    const std::size_t width = fill.width();
    if (!fill.is_packed()) {
        const auto& pixels = fill.pixels();
        for (std::size_t at = 0; at + width <= pixels.size(); at += width) row({pixels.data() + at, width});
        return {};
    }
    Reading reading;
    reading.want_width = fill.width();
    reading.want_height = fill.height();
    FillBudget budget;
    reading.budget = &budget;
    reading.taking = Reading::Taking::handed;
    reading.sink = &row;
    if (auto r = read_to_end(reading, fill.png()); !r) return r;
    if (!reading.interlaced) return {};
    const auto grey = deinterlace(reading);
    for (std::size_t at = 0; at + width <= grey.size(); at += width) row({grey.data() + at, width});
    return {};
}

std::expected<Fill, std::string> decode_fill_png(std::span<const std::uint8_t> png_bytes, std::uint32_t width,
                                                 std::uint32_t height, FillBudget& budget) {
    Reading reading;
    reading.want_width = width;
    reading.want_height = height;
    reading.budget = &budget;
    if (auto r = read_to_end(reading, png_bytes); !r) return std::unexpected(std::move(r.error()));
    auto grey = reading.interlaced ? deinterlace(reading) : std::move(reading.passes[0].grey);
    auto fill = Fill::make(width, height, std::move(grey));
    if (!fill) return std::unexpected(std::string(fill_size_mismatch));
    return std::move(*fill);
}

std::expected<Fill, std::string> decode_fill_png(std::span<const std::uint8_t> png, std::uint32_t width,
                                                 std::uint32_t height) {
    FillBudget budget;
    return decode_fill_png(png, width, height, budget);
}

}  // namespace vantrel_core::edit::masks
