/*
 * Keeps the preset list and the presets folder in step: loading, saving, deleting and importing
 * user presets, and carrying a preset's copy inside an edit. Built-in presets must come first in
 * the list, with user presets sorted behind them. Saving and deleting change the disk first and
 * the list afterwards, so a failed file operation leaves the list as it was. Clashes are judged
 * ignoring ASCII case, while find_by_name wants the exact name.
 */
#include "core/look/presets.hpp"

#include "base/files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <fmt/std.h>
#include <system_error>

#include <unistd.h>

namespace vantrel_core::look::presets {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view log_target = "vantrel_core::look::presets";

std::string lower(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Folds A to Z and nothing else: "SEPIA" equals "sepia", but "É" and "é" stay different.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

// The list's size when there are no user presets, which makes insert_sorted append.
std::size_t first_user(const PresetList& list) {
    return static_cast<std::size_t>(std::find_if(list.begin(), list.end(), [](const Preset& p) { return !p.builtin; }) -
                                    list.begin());
}

// symlink_status does not follow links, so a dangling link counts as an existing entry and its
// name is not reused.
bool exists_entry(const fs::path& p) {
    std::error_code ec;
    (void)fs::symlink_status(p, ec);
    return !ec;
}

bool is_preset_file(const fs::path& p) {
    const std::string name = p.filename().string();
    const auto dot = name.rfind('.');
    // A leading dot is no extension: ".vpr" is refused, "Sepia.VPR" accepted.
    if (dot == std::string::npos || dot == 0) return false;
    const std::string_view ext = std::string_view(name).substr(dot + 1);
    return equal_ignoring_ascii_case(ext, "vpr") || equal_ignoring_ascii_case(ext, "json");
}

// Decodes one scalar value of valid UTF-8 at `i`; returns its length in bytes.
std::size_t scalar_length(std::string_view s, std::size_t i) {
    // The lead byte tells the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3. This holds for
    // valid UTF-8 with i at the start of a scalar, which file_stem_for ensures.
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}
// Joins the payload bits: for "é", bytes C3 A9, 3 shifted left by 6 plus 0x29 gives 0xE9.
char32_t scalar_at(std::string_view s, std::size_t i, std::size_t n) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    switch (n) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

std::string_view trim_white_space_and_dots(std::string_view s) {
    // Repeats until nothing changes, since removing dots can expose white space and the other way
    // round: ". .a" becomes " .a", then "a". The result points into the caller's text, which must
    // outlive it.
    for (;;) {
        std::string_view t = base::trim_white_space(s);
        while (!t.empty() && t.front() == '.') t.remove_prefix(1);
        while (!t.empty() && t.back() == '.') t.remove_suffix(1);
        if (t.size() == s.size()) return t;
        s = t;
    }
}

// Places the preset behind those with an equal key, matching the stable sort in load_user_presets.
// This relies on the user part of the list being sorted already.
void insert_sorted(PresetList& list, Preset preset, std::size_t& position) {
    const std::string key = lower(preset.name);
    auto it = list.begin() + static_cast<std::ptrdiff_t>(first_user(list));
    while (it != list.end() && !(lower(it->name) > key)) ++it;
    position = static_cast<std::size_t>(it - list.begin());
    list.insert(it, std::move(preset));
}

// Compares the exact name. Callers pass a copy, because erasing moves elements about and a
// reference to a name inside the list could change during the pass.
void remove_user_named(PresetList& list, const std::string& name) {
    std::erase_if(list, [&](const Preset& p) { return !p.builtin && p.name == name; });
}

std::string with_causes(const base::Error& e) { return e.full(); }

}  // namespace

std::string file_stem_for(std::string_view raw_name) {
    // Invalid bytes are dealt with first, because the scalar functions below take valid UTF-8 for
    // granted.
    const std::string valid = base::lossy_utf8(raw_name);
    const std::string_view name = base::trim_white_space(valid);
    std::string out;
    std::size_t count = 0;
    // The limit of 80 counts scalars rather than bytes, so a cut never splits a character.
    for (std::size_t i = 0; i < name.size() && count < 80; ++count) {
        const std::size_t n = scalar_length(name, i);
        const char32_t c = scalar_at(name, i, n);
        const bool replaced = c < 32 || (c >= 127 && c <= 159) || c == '/' || c == '\\' || c == ':' || c == '*' ||
                              c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        if (replaced) out += '-';
        else out.append(name.substr(i, n));
        i += n;
    }
    // Trimmed after the cut, which may have left a space or dot at the end. "a/b: c" gives "a-b-
    // c"; "..." leaves nothing and becomes "Preset".
    const std::string_view trimmed = trim_white_space_and_dots(out);
    return trimmed.empty() ? std::string("Preset") : std::string(trimmed);
}

std::optional<std::string> validate_name(const PresetList& list, std::string_view name) {
    const std::string_view trimmed = base::trim_white_space(name);
    if (trimmed.empty()) return "Enter a name";
    // A user preset of the same name is no obstacle here, because save_user_preset replaces it.
    for (const Preset& p : list)
        if (p.builtin && equal_ignoring_ascii_case(p.name, trimmed)) return "A built-in preset has this name";
    return std::nullopt;
}

std::optional<std::size_t> find_by_name(const PresetList& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    return std::nullopt;
}

std::vector<std::string> user_preset_names(const PresetList& list) {
    std::vector<std::string> out;
    for (const Preset& p : list)
        if (!p.builtin) out.push_back(p.name);
    return out;
}

std::vector<std::pair<fs::path, std::string>> load_user_presets(PresetList& list, const fs::path& folder) {
    // Happens before the folder is read, so a missing or unreadable folder leaves just the
    // built-in presets.
    std::erase_if(list, [](const Preset& p) { return !p.builtin; });
    std::vector<fs::path> files;
    std::error_code ec;
    // An error while opening or advancing ends the loop without failing the load; files gathered
    // until then are still used.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind_error;
        if (fs::is_regular_file(it->path(), kind_error) && is_preset_file(it->path())) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same result on each load and settles the
    // order of presets with equal keys.
    std::sort(files.begin(), files.end());

    std::vector<Preset> accepted;
    std::vector<std::pair<fs::path, std::string>> skipped;
    for (const fs::path& path : files) {
        auto text = base::read_file(path, preset_file_limit);
        if (!text) {
            skipped.emplace_back(path, with_causes(text.error()));
            continue;
        }
        auto preset = from_file_json(*text);
        if (!preset) {
            skipped.emplace_back(path, with_causes(preset.error()));
            continue;
        }
        // Compared with built-in presets alone, as the list holds nothing else until the accepted
        // ones are appended.
        const bool clash = std::any_of(list.begin(), list.end(), [&](const Preset& p) {
            return p.builtin && equal_ignoring_ascii_case(p.name, preset->name);
        });
        if (clash) {
            skipped.emplace_back(path, fmt::format("a preset called \"{}\" exists already", preset->name));
            continue;
        }
        preset->builtin = false;
        preset->file = path;
        if (equal_ignoring_ascii_case(path.extension().string(), ".json")) {
            fs::path moved = path;
            moved.replace_extension(".vpr");
            std::error_code rename_error;
            // rename would silently replace an existing target, so a .json file whose .vpr name is
            // taken keeps its name. The preset is accepted either way, with the path that is in
            // force.
            if (!exists_entry(moved)) {
                fs::rename(path, moved, rename_error);
                if (!rename_error) preset->file = moved;
            }
        }
        accepted.push_back(std::move(*preset));
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const Preset& a, const Preset& b) { return lower(a.name) < lower(b.name); });
    for (Preset& p : accepted) list.push_back(std::move(p));
    for (const auto& [path, message] : skipped) base::log::warn(log_target, "Preset {} skipped: {}", path.string(), message);
    return skipped;
}

