#pragma once
// What an eject asks before it starts: the volume's label, what of the editor still uses the
// volume, and the prompt's texts.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::editor::eject {

// The volume's last component as text (invalid UTF-8 replaced); the whole path when it has none.
std::string volume_label(const std::filesystem::path& volume);

struct VolumeUsers {
    std::optional<std::filesystem::path> open_photo;
    bool importing = false;
    std::optional<std::filesystem::path> import_source;
    bool exporting = false;
    // A running batch's photos, then its destination folder.
    std::vector<std::filesystem::path> batch_paths;
};

// The reasons in prompt order; paths compared by component.
std::vector<std::string> reasons(const VolumeUsers& users, const std::filesystem::path& volume);
bool import_uses(const VolumeUsers& users, const std::filesystem::path& volume);
bool export_uses(const VolumeUsers& users, const std::filesystem::path& volume);

std::string prompt_title(const std::string& label);
std::string prompt_message(const std::string& label, const std::vector<std::string>& reasons);

// The notice's text for an eject of `label` that failed with `error`, the text of the desktop's
// eject command ("gio: /media/CARD: …") or why it couldn't be run: failures the program knows
// in its own words, any other with the command's words after them, never bare.
std::string failure_text(const std::string& label, std::string_view error);

}  // namespace vantrel::editor::eject
