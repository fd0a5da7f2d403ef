/*
 * Reads box headers, computes box ends and formats the texts used in errors and logs.
 * BoxHeader::read takes the size as stored, so a caller asks end() before it derives a position
 * from it.
 */
#include "brisco/formats/bmff/box.hpp"

#include <fmt/format.h>

namespace brisco::formats::bmff {

std::string fourcc_display(const FourCC& t) {
    std::string s;
    // Bytes outside 0x20 to 0x7E show as a dot, while the hexadecimal part keeps the exact value:
    // "moov / 6d6f6f76".
    for (std::uint8_t c : t) s += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
    return fmt::format("{} / {:02x}{:02x}{:02x}{:02x}", s, t[0], t[1], t[2], t[3]);
}

BmffError BmffError::box_not_found(std::string_view name) {
    return text(fmt::format("{} box not found, corrupt file?", name));
}

std::string BmffError::message() const {
    if (const auto* t = std::get_if<std::string>(&value_)) return *t;
    return fmt::format("I/O error: {}", std::get<IoError>(value_).message);
}

BmffResult<std::uint64_t> BoxHeader::end() const {
    // Tested before adding because the unsigned sum would wrap: offset 16 with size 2^64 - 1 would
    // give an end of 15.
    if (size > UINT64_MAX - offset)
        return std::unexpected(BmffError::text(fmt::format("Box size {} at {} passes the end of any file", size, offset)));
    return offset + size;
}

BmffResult<BoxHeader> BoxHeader::read(Cursor& c) {
    BoxHeader h;
    h.offset = c.position();
    auto size = c.read_u32(Endian::Big);
    if (!size) return std::unexpected(BmffError::io(size.error()));
    auto typ = c.read(4);
    if (!typ) return std::unexpected(BmffError::io(typ.error()));
    std::copy(typ->begin(), typ->end(), h.typ.begin());
    h.size = *size;
    // A 32-bit size of 1 announces a 64-bit size behind the type. It comes before the user type,
    // so the two reads can't be swapped.
    if (*size == 1) {
        auto large = c.read_u64(Endian::Big);
        if (!large) return std::unexpected(BmffError::io(large.error()));
        h.size = *large;
    }
    if (h.is("uuid")) {
        auto user = c.read(16);
        if (!user) return std::unexpected(BmffError::io(user.error()));
        h.uuid.emplace();
        std::copy(user->begin(), user->end(), h.uuid->begin());
    }
    h.header_len = c.position() - h.offset;
    return h;
}

}  // namespace brisco::formats::bmff
