#pragma once
// Names of batch-exported files: a template filled per photo, and a path nobody holds yet.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantrel_io::export_ {

// "{name}", "{date}" (YYYY-MM-DD of a capture date "YYYY:MM:DD HH:MM:SS") and "{seq}" (padded
// to the digits of the batch size) filled in; characters that paths can't hold become "-";
// white space then dots trimmed; an empty result gives the photo's own name.
std::string expand_name_template(std::string_view naming, std::string_view name,
                                 const std::optional<std::string>& capture_date, std::uint64_t sequence,
                                 std::uint64_t count);

// folder/stem.extension, else folder/stem-2.extension, -3 and on: the first that doesn't exist
// (links followed) and isn't among the paths already chosen in this batch. Creates nothing.
std::filesystem::path output_path(const std::filesystem::path& folder, std::string_view stem,
                                  std::string_view extension, const std::set<std::filesystem::path>& chosen);

// The extension of a format name: "jpg", "png" or "tif".
std::string_view format_extension(std::uint8_t format);

}  // namespace vantrel_io::export_