base::Result<std::size_t> save_user_preset(PresetList& list, const fs::path& folder, Preset preset) {
    if (auto message = validate_name(list, preset.name)) return base::fail(*message);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(fmt::format("couldn't create {}", folder.string()), base::Error(ec.message()));

    // Points into the list, so the list must not change until the last use of this pointer.
    const Preset* replaced = nullptr;
    for (const Preset& p : list)
        if (!p.builtin && equal_ignoring_ascii_case(p.name, preset.name)) {
            replaced = &p;
            break;
        }
    fs::path path;
    // A replaced preset keeps its file: saving "sepia" over "Sepia" from Sepia.vpr writes to
    // Sepia.vpr again.
    if (replaced && replaced->file) {
        path = *replaced->file;
    } else {
        const std::string stem = file_stem_for(preset.name);
        path = folder / (stem + ".vpr");
        // Different names can share a stem, as "a/b" and "a:b" both give "a-b"; the second is then
        // stored as "a-b 2.vpr".
        for (unsigned n = 2; exists_entry(path); ++n) path = folder / fmt::format("{} {}.vpr", stem, n);
    }
    preset.builtin = false;
    preset.file = path;
    if (auto written = base::write_file_atomic(path, to_file_json(preset)); !written) {
        return base::fail(fmt::format("couldn't write {}", path.string()), written.error());
    }
    // The old entry goes before the new one is inserted, so the returned position counts the list
    // without it.
    if (replaced) remove_user_named(list, std::string(replaced->name));
    std::size_t position = 0;
    insert_sorted(list, std::move(preset), position);
    return position;
}

