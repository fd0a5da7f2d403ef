#pragma once
// Finding the camera maker's F-Log2 film-simulation LUT files in a folder tree. Only names are
// looked at; loading a chosen file is the engine's work.
#include "vendors/fujifilm/recipe.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel_vendors::fujifilm {

struct LutEntry {
    std::uint32_t grid_size = 0;  // 0 when the name states none
    FilmSimulation film = FilmSimulation::provia;
    std::filesystem::path path;

    bool operator==(const LutEntry&) const = default;
};

// None when the name isn't an F-Log2 film LUT name, else its grid size (0 when it states none).
std::optional<std::uint32_t> parse_lut_file_name(std::string_view name);

// The film code's name part ("_to_PROVIA_"), empty for films that never get a LUT.
std::string_view lut_name_part(FilmSimulation film);

// Every recognised file under `root`, in the order the walk met them.
std::vector<LutEntry> find_lut_files(const std::filesystem::path& root);

// One file per film simulation, the largest grid preferred, ordered by film code. A missing or
// unreadable folder gives an empty list.
std::vector<std::pair<FilmSimulation, std::filesystem::path>> scan_lut_folder(const std::filesystem::path& root);

}  // namespace vantrel_vendors::fujifilm
