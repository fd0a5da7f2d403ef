/*
 * Holds the decisions and wording of an eject as functions of their arguments alone, with no
 * editor, window or thread involved. One part tells from a snapshot of users whether a volume is
 * in use, and the same tests decide both what the prompt lists and what gets stopped. The other
 * part turns paths and error texts into sentences for the user.
 */
#include "app/editor/eject/eject_rules.hpp"

#include "app/library/model/places.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::editor::eject {

using library::within;

// A root path such as "/" has no name to take, so it is shown whole.
std::string volume_label(const std::filesystem::path& volume) {
    const auto name = volume.filename();
    if (!name.empty() && name != "." && name != "..") return base::lossy_utf8(name.native());
    const auto trimmed = volume.parent_path().filename();
    if (volume.has_relative_path() && !trimmed.empty() && trimmed != "." && trimmed != "..")
        return base::lossy_utf8(trimmed.native());  // "/media/CARD/" names CARD
    return base::lossy_utf8(volume.native());
}

// Tested both ways round: importing from /media/CARD/DCIM uses /media/CARD, and so does importing
// from /media, which contains the card.
bool import_uses(const VolumeUsers& users, const std::filesystem::path& volume) {
    return users.importing && users.import_source &&
           (within(*users.import_source, volume) || within(volume, *users.import_source));
}

bool export_uses(const VolumeUsers& users, const std::filesystem::path& volume) {
    return users.exporting &&
           std::any_of(users.batch_paths.begin(), users.batch_paths.end(), [&](const auto& p) { return within(p, volume); });
}

// An empty result means not in use, which lets request_eject skip the prompt. Each entry is worded
// to stand as a bullet in prompt_message.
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
    // The join puts bullets only between the reasons, so the first one's bullet is part of the
    // format text.
    return fmt::format("{} is in use:\n· {}\n\nEjecting it ends that first.", label, fmt::join(reasons, "\n· "));
}

namespace {

// Ignores case for ASCII letters only and whatever the locale; the other bytes, such as those of
// UTF-8 names, must match exactly.
bool holds(std::string_view text, std::string_view part) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// The command's message without its name and the path it echoes ("gio: /media/CARD: …").
std::string_view message_of(std::string_view error) {
    // "gio: /media/CARD: No such device" becomes "No such device". The part before the colon is
    // cut only if it contains a slash, so a message with a colon of its own keeps its beginning.
    // The view returned points into the caller's text.
    constexpr std::string_view command = "gio: ";
    if (error.starts_with(command)) error.remove_prefix(command.size());
    const auto colon = error.find(": ");
    if (colon != std::string_view::npos && error.substr(0, colon).find('/') != std::string_view::npos)
        error.remove_prefix(colon + 2);
    return error;
}

}  // namespace

// The order matters: known causes are looked for anywhere in the text first, and only then do the
// prefixes decide, so a "gio:" error that mentions "busy" gets the advice to close the other
// program.
std::string failure_text(const std::string& label, std::string_view error) {
    constexpr std::string_view refused = "the system refused";
    if (holds(error, "containing mount") && holds(error, "not found"))
        return fmt::format("{} isn't mounted any more: it may have been taken out already.", label);
    if (holds(error, "busy"))
        return fmt::format("Another program is still using {}: close it, then eject {} again.", label, label);
    if (holds(error, "not authorized") || holds(error, "not permitted") || holds(error, "permission denied"))
        return fmt::format("The system doesn't let VANTReL eject {}.", label);
    // What follows the prefix is kept: "the system refused: locked" gives "The system refused to
    // eject CARD: locked."
    if (error.starts_with(refused))
        return fmt::format("The system refused to eject {}{}.", label, error.substr(refused.size()));
    // The command itself couldn't be started: its own error has no "gio: " before it.
    if (!error.starts_with("gio:"))
        return fmt::format("VANTReL couldn't run the desktop's eject command (gio): {}.", error);
    auto message = message_of(error);
    // The sentence below adds its own full stop.
    if (message.ends_with('.')) message.remove_suffix(1);
    return fmt::format("The system couldn't eject {}: {}.", label, message);
}

}  // namespace vantrel::editor::eject
