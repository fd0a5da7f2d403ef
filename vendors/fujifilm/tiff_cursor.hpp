#pragma once
// Reading TIFF structures held in memory (the Exif block and the maker notes of a RAF's JPEG).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrel_vendors::fujifilm {

// A position in a byte slice; offsets are relative to `base`. A read that would cross the end
// of the slice fails and leaves the position at the end.
class TiffCursor {
public:
    TiffCursor(std::span<const std::uint8_t> bytes, std::size_t base, bool big_endian)
        : bytes_(bytes), base_(base), big_endian_(big_endian) {}

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t base() const { return base_; }
    bool big_endian() const { return big_endian_; }

    // Moves to `offset` (relative to the base); false, at the end, when it lies beyond the slice.
    bool seek(std::uint64_t offset);
    std::optional<std::uint8_t> u8();
    std::optional<std::uint16_t> u16();
    std::optional<std::uint32_t> u32();
    std::optional<std::uint64_t> u64();
    // The bytes left from the position to the end of the slice.
    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    std::optional<std::uint64_t> read(std::size_t size);

    std::span<const std::uint8_t> bytes_;
    std::size_t base_ = 0;
    bool big_endian_ = false;
    std::size_t position_ = 0;
};

struct IfdEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    // Where the entry's 4-byte value field lies, relative to the cursor's base.
    std::uint64_t value_position = 0;
};

// The size in bytes of one element of a numeric TIFF type; 0 for the types not read here.
std::uint32_t tiff_type_size(std::uint16_t type);

namespace ifd {
// The entries of the IFD at `ifd_offset` that lie wholly inside the data, in order.
std::vector<IfdEntry> read_entries(TiffCursor& cursor, std::uint64_t ifd_offset);
}  // namespace ifd

// One numeric value of a TIFF type at `position`, as a signed 64-bit integer (truncated towards
// zero, saturated, NaN giving 0); none for a read past the end or a type that isn't numeric.
std::optional<std::int64_t> tiff_value(TiffCursor& cursor, std::uint16_t type, std::uint64_t position);

// Truncation towards zero with saturation; NaN gives 0.
std::int64_t saturate_to_i64(double value);

}  // namespace vantrel_vendors::fujifilm
