#pragma once
// The header of an ISO base media box and the error of the box readers. All numbers of the
// format are big-endian.
#include "brisco/cursor.hpp"
#include "brisco/io_error.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace brisco::formats::bmff {

using FourCC = std::array<std::uint8_t, 4>;
using Uuid = std::array<std::uint8_t, 16>;

constexpr FourCC fourcc(std::string_view s) {
    return {static_cast<std::uint8_t>(s[0]), static_cast<std::uint8_t>(s[1]), static_cast<std::uint8_t>(s[2]),
            static_cast<std::uint8_t>(s[3])};
}

// The four characters, then " / " and the value in hexadecimal.
std::string fourcc_display(const FourCC& typ);

// A failure of the box readers: a text, or the I/O error of a short read.
class BmffError {
public:
    static BmffError text(std::string t) { return BmffError(std::move(t)); }
    static BmffError io(IoError e) { return BmffError(std::move(e)); }
    // "{} box not found, corrupt file?" with the box name.
    static BmffError box_not_found(std::string_view name);

    bool is_io() const { return std::holds_alternative<IoError>(value_); }
    std::string message() const;
    friend bool operator==(const BmffError&, const BmffError&) = default;

private:
    explicit BmffError(std::string t) : value_(std::move(t)) {}
    explicit BmffError(IoError e) : value_(std::move(e)) {}
    std::variant<std::string, IoError> value_;
};

template <class T>
using BmffResult = std::expected<T, BmffError>;

struct BoxHeader {
    // The box size including the header.
    std::uint64_t size = 0;
    FourCC typ{};
    std::optional<Uuid> uuid;
    // Position of the box's first byte.
    std::uint64_t offset = 0;
    // 8, 16 with a 64-bit size or a user type, 32 with both.
    std::uint64_t header_len = 0;

    // The end of the box, or a failure when offset + size passes 2^64.
    BmffResult<std::uint64_t> end() const;
    bool is(std::string_view name) const { return typ == fourcc(name); }

    // Reads the header at the cursor's position; the cursor is left after it.
    static BmffResult<BoxHeader> read(Cursor& cursor);
};

}  // namespace brisco::formats::bmff
