#include "app/editor/eject/eject_rules.hpp"

#include "app/library/model/places.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::editor::eject {

using library::within;

std::string volume_label(const std::filesystem::path& volume) {
    const auto name = volume.filename();
    if (!name.empty() && name != "." && name != "..") return base::lossy_utf8(name.native());
    const auto trimmed = volume.parent_path().filename();
    if (volume.has_relative_path() && !trimmed.empty() && trimmed != "." && trimmed != "..")
        return base::lossy_utf8(trimmed.native());  // "/media/CARD/" names CARD
    return base::lossy_utf8(volume.native());
}

bool import_uses(const VolumeUsers& users, const std::filesystem::path& volume) {
    return users.importing && users.import_source &&
           (within(*users.import_source, volume) || within(volume, *users.import_source));
}

bool export_uses(const VolumeUsers& users, const std::filesystem::path& volume) {
    return users.exporting &&
           std::any_of(users.batch_paths.begin(), users.batch_paths.end(), [&](const auto& p) { return within(p, volume); });
}

std::vector<std::string> reasons(const VolumeUsers& users, const std::filesystem::path& volume) {
    std::vector<std::string> out;
    if (users.open_photo && within(*users.open_photo, volume)) out.emplace_back("a photo from it is open in the editor");
    if (import_uses(users, volume)) out.emplace_back("photos are being imported from it");
    if (export_uses(users, volume)) out.emplace_back("photos are being exported from or to it");
    return out;
}

std::string prompt_title(const std::string& label) { return fmt::format("Eject {}?", label); }

std::string prompt_message(const std::string& label, const std::vector<std::string>& reasons) {
    if (reasons.empty())
        return fmt::format("Make sure nothing else is using {}: other apps, or copies still being written. "
                           "Ejecting it while it's in use can lose data.",
                           label);
    return fmt::format("{} is in use:\n· {}\n\nEjecting it ends that first.", label, fmt::join(reasons, "\n· "));
}

}  // namespace vantrel::editor::eject
