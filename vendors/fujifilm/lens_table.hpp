#pragma once
// The camera's own lens-correction profile stored in a RAF's raw container.
#include "engine/ops/lens/lens_parameters.hpp"
#include "vendors/fujifilm/file.hpp"
#include "vendors/fujifilm/tiff_cursor.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace vantrel_vendors::fujifilm {

using irisel::ops::lens::LensKnot;
using irisel::ops::lens::LensParameters;
using irisel::ops::lens::Perspective;

struct LensTags {
    std::vector<double> distortion;            // 0xF00B
    std::vector<double> chromatic_aberration;  // 0xF00F
    std::vector<double> vignetting;            // 0xF010
};

// Reads TIFF values straight from the file; offsets are relative to `base`.
class TiffFileReader {
public:
    TiffFileReader(const ReadOnlyFile& file, std::uint64_t base, bool big_endian)
        : file_(&file), base_(base), big_endian_(big_endian) {}

    std::optional<std::uint64_t> read(std::uint64_t offset, std::size_t size) const;
    std::optional<std::uint16_t> u16(std::uint64_t offset) const;
    std::optional<std::uint32_t> u32(std::uint64_t offset) const;
    // Whether `size` bytes from `offset` lie inside the file.
    bool holds(std::uint64_t offset, std::uint64_t size) const;

private:
    const ReadOnlyFile* file_;
    std::uint64_t base_;
    bool big_endian_;
};

namespace ifd {
std::vector<IfdEntry> read_entries_from_file(const TiffFileReader& reader, std::uint64_t ifd_offset);
}  // namespace ifd

// At most this many values of a lens tag are read: the knots use no more.
inline constexpr std::uint32_t lens_values_used = 28;

// The values of one entry as 64-bit floats; `failed` is set when a read fails.
std::vector<double> tiff_file_values(const TiffFileReader& reader, std::uint16_t type, std::uint64_t position,
                                     std::uint32_t count, bool& failed);

std::optional<LensTags> read_lens_tags(const std::filesystem::path& path);
LensParameters lens_knots(const LensTags& tags);
// None when the file has no profile or the profile changes nothing.
std::optional<LensParameters> read_lens_table(const std::filesystem::path& path);

}  // namespace vantrel_vendors::fujifilm
