#pragma once
// What each dialog asks the file chooser: kind, filters, title, starting folder and suggested
// name. Built anew for every call; nothing is remembered between dialogs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform::desktop::dialogs {

enum class DialogKind { open_file, choose_folder, save_file };

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // lower case, without the dot

    bool operator==(const FileFilter&) const = default;
};

struct DialogRequest {
    DialogKind kind = DialogKind::open_file;
    std::vector<FileFilter> filters;
    std::optional<std::filesystem::path> start_folder;
    std::optional<std::string> suggested_name;
    std::optional<std::string> title;
};

DialogRequest photos_request();
// An empty starting folder counts as none.
DialogRequest folder_request(std::string title, std::optional<std::filesystem::path> start = std::nullopt);
DialogRequest preset_request();
// An empty starting folder counts as none.
DialogRequest catalog_request(std::string title, std::optional<std::filesystem::path> start);
DialogRequest catalog_copy_request(std::string suggested_name);
// An empty starting folder counts as none.
DialogRequest export_file_request(std::string_view base_name, std::string_view extension,
                                  std::optional<std::filesystem::path> start = std::nullopt);
DialogRequest watermark_request();

// JPEG, PNG, TIFF, sorted stably with those listing `extension` (exactly) first.
std::vector<FileFilter> export_filters(std::string_view extension);

}  // namespace vantrel::platform::desktop::dialogs
