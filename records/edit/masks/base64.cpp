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

namespace {

// Appends the text of whole groups of three bytes.
void encode_groups(std::string& out, const std::uint8_t* bytes, std::size_t groups) {
    const std::size_t at = out.size();
    out.resize(at + groups * 4);
    char* o = out.data() + at;
    for (std::size_t g = 0; g < groups; ++g, bytes += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
        o[0] = alphabet[(v >> 18) & 63];
        o[1] = alphabet[(v >> 12) & 63];
        o[2] = alphabet[(v >> 6) & 63];
        o[3] = alphabet[v & 63];
    }
}

// Appends the padded text of the last one or two bytes (nothing for none).
void encode_tail(std::string& out, std::span<const std::uint8_t> rest) {
    if (rest.empty()) return;
    std::uint32_t v = std::uint32_t{rest[0]} << 16;
    if (rest.size() == 2) v |= std::uint32_t{rest[1]} << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += rest.size() == 2 ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const std::size_t groups = bytes.size() / 3;
    encode_groups(out, bytes.data(), groups);
    encode_tail(out, bytes.subspan(groups * 3));
    return out;
}

Base64Encoder::Base64Encoder(Take take, std::size_t piece) : take_(std::move(take)), piece_(std::max<std::size_t>(piece, 4)) {
    text_.reserve(2 * piece_ + 4);
}

void Base64Encoder::flush() {
    if (text_.empty()) return;
    take_(text_);
    text_.clear();
}

void Base64Encoder::add(std::span<const std::uint8_t> bytes) {
    while (held_count_ > 0 && held_count_ < 3 && !bytes.empty()) {
        held_[held_count_++] = bytes.front();
        bytes = bytes.subspan(1);
    }
    if (held_count_ == 3) {
        encode_groups(text_, held_.data(), 1);
        held_count_ = 0;
        if (text_.size() >= piece_) flush();
    }
    // A piece at a time, so that no more than about two pieces of text are held.
    const std::size_t groups_per_piece = std::max<std::size_t>(piece_ / 4, 1);
    while (bytes.size() >= 3) {
        const std::size_t groups = std::min(bytes.size() / 3, groups_per_piece);
        encode_groups(text_, bytes.data(), groups);
        bytes = bytes.subspan(groups * 3);
        if (text_.size() >= piece_) flush();
    }
    for (const std::uint8_t b : bytes) held_[held_count_++] = b;
}

void Base64Encoder::finish() {
    encode_tail(text_, std::span<const std::uint8_t>(held_.data(), held_count_));
    held_count_ = 0;
    flush();
}

void base64_encode_pieces(std::span<const std::uint8_t> bytes, const Base64Encoder::Take& take) {
    Base64Encoder encoder(take);
    encoder.add(bytes);
    encoder.finish();
}

namespace {

// The faults of a text found without decoding it: what its characters, length and padding say.
std::expected<std::size_t, std::string> check_characters(std::string_view text) {
    // Characters first, so a stray space is named as such rather than as a bad length.
    std::size_t padding = 0;
    // Eight characters a step while all are of the alphabet (no padding among them): an
    // invalid one sets the high bit. The step that holds a fault is read again below.
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t start = 0;
    for (; start + 8 <= text.size(); start += 8) {
        const unsigned any = table[t[start]] | table[t[start + 1]] | table[t[start + 2]] | table[t[start + 3]] |
                             table[t[start + 4]] | table[t[start + 5]] | table[t[start + 6]] | table[t[start + 7]];
        if (any & 0x80) break;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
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
    return padding;
}

}  // namespace

std::expected<std::size_t, std::string> base64_decoded_size(std::string_view text) {
    auto padding = check_characters(text);
    if (!padding) return std::unexpected(std::move(padding.error()));
    if (text.empty()) return 0;
    // Only the last four characters can leave bits unused.
    const std::size_t data = 4 - *padding;
    const std::size_t last = text.size() - 4;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 6) | (k < data ? table[static_cast<unsigned char>(text[last + k])] : 0);
    const std::uint32_t unused = data == 2 ? (v & 0xFFFF) : data == 3 ? (v & 0xFF) : 0;
    if (unused != 0)
        return std::unexpected(fmt::format("invalid last Base64 character {} at offset {}",
                                           describe_char(text[last + data - 1]), last + data - 1));
    return text.size() / 4 * 3 - *padding;
}

std::expected<void, std::string> base64_decode_pieces(std::string_view text, std::size_t piece,
                                                      const std::function<void(std::span<const std::uint8_t>)>& take) {
    auto checked = check_characters(text);
    if (!checked) return std::unexpected(std::move(checked.error()));
    const std::size_t padding = *checked;

    piece = std::max<std::size_t>(piece / 3 * 3, 3);
    // The characters are known to be of the alphabet: whole quanta decode without a check.
    std::vector<std::uint8_t> buffer(std::min(text.size() / 4 * 3, piece));
    std::size_t filled = 0;
    const std::size_t whole = text.empty() ? 0 : (padding > 0 ? text.size() - 4 : text.size());
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < whole; i += 4) {
        const std::uint32_t v = (std::uint32_t{table[t[i]]} << 18) | (std::uint32_t{table[t[i + 1]]} << 12) |
                                (std::uint32_t{table[t[i + 2]]} << 6) | table[t[i + 3]];
        buffer[filled] = static_cast<std::uint8_t>(v >> 16);
        buffer[filled + 1] = static_cast<std::uint8_t>(v >> 8);
        buffer[filled + 2] = static_cast<std::uint8_t>(v);
        filled += 3;
        if (filled == buffer.size()) {
            take(std::span<const std::uint8_t>(buffer.data(), filled));
            filled = 0;
        }
    }
    if (whole < text.size()) {
        const std::size_t i = whole;
        const std::size_t data = 4 - padding;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 6) | (k < data ? table[t[i + k]] : 0);
        // Bits below the last whole byte must be zero, or two texts would spell one payload.
        const std::uint32_t unused = data == 2 ? (v & 0xFFFF) : (v & 0xFF);
        if (unused != 0)
            return std::unexpected(fmt::format("invalid last Base64 character {} at offset {}",
                                               describe_char(text[i + data - 1]), i + data - 1));
        // The buffer has room: it is a piece, whose whole quanta leave room for two bytes, or
        // all of the text's.
        buffer[filled++] = static_cast<std::uint8_t>(v >> 16);
        if (data == 3) buffer[filled++] = static_cast<std::uint8_t>(v >> 8);
    }
    if (filled > 0) take(std::span<const std::uint8_t>(buffer.data(), filled));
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
