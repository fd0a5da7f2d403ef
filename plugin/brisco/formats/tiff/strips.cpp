// Strip and tile data of a directory as slices of the file's bytes.
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/contract.hpp"
#include "brisco/rawsource.hpp"

namespace brisco::formats::tiff {
namespace {

constexpr std::uint16_t STRIP_OFFSETS = 273;
constexpr std::uint16_t STRIP_BYTE_COUNTS = 279;
constexpr std::uint16_t TILE_OFFSETS = 324;
constexpr std::uint16_t TILE_BYTE_COUNTS = 325;

// Null stands for both a missing entry and a value as_long() does not serve, so callers that must
// tell them apart test has_entry() first.
const std::vector<std::uint32_t>* longs(const Ifd& d, std::uint16_t tag) {
    const TiffEntry* e = d.get_entry(tag);
    return e ? e->value.as_long() : nullptr;
}

TiffResult<Slice> slice(const RawSource& file, std::uint64_t start, std::uint64_t len) {
    auto s = file.subview(start, len);
    if (!s) return std::unexpected(TiffError::io(s.error()));
    return *s;
}

}  // namespace

// Strips win when a directory has both tags.
TiffResult<DataMode> Ifd::data_mode() const {
    if (has_entry(STRIP_OFFSETS)) return DataMode::Strips;
    if (has_entry(TILE_OFFSETS)) return DataMode::Tiles;
    return std::unexpected(TiffError::general("IFD has no StripOffsets or TileOffsets tag"));
}

TiffResult<StripData> Ifd::strip_data(const RawSource& file) const {
    if (!has_entry(STRIP_OFFSETS)) return std::unexpected(TiffError::general("IFD contains no strip data"));
    const auto* offsets = longs(*this, STRIP_OFFSETS);
    if (!offsets) return std::unexpected(TiffError::general("Invalid datatype for StripOffsets"));
    const auto* sizes = longs(*this, STRIP_BYTE_COUNTS);
    if (!sizes) return std::unexpected(TiffError::general("Invalid datatype for StripByteCounts"));
    // Offsets and sizes are paired by index, so lists of different length cannot be matched up.
    if (offsets->size() != sizes->size())
        return std::unexpected(TiffError::general(fmt::format(
            "Can't get data from strips: offsets has len {} but sizes has len {}", offsets->size(), sizes->size())));
    // Must come before the back() and front() calls below, which need at least one element.
    if (offsets->empty()) return std::unexpected(TiffError::general("IFD contains no strip data"));

    bool contiguous = true;
    // Offsets 100 and 150 with sizes 50 and 30 touch, since 100 + 50 = 150; the joint slice then
    // runs from 100 to 180. A single strip skips the loop and counts as contiguous.
    for (std::size_t i = 1; i < offsets->size(); ++i)
        if ((*offsets)[i] != (*offsets)[i - 1] + (*sizes)[i - 1]) contiguous = false;
    const std::uint32_t end = offsets->back() + sizes->back();

    StripData out;
    out.strips.reserve(offsets->size());
    for (std::size_t i = 0; i < offsets->size(); ++i) {
        // Stored offsets are relative to base. One strip that cannot be sliced fails the whole
        // call, so no partial list is returned.
        auto s = slice(file, std::uint32_t((*offsets)[i] + base), (*sizes)[i]);
        if (!s) return std::unexpected(s.error());
        out.strips.push_back(*s);
    }
    if (contiguous) {
        // The base is added to the start only; the length is a difference of two stored offsets,
        // in which it would cancel out.
        auto s = slice(file, std::uint32_t(offsets->front() + base), std::uint32_t(end - offsets->front()));
        if (!s) return std::unexpected(s.error());
        out.contiguous = *s;
    }
    return out;
}

// Looks at the number of offsets alone; the byte counts are not consulted. Callers of
// singlestrip_data() must have this hold first.
bool Ifd::contains_singlestrip_image() const {
    const TiffEntry* e = get_entry(STRIP_OFFSETS);
    return e && e->value.count() == 1;
}

TiffResult<Slice> Ifd::singlestrip_data(const RawSource& file) const {
    if (!contains_singlestrip_image()) contract_violation("assertion failed: self.contains_singlestrip_image()");
    // Reading through force_u32() also takes offsets stored in other numeric types, where
    // strip_data() insists on what as_long() serves.
    const std::uint32_t start = get_entry(STRIP_OFFSETS)->value.force_u32(0) + base;
    const TiffEntry* counts = get_entry(STRIP_BYTE_COUNTS);
    if (!counts) return std::unexpected(TiffError::general("tag not found"));
    // An empty or unconvertible byte count becomes 0 here and asks for a slice of length 0.
    const std::uint64_t len = counts->value.force_u64(0);
    return slice(file, start, len);
}

TiffResult<std::vector<Slice>> Ifd::tile_data(const RawSource& file) const {
    const auto* offsets = longs(*this, TILE_OFFSETS);
    if (!offsets) return std::unexpected(TiffError::general("Invalid datatype for TileOffsets"));
    const auto* sizes = longs(*this, TILE_BYTE_COUNTS);
    if (!sizes) return std::unexpected(TiffError::general("Invalid datatype for TileByteCounts"));
    // Surplus entries of the longer list are ignored: 4 offsets with 3 sizes give 3 tiles, and an
    // empty list gives an empty result, not an error.
    const std::size_t n = std::min(offsets->size(), sizes->size());
    std::vector<Slice> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto s = slice(file, (*offsets)[i], (*sizes)[i]);
        if (!s) return std::unexpected(s.error());
        out.push_back(*s);
    }
    return out;
}

}  // namespace brisco::formats::tiff
