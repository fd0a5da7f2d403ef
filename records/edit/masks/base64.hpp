#pragma once
// Base64 with the standard alphabet and "=" padding. Decoding is strict: only the text the
// encoder writes is accepted, so every payload has exactly one spelling.
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <array>

namespace vantrel_core::edit::masks {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// The same text for bytes given in pieces of any size, handed on in pieces of at most about
// `piece` characters: neither the bytes nor their text need be held whole.
class Base64Encoder {
public:
    using Take = std::function<void(std::string_view)>;
    explicit Base64Encoder(Take take, std::size_t piece = 16 * 1024);

    void add(std::span<const std::uint8_t> bytes);
    // The last one or two bytes, padded, and whatever text is still held.
    void finish();

private:
    void flush();

    Take take_;
    std::size_t piece_;
    std::array<std::uint8_t, 3> held_{};  // bytes short of a group of three
    std::size_t held_count_ = 0;
    std::string text_;
};

// The text of `bytes` handed to `take` in pieces.
void base64_encode_pieces(std::span<const std::uint8_t> bytes, const Base64Encoder::Take& take);

// The error describes the fault: a character outside the alphabet and its offset, a length
// that is not a multiple of four, misplaced or missing padding, or a last character whose
// unused low bits are not zero.
std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text);

// The length `base64_decode` would give, or its error, found without decoding.
std::expected<std::size_t, std::string> base64_decoded_size(std::string_view text);

// The same decoding handed out in pieces of at most `piece` bytes (a multiple of 3), so a large
// payload needn't be held whole. On an error, pieces before it may have been handed out.
std::expected<void, std::string> base64_decode_pieces(std::string_view text, std::size_t piece,
                                                      const std::function<void(std::span<const std::uint8_t>)>& take);

}  // namespace vantrel_core::edit::masks
