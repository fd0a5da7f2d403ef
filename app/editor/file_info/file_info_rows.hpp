#pragma once
// The lines of the File Info window for the open photo: the file, the image, the Exif groups,
// the sensor's defects, the camera's recipe and every Exif field of the file.
#include "io/metadata/exposure.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::editor {

struct FileInfoRow {
    std::string label;
    std::string value;
    bool heading = false;
    bool operator==(const FileInfoRow&) const = default;
};

// What a RAW decode found of the sensor's defective pixels.
using PixelDefects = vantrel_io::metadata::DefectSummary;

struct FileInfoInputs {
    std::filesystem::path path;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> image_size;
    std::optional<std::pair<float, float>> crop_size;
    std::string details;
    // "Camera recipe: " then the recipe's lines joined with " · "; empty without a recipe.
    std::string recipe;
    std::string raw_engine;
    std::optional<PixelDefects> defects;
};

// Never fails: what can't be read only drops the rows that need it.
std::vector<FileInfoRow> file_info_rows(const FileInfoInputs& inputs);

// The "Format" row: the file's format by its name ("JPEG", "DNG", "RAF") and what the photo's
// details say of it besides the pixel size ("DNG · X100V · 14-bit RAW").
std::string format_text(const std::filesystem::path& path, std::string_view details);

// "1023 bytes", "1 KB", "1.0 MB", "1.00 GB": powers of two.
std::string file_size_text(std::uint64_t bytes);
// "2026-12-17 20:21:54 UTC".
std::string utc_time_text(std::filesystem::file_time_type time);

}  // namespace vantrel::editor
