#pragma once
// The F-Log2 film-simulation LUTs inside the maker's package.
#include "app/luts/zip_archive.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::luts {

struct PackLut {
    std::string file_name;
    std::uint64_t entry_index = 0;
    std::uint32_t grid_size = 0;

    bool operator==(const PackLut&) const = default;
};

// Is this archive entry name an F-Log2 film LUT inside an "F-Log2" folder? Backslashes count as
// slashes.
std::optional<PackLut> flog2_lut(std::string_view entry_name, std::uint64_t index);

// Every such entry, in index order.
std::vector<PackLut> find_flog2_luts(const ZipArchive& archive);

}  // namespace vantrel::luts
