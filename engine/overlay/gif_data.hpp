#pragma once
// What a GIF's data really holds, learnt without decoding its picture: the first picture's LZW
// codes are followed only for the lengths of the strings they stand for, so a header's size is
// taken at the word of the pixels its data makes, never of the file's size (comments, other
// extensions and bytes after the picture make none).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace irisel::overlay {

struct GifData {
    std::uint32_t screen_width = 0, screen_height = 0;  // the canvas the reader allocates
    std::uint64_t picture_pixels = 0;                     // the first picture's own size
};

// The first picture, once its data is whole: fails with why when the file ends inside it, its
// codes make fewer pixels than it has ("… ends before the picture does"), or they are damaged.
std::expected<GifData, std::string> gif_data(std::span<const std::byte> file);

}  // namespace irisel::overlay
