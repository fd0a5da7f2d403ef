#pragma once
// What the editor opens at start: a path from the command line, else the last session.
#include "app/settings/settings.hpp"

#include <filesystem>
#include <optional>

namespace vantrel::editor::navigation {

struct FirstOpen {
    enum class Kind { Nothing, Photo, Folder };
    Kind kind = Kind::Nothing;
    std::filesystem::path path;
    // For a folder: the photo to select in it.
    std::optional<std::filesystem::path> select;
    bool operator==(const FirstOpen&) const = default;
};

// `in_photo_library` answers for the platform photo library (photos there are never reopened).
FirstOpen first_open(const std::optional<std::filesystem::path>& command_line, bool restore_session,
                     const std::optional<settings::LastSession>& session,
                     bool (*in_photo_library)(const std::filesystem::path&));

}  // namespace vantrel::editor::navigation
