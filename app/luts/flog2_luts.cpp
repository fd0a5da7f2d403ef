#include "app/luts/flog2_luts.hpp"

#include "vendors/fujifilm/lut_scan.hpp"

#include <algorithm>

namespace vantrel::luts {

std::optional<PackLut> flog2_lut(std::string_view entry_name, std::uint64_t index) {
    std::string name(entry_name);
    std::ranges::replace(name, '\\', '/');
    if (name.find("/F-Log2/") == std::string::npos) return std::nullopt;
    std::string file_name = name.substr(name.rfind('/') + 1);
    const auto grid = vantrel_vendors::fujifilm::parse_lut_file_name(file_name);
    if (!grid || *grid == 0) return std::nullopt;
    return PackLut{std::move(file_name), index, *grid};
}

std::vector<PackLut> find_flog2_luts(const ZipArchive& archive) {
    std::vector<PackLut> found;
    for (std::uint64_t i = 0; i < archive.entry_count(); ++i)
        if (auto lut = flog2_lut(archive.entry_name(i), i)) found.push_back(std::move(*lut));
    return found;
}

}  // namespace vantrel::luts