base::Result<void> delete_user_preset(PresetList& list, std::string_view name) {
    const std::string_view trimmed = base::trim_white_space(name);
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Preset& p) { return !p.builtin && equal_ignoring_ascii_case(p.name, trimmed); });
    if (it == list.end()) return base::fail(fmt::format("there's no preset of yours called \"{}\"", name));
    if (it->file) {
        // A file that is already gone counts as deleted. Other failures return before the list is
        // touched, so the entry stays.
        if (::unlink(it->file->c_str()) != 0 && errno != ENOENT) {
            return base::fail(fmt::format("couldn't delete {}", it->file->string()), base::os_error(errno));
        }
    }
    remove_user_named(list, std::string(it->name));
    return {};
}

base::Result<Preset> read_preset_file(const fs::path& chosen) {
    auto text = base::read_file(chosen, preset_file_limit);
    if (!text) return base::fail(fmt::format("couldn't read {}", chosen.string()), text.error());
    return from_file_json(*text);
}

base::Result<std::size_t> import_preset(PresetList& list, const fs::path& folder, Preset preset) {
    const std::string base_name(base::trim_white_space(preset.name));
    const auto taken = [&](const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const Preset& p) { return equal_ignoring_ascii_case(p.name, name); });
    };
    // Numbers are added to the original name, giving "Sepia 2" and then "Sepia 3" rather than
    // "Sepia 2 3". Built-in names count as taken as well.
    for (unsigned n = 2; taken(preset.name); ++n) preset.name = fmt::format("{} {}", base_name, n);
    return save_user_preset(list, folder, std::move(preset));
}

base::Result<std::size_t> import_preset_file(PresetList& list, const fs::path& folder, const fs::path& chosen) {
    auto preset = read_preset_file(chosen);
    if (!preset) return std::unexpected(preset.error());
    return import_preset(list, folder, std::move(*preset));
}

}  // namespace vantrel_core::look::presets

namespace vantrel_core::look {

void refresh_preset_copy(edit::Edit& edit, const presets::PresetList& list) {
    if (!edit.preset) {
        edit.preset_copy.reset();
        return;
    }
    // If the named preset is not in the list, the old copy stays, as preset_from_copy needs it. A
    // built-in preset clears the copy, because to_copy returns none.
    if (auto i = presets::find_by_name(list, *edit.preset)) edit.preset_copy = list[*i].to_copy();
}

std::optional<edit::Edit> preset_from_copy(const edit::Edit& edit, const presets::PresetList& list) {
    // Nothing to do while the preset still exists, or when there is no name or no copy to work
    // from.
    if (!edit.preset || presets::find_by_name(list, *edit.preset) || !edit.preset_copy) return std::nullopt;
    edit::Edit out = edit;
    const PresetCopy& copy = *edit.preset_copy;
    out.develop = DevelopParameters::layered_on(copy.adjustments, edit.develop);
    // The film's built-in preset takes the lost preset's place, found by its display name; without
    // a film, or with one the list lacks, it is "None".
    out.preset = copy.film && presets::find_by_name(list, *copy.film) ? *copy.film : std::string("None");
    // The copy's adjustments have gone into develop by now, so the copy is no longer needed.
    out.preset_copy.reset();
    return out;
}

}  // namespace vantrel_core::look
