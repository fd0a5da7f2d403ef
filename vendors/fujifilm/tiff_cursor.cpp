/*
 * Decodes TIFF numbers and directory entries from a byte slice through a bounds-checked cursor.
 * Directory reading and value reading both seek relative to the cursor's base, then use its
 * fixed-size reads, so they share and move one position. An entry records only where its value
 * field lies; the value is decoded by a later call with that position.
 */
#include "vendors/fujifilm/tiff_cursor.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantrel_vendors::fujifilm {

bool TiffCursor::seek(std::uint64_t offset) {
    // The base is tested first so that the subtraction can't wrap, and the offset is never added
    // before it is known to fit. An offset exactly at the end succeeds with nothing remaining.
    if (base_ > bytes_.size() || offset > bytes_.size() - base_) {
        position_ = bytes_.size();
        return false;
    }
    position_ = base_ + static_cast<std::size_t>(offset);
    return true;
}

std::optional<std::uint64_t> TiffCursor::read(std::size_t size) {
    // The position never passes the end, so this difference can't wrap.
    if (bytes_.size() - position_ < size) {
        position_ = bytes_.size();
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t b = bytes_[position_ + i];
        // Bytes 01 02 give 258 in big-endian order and 513 in little-endian.
        value |= big_endian_ ? b << (8 * (size - 1 - i)) : b << (8 * i);
    }
    position_ += size;
    return value;
}

std::optional<std::uint8_t> TiffCursor::u8() {
    const auto v = read(1);
    return v ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*v)) : std::nullopt;
}
std::optional<std::uint16_t> TiffCursor::u16() {
    const auto v = read(2);
    return v ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*v)) : std::nullopt;
}
std::optional<std::uint32_t> TiffCursor::u32() {
    const auto v = read(4);
    return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
}
std::optional<std::uint64_t> TiffCursor::u64() { return read(8); }

std::uint32_t tiff_type_size(std::uint16_t type) {
    switch (type) {
        case 1: case 6: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
    }
}

namespace ifd {

std::vector<IfdEntry> read_entries(TiffCursor& cursor, std::uint64_t ifd_offset) {
    std::vector<IfdEntry> entries;
    if (!cursor.seek(ifd_offset)) return entries;
    const auto count = cursor.u16();
    if (!count) return entries;
    // The count comes from the file, so the reservation is capped by the 12-byte entries that
    // could still fit.
    entries.reserve(std::min<std::size_t>(*count, cursor.remaining() / 12));
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint64_t start = ifd_offset + 2 + 12 * std::uint64_t{i};
        // Seeking afresh for each entry keeps the loop independent of where the last reads
        // stopped.
        if (!cursor.seek(start)) break;
        if (cursor.remaining() < 12) break;
        IfdEntry e;
        // The 12-byte check above is what allows these reads to be dereferenced untested.
        e.tag = *cursor.u16();
        e.type = *cursor.u16();
        e.count = *cursor.u32();
        // Tag, type and count take 2 + 2 + 4 bytes, so the value field starts 8 bytes in.
        e.value_position = start + 8;
        entries.push_back(e);
    }
    return entries;
}

}  // namespace ifd

std::int64_t saturate_to_i64(double value) {
    if (std::isnan(value)) return 0;
    // This literal rounds up to 2^63 as a double, so the test must include equality: casting 2^63
    // itself would be undefined.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> tiff_value(TiffCursor& cursor, std::uint16_t type, std::uint64_t position) {
    if (!cursor.seek(position)) return std::nullopt;
    switch (type) {
        case 1: if (auto v = cursor.u8()) return std::int64_t{*v}; break;
        case 3: if (auto v = cursor.u16()) return std::int64_t{*v}; break;
        case 4: if (auto v = cursor.u32()) return std::int64_t{*v}; break;
        // The narrow signed cast comes before widening to keep the sign: byte 0xFF gives -1 here
        // but 255 as type 1.
        case 6: if (auto v = cursor.u8()) return std::int64_t{static_cast<std::int8_t>(*v)}; break;
        case 8: if (auto v = cursor.u16()) return std::int64_t{static_cast<std::int16_t>(*v)}; break;
        case 9: if (auto v = cursor.u32()) return std::int64_t{static_cast<std::int32_t>(*v)}; break;
        case 5: {
            // Separate statements fix the read order, numerator before denominator; 7 over 2 then
            // gives 3.
            const auto n = cursor.u32();
            const auto d = cursor.u32();
            if (!n || !d) break;
            return saturate_to_i64(static_cast<double>(*n) / static_cast<double>(*d == 0 ? 1 : *d));
        }
        case 10: {
            const auto n = cursor.u32();
            const auto d = cursor.u32();
            if (!n || !d) break;
            const std::int32_t den = std::max<std::int32_t>(static_cast<std::int32_t>(*d), 1);
            return saturate_to_i64(static_cast<double>(static_cast<std::int32_t>(*n)) / den);
        }
        // The integer read has already settled the byte order, so its bits are reinterpreted as a
        // float, not converted.
        case 11: if (auto v = cursor.u32()) return saturate_to_i64(std::bit_cast<float>(*v)); break;
        case 12: if (auto v = cursor.u64()) return saturate_to_i64(std::bit_cast<double>(*v)); break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace vantrel_vendors::fujifilm
