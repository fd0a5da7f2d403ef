// Fuzzes edit records whose masks carry fills, read as `tavik apply -e` reads an edit file before
// it renders: the input is a PNG and a few layout bytes, made into an edit's text with that PNG as
// one or more fills, spread over one or several masks, in the object or the array form; the edit
// is read with Edit::from_json, which decodes every fill. A read either fails with a message, or
// gives fills of exactly their records' sizes; small ones also write and read back unchanged. The
// input's layout is in fill_edit_text.hpp; make_fill_edit writes the edit an input stands for.
#include "records/edit/edit.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "fill_edit_text.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace edit = vantrel_core::edit;

namespace {

using fill_edit::be32;

// How many bytes the PNG's image data inflate to, counted up to `enough`; nothing is kept.
std::uint64_t inflated_bytes(std::span<const std::uint8_t> png, std::uint64_t enough) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return 0;
    std::vector<std::uint8_t> out(1 << 16);
    std::uint64_t total = 0;
    bool ended = false;
    for (std::size_t at = 8; !ended && total < enough && at + 12 <= png.size();) {
        const std::uint32_t length = be32(png.data() + at);
        const std::size_t present = std::min<std::size_t>(length, png.size() - at - 8);
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
            z.next_in = const_cast<Bytef*>(png.data() + at + 8);
            z.avail_in = static_cast<uInt>(present);
            while (z.avail_in > 0 && total < enough) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                const int r = inflate(&z, Z_NO_FLUSH);
                total += out.size() - z.avail_out;
                if (r != Z_OK) {
                    ended = true;
                    break;
                }
            }
        }
        if (present < length) break;
        at += 12 + std::size_t{length};
    }
    inflateEnd(&z);
    return total;
}

// The raw bytes (rows with their filter bytes) of an image of that header.
std::uint64_t raw_bytes(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t color) {
    const unsigned samples = color == 2 ? 3 : color == 4 ? 2 : color == 6 ? 4 : 1;
    return std::uint64_t{height} * (1 + (std::uint64_t{width} * samples * depth + 7) / 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fill_edit::edit_of(std::span(data, size));
    if (!input) return 0;
    const std::uint32_t width = input->width, height = input->height;
    const std::span<const std::uint8_t> png = input->png;

    // A PNG that really holds a large image decodes honestly to more than the memory tripwire
    // allows; one that claims much and holds little, or fills larger together than an edit may
    // decode (refused before any is decoded), are what this target is for.
    const std::uint64_t pixels = std::uint64_t{width} * height * input->copies;
    if (pixels > (std::uint64_t{96} << 20) && pixels <= edit::masks::max_decoded_png_bytes && input->has_header &&
        inflated_bytes(png, raw_bytes(width, height, png[24], png[25]) / 2) >= raw_bytes(width, height, png[24], png[25]) / 2)
        return 0;
    const std::string& text = input->text;

    auto read = edit::Edit::from_json(text);
    if (!read) {
        if (read.error().message().empty()) std::abort();
        return 0;
    }
    std::uint64_t total = 0;
    for (const auto& mask : read->masks)
        for (const auto& op : mask.paint) {
            const auto* f = std::get_if<edit::Fill>(&op->value);
            if (!f || f->width() != width || f->height() != height || f->pixels().size() != std::uint64_t{width} * height)
                std::abort();
            total += f->pixels().size();
        }
    if (total != pixels) std::abort();
    if (total <= (std::uint64_t{1} << 20)) {
        auto pretty = read->to_pretty_json();
        if (!pretty) std::abort();
        auto back = edit::Edit::from_json(*pretty);
        if (!back || !(*back == *read)) std::abort();
    }
    return 0;
}
