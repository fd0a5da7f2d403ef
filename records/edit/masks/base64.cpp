#include "records/edit/masks/base64.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace vantrel_core::edit::masks {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> make_table() {
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t) v = invalid;
    for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
    return t;
}

constexpr auto table = make_table();

std::string describe_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return fmt::format("'{}'", c);
    return fmt::format("byte 0x{:02X}", u);
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::expected<void, std::string> base64_decode_pieces(std::string_view text, std::size_t piece,
                                                      const std::function<void(std::span<const std::uint8_t>)>& take) {
    // Characters first, so a stray space is named as such rather than as a bad length.
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            ++padding;
            continue;
        }
        if (table[static_cast<unsigned char>(c)] == invalid)
            return std::unexpected(fmt::format("invalid Base64 character {} at offset {}", describe_char(c), i));
        if (padding > 0) return std::unexpected(fmt::format("invalid Base64 padding at offset {}", i - padding));
    }
    if (text.size() % 4 != 0) return std::unexpected(fmt::format("invalid Base64 length {}", text.size()));
    if (padding > 2) return std::unexpected(fmt::format("invalid Base64 padding at offset {}", text.size() - padding));

    piece = std::max<std::size_t>(piece / 3 * 3, 3);
    std::vector<std::uint8_t> out;
    out.reserve(std::min(text.size() / 4 * 3, piece));
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t data = last ? 4 - padding : 4;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 6) | (k < data ? table[static_cast<unsigned char>(text[i + k])] : 0);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (data >= 3) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (data == 4) out.push_back(static_cast<std::uint8_t>(v));
        // Bits below the last whole byte must be zero, or two texts would spell one payload.
        const std::uint32_t unused = data == 2 ? (v & 0xFFFF) : data == 3 ? (v & 0xFF) : 0;
        if (unused != 0)
            return std::unexpected(fmt::format("invalid last Base64 character {} at offset {}",
                                               describe_char(text[i + data - 1]), i + data - 1));
        if (out.size() >= piece) {
            take(out);
            out.clear();
        }
    }
    if (!out.empty()) take(out);
    return {};
}

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    auto r = base64_decode_pieces(text, std::max<std::size_t>(out.capacity(), 3),
                                  [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
    if (!r) return std::unexpected(std::move(r.error()));
    return out;
}

}  // namespace vantrel_core::edit::masks
