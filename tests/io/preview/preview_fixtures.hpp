#pragma once
// JPEG streams for the preview tests: real ones from libjpeg in grey, RGB or CMYK, and
// header-only stand-ins that carry just a frame size.
#include "io/fixtures/bytes.hpp"
#include "io/fixtures/tiff.hpp"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace preview_fixtures {

using fixtures::Bytes;

// A real baseline JPEG: sample (x, y, c) is (x * 3 + y * 5 + c * 40) mod 256, so every
// component and position differs.
inline Bytes encode_jpeg(std::uint32_t w, std::uint32_t h, int components) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long out_size = 0;
    jpeg_mem_dest(&info, &out, &out_size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t{w} * static_cast<std::size_t>(components));
    while (info.next_scanline < h) {
        const std::uint32_t y = info.next_scanline;
        for (std::uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                row[x * static_cast<std::uint32_t>(components) + static_cast<std::uint32_t>(c)] =
                    static_cast<unsigned char>((x * 3 + y * 5 + static_cast<std::uint32_t>(c) * 40) % 256);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + out_size);
    std::free(out);
    return bytes;
}

// SOI, a baseline frame header of the given size, `tail` filler bytes and EOI: enough for a
// size probe, not for decoding.
inline Bytes stub_jpeg(std::uint32_t w, std::uint32_t h, std::size_t tail = 0, std::uint8_t frame = 0xC0) {
    Bytes b{0xFF, 0xD8, 0xFF, frame, 0x00, 0x11, 0x08};
    fixtures::put_be(b, h, 2);
    fixtures::put_be(b, w, 2);
    for (std::uint8_t v : {0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01}) b.push_back(v);
    b.insert(b.end(), tail, 0x5A);
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

// A TIFF followed by blobs; `make` gets the blobs' file offsets. The layout of a Tiff doesn't
// depend on its entries' values, so a first build with zero offsets gives the blobs' places.
inline Bytes tiff_with_blobs(const std::function<fixtures::Tiff(const std::vector<std::uint32_t>&)>& make,
                             const std::vector<Bytes>& blobs) {
    std::vector<std::uint32_t> offsets(blobs.size(), 0);
    const std::size_t size = make(offsets).build().size();
    std::uint32_t at = static_cast<std::uint32_t>(size);
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        offsets[i] = at;
        at += static_cast<std::uint32_t>(blobs[i].size());
    }
    Bytes out = make(offsets).build();
    if (out.size() != size) throw std::logic_error("the TIFF layout moved");
    for (const Bytes& b : blobs) fixtures::append(out, b);
    return out;
}

}  // namespace preview_fixtures
