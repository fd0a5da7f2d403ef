/*
 * Encodes an image as PNG into a byte vector through libpng. encode_png checks the input, creates
 * libpng's two structs and sets the jump point; write_png then sends the header, the rows and the
 * end. State links the C callbacks with this code: on_write appends to its vector, and on_error
 * leaves the message there before jumping back. Both structs are destroyed on the success path and
 * after a jump.
 */
#include "io/export/png.hpp"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace vantrel_io::export_ {
namespace {

// out points to a vector owned by encode_png, which must outlive the writing.
struct State {
    std::vector<std::uint8_t>* out;
    char message[256];
};

void on_error(png_structp png, png_const_charp text) {
    auto* state = static_cast<State*>(png_get_error_ptr(png));
    // Copied before the jump, because the text can sit in a stack frame that the jump discards;
    // cut to 255 characters.
    std::snprintf(state->message, sizeof state->message, "%s", text ? text : "PNG encoder error");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<State*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}

// The bytes are already in memory, so there is nothing to flush.
void on_flush(png_structp) {}

// Nothing with a destructor lives in this frame: the error handler jumps out of it.
void write_png(png_structp png, png_infop info, const Image& image, int bits, std::span<const std::uint8_t> icc,
               std::uint8_t* row) {
    png_set_IHDR(png, info, image.width, image.height, bits, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    // Must precede png_write_info, which writes the chunks that come before the image data.
    if (!icc.empty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, icc.data(), static_cast<png_uint_32>(icc.size()));
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        if (bits == 16) {
            // The caller's buffer is made of uint16_t, so it is aligned for this cast.
            auto* samples = reinterpret_cast<std::uint16_t*>(row);
            rgb16_row(image, y, samples);
            // PNG stores 16-bit samples big-endian.
            for (std::size_t i = 0; i < std::size_t{image.width} * 3; ++i) {
                // The conversion is in place: sample i lies in bytes 2i and 2i + 1, so it is read
                // out before either is overwritten. 0x1234 is stored as 12 34 whatever the
                // machine's byte order.
                const std::uint16_t v = samples[i];
                row[2 * i] = static_cast<std::uint8_t>(v >> 8);
                row[2 * i + 1] = static_cast<std::uint8_t>(v);
            }
        } else {
            rgb8_row(image, y, row);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
}

}  // namespace

base::Result<std::vector<std::uint8_t>> encode_png(const Image& image, int bits, std::span<const std::uint8_t> icc) {
    if (!encodable(image)) return base::fail("the PNG encoder takes RGB images");
    if (bits != 8 && bits != 16) return base::fail("PNG depth must be 8 or 16 bits");
    std::vector<std::uint8_t> out;
    // Sized for 16-bit samples; 8-bit rows use only the first half.
    std::vector<std::uint16_t> row_store(std::size_t{image.width} * 3 + 1);
    State state{&out, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
    if (!png) return base::fail("couldn't start the PNG encoder");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return base::fail("couldn't start the PNG encoder");
    }
    // A failure in the two create calls shows as a null pointer; from here on, errors jump back to
    // this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return base::fail(state.message);
    }
    png_set_write_fn(png, &state, on_write, on_flush);
    // PNG takes rows and columns up to 2^31 - 1; libpng's own default stops at a million.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    write_png(png, info, image, bits, icc, reinterpret_cast<std::uint8_t*>(row_store.data()));
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace vantrel_io::export_
