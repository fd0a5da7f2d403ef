#pragma once
// JPEG streams for the preview tests: real ones from libjpeg in grey, RGB or CMYK, and
// header-only stand-ins that carry just a frame size.
#include "fixtures/jpeg_encoder.hpp"
#include "io/fixtures/bytes.hpp"
#include "io/fixtures/tiff.hpp"

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace preview_fixtures {

using fixtures::Bytes;

// A real baseline JPEG: sample (x, y, c) is (x * 3 + y * 5 + c * 40) mod 256, so every
// component and position differs.
inline Bytes encode_jpeg(std::uint32_t w, std::uint32_t h, int components) {
    const auto n = static_cast<std::uint32_t>(components);
    std::vector<std::uint8_t> samples(std::size_t{w} * h * n);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (std::uint32_t c = 0; c < n; ++c)
                samples[(std::size_t{y} * w + x) * n + c] = static_cast<std::uint8_t>((x * 3 + y * 5 + c * 40) % 256);
    return codec_fixtures::encode_jpeg(samples, w, h, n, {.quality = 95});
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
