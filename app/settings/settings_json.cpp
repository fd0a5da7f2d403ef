/*
 * Turns the settings record into JSON text and back, and prepares a copy that can always be
 * written. Reading maps a key to its index in a name table and a switch on that index fills one
 * field, so a table and its switch must stay in step; writing spells out the same keys by hand, in
 * the same order. A save first takes the copy from storable and passes it to to_json, which
 * refuses paths that are not UTF-8. A load hands from_json bytes already checked as UTF-8 and gets
 * either a whole record or an error, never a half-filled one.
 */
#include "app/settings/export_options_json.hpp"
#include "app/settings/read_fields.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/settings_names.hpp"
#include "base/unicode.hpp"
#include "records/json/writer.hpp"

namespace vantrel::settings {
namespace {

using namespace detail;

// A name's position here is the case number in from_json: "export" is at index 2 and is read by
// case 2. A key inserted in the middle shifts the cases after it, and to_json has to write it at
// the same place. display_space_offer_pending is absent on purpose, since it belongs to one run
// only.
constexpr std::string_view settings_names[] = {
    "show_embedded_raw_preview", "fuji_lut_dir", "export", "import", "display_space", "show_histogram",
    "default_look", "fix_pixel_defects", "raw_engine", "auto_download_luts", "favourite_presets",
    "copy_groups", "preset_groups", "keep_edits_in_folders", "cards_as_collections", "external_thumbnails",
    "local_thumbnails", "cloud_hidden", "cloud_backup_edits", "cloud_backup_to", "cloud_backups_kept",
    "thumbnail_cache_mb", "device_id", "check_for_updates", "crash_reports", "crash_reports_asked",
    "last_session", "hidden_warnings"};
// Catches a key added or dropped without a look at the switch in from_json. It compares the count
// only, so two names swapped by mistake would still compile and fill each other's fields.
static_assert(std::size(settings_names) == 28);

constexpr std::string_view import_names[] = {"folder", "by_date", "videos"};
constexpr std::string_view session_names[] = {"folder", "photo", "editing"};
// read_look compares against these positions directly: 0 is none, 1 is camera, 2 is the variant
// that carries a preset name.
constexpr std::string_view look_names[] = {"none", "camera", "preset"};

// Starts from the defaults of ImportOptions, so a member whose case doesn't run keeps its default,
// such as by_date = true. The default branch stands for index 2, "videos"; a fourth name would
// land there too unless it gets a case of its own.
Result<ImportOptions> read_import(TextReader& in) {
    ImportOptions out;
    const RecordInfo info{"struct ImportOptions", import_names};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.folder, read_optional(in, read_path));
        case 1: return assign(out.by_date, read_bool(in));
        default: return assign(out.videos, read_bool(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

// The mask 0b101 has bits 0 and 2 set, the positions of "folder" and "editing" in session_names;
// bit 1 is clear, so "photo" may be left out. Reordering the names means changing the mask and the
// cases with them.
Result<LastSession> read_session(TextReader& in) {
    LastSession out;
    // folder and editing are required.
    const RecordInfo info{"struct LastSession", session_names, 0b101};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.folder, read_path(in));
        case 1: return assign(out.photo, read_optional(in, read_path));
        default: return assign(out.editing, read_bool(in));
        }
    });
    if (!r) return std::unexpected(r.error());
    return out;
}

// "none", "camera", {"preset": "name"}; the unit values also as {"none": null}.
Result<DefaultLook> read_look(TextReader& in) {
    // The kind of the next value picks the form: a string is a bare variant name, an object holds
    // one variant with its value, and any other kind is an error.
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind == Kind::String) {
        auto name = in.read_string();
        if (!name) return std::unexpected(name.error());
        auto index = vantrel_core::edit::detail::find_variant(in, *name, look_names);
        if (!index) return std::unexpected(index.error());
        if (*index == 0) return DefaultLook::none();
        if (*index == 1) return DefaultLook::camera();
        // Only index 2 gets here: the bare string "preset" lacks the name of the preset to use, so
        // it is refused rather than read as a look without a name.
        return std::unexpected(in.invalid_type_found("unit variant", "newtype variant"));
    }
    if (*kind != Kind::Object) return std::unexpected(in.not_a_variant());
    auto name = in.begin_variant_object();
    if (!name) return std::unexpected(name.error());
    auto index = vantrel_core::edit::detail::find_variant(in, *name, look_names);
    if (!index) return std::unexpected(index.error());
    DefaultLook look;
    // Only "preset" carries text. For {"preset": "Soft"} the name is read first, then the string
    // "Soft" becomes the look's preset.
    if (*index == 2) {
        auto preset = read_text(in);
        if (!preset) return std::unexpected(preset.error());
        look = DefaultLook::named(std::move(*preset));
    } else {
        // The object form of a variant without data must hold null: {"camera": null} gives the
        // camera look, while {"camera": 1} is an error. The null has to be consumed before the
        // object can be closed.
        auto value_kind = in.peek();
        if (!value_kind) return std::unexpected(value_kind.error());
        if (*value_kind != Kind::Null) return std::unexpected(in.invalid_type("unit"));
        if (auto r = in.read_null(); !r) return std::unexpected(r.error());
        look = *index == 0 ? DefaultLook::none() : DefaultLook::camera();
    }
    if (auto r = in.end_variant_object(); !r) return std::unexpected(r.error());
    return look;
}

// Writes the path's native bytes unchanged, or null when there is none. The caller has to have
// checked that the bytes are UTF-8, as to_json does before it writes anything.
void write_path(json::Writer& out, const std::optional<std::filesystem::path>& path) {
    if (path) {
        out.value_string(path->native());
    } else {
        out.value_null();
    }
}

// Keeps the list's own order and any duplicates; an empty list becomes an empty array, which is
// distinct from the key being absent, where the field would keep its default.
template <class E>
void write_enum_list(json::Writer& out, const std::vector<E>& values) {
    out.begin_array();
    for (E v : values) out.value_string(value_name(v));
    out.end_array();
}

void write_texts(json::Writer& out, const std::vector<std::string>& texts) {
    out.begin_array();
    for (const auto& t : texts) out.value_string(t);
    out.end_array();
}

// Uses the shorter of the two forms read_look accepts: "none" and "camera" as plain strings, a
// preset as {"preset": "name"}. The Preset case breaks out of the switch to reach the object code
// below it.
void write_look(json::Writer& out, const DefaultLook& look) {
    switch (look.kind) {
    case DefaultLook::Kind::None: out.value_string("none"); return;
    case DefaultLook::Kind::Camera: out.value_string("camera"); return;
    case DefaultLook::Kind::Preset: break;
    }
    out.begin_object();
    out.key("preset");
    out.value_string(look.preset);
    out.end_object();
}

// A path that isn't set passes, because it is written as null and has no bytes to check.
bool utf8_path(const std::optional<std::filesystem::path>& path) {
    return !path || base::is_valid_utf8(path->native());
}

}  // namespace

// Fields start at the defaults of Settings and are overwritten one by one as their keys turn up.
// The first error ends the read and drops everything read so far; load_from then starts with the
// defaults and keeps the file aside. Ranges are not looked at here: load_from brings the JPEG
// quality into 1 to 100 afterwards.
json::Result<Settings> Settings::from_json(std::string_view text) {
    TextReader in(text);
    Settings out;
    const RecordInfo info{"struct Settings", settings_names};
    auto r = read_object(in, info, [&](std::size_t i) -> Result<void> {
        switch (i) {
        case 0: return assign(out.show_embedded_raw_preview, read_bool(in));
        case 1: return assign(out.fuji_lut_dir, read_optional(in, read_path));
        case 2: return assign(out.export_options, read_export_options(in));
        case 3: return assign(out.import_options, read_import(in));
        case 4: return assign(out.display_space, read_enum<OutputSpace>(in));
        case 5: return assign(out.show_histogram, read_bool(in));
        case 6: return assign(out.default_look, read_look(in));
        case 7: return assign(out.fix_pixel_defects, read_bool(in));
        case 8: return assign(out.raw_engine, read_enum<RawEngine>(in));
        case 9: return assign(out.auto_download_luts, read_bool(in));
        case 10: return assign(out.favourite_presets, read_list(in, read_text));
        case 11: return assign(out.copy_groups, read_list(in, read_enum<CopyGroup>));
        case 12: return assign(out.preset_groups, read_list(in, read_enum<CopyGroup>));
        case 13: return assign(out.keep_edits_in_folders, read_bool(in));
        case 14: return assign(out.cards_as_collections, read_bool(in));
        case 15: return assign(out.external_thumbnails, read_enum<SpeedOrAccuracy>(in));
        case 16: return assign(out.local_thumbnails, read_enum<SpeedOrAccuracy>(in));
        case 17: return assign(out.cloud_hidden, read_list(in, read_enum<CloudService>));
        case 18: return assign(out.cloud_backup_edits, read_bool(in));
        case 19: return assign(out.cloud_backup_to, read_optional(in, read_enum<CloudService>));
        case 20: return assign(out.cloud_backups_kept, read_u32(in));
        case 21: return assign(out.thumbnail_cache_mb, read_u32(in));
        case 22: return assign(out.device_id, read_text(in));
        case 23: return assign(out.check_for_updates, read_bool(in));
        case 24: return assign(out.crash_reports, read_bool(in));
        case 25: return assign(out.crash_reports_asked, read_bool(in));
        case 26: return assign(out.last_session, read_optional(in, read_session));
        // Index 27, "hidden_warnings", the last of the 28 names. A new key at the end of the table
        // needs this turned into a numbered case first, or its value would be read into this list.
        default: return assign(out.hidden_warnings, read_list(in, read_text));
        }
    });
    if (!r) return std::unexpected(r.error());
    // The record must be the whole text, so the result is returned only once the reader has also
    // accepted what follows the closing brace.
    if (auto end = in.finish(); !end) return std::unexpected(end.error());
    return out;
}

base::Result<std::string> Settings::to_json() const {
    // Covers each path the record writes, before the first byte of output. A path field added to
    // Settings belongs both here and in storable; if storable misses it, one bad path makes
    // to_json fail and the save is given up.
    const bool paths_ok = utf8_path(fuji_lut_dir) && utf8_path(import_options.folder) &&
                          utf8_path(export_options.watermark.graphic) &&
                          (!last_session || (utf8_path(last_session->folder) && utf8_path(last_session->photo)));
    if (!paths_ok) return base::fail("path contains invalid UTF-8 characters");

    json::Writer out(json::Style::Pretty);
    out.begin_object();
    out.key("show_embedded_raw_preview");
    out.value_bool(show_embedded_raw_preview);
    out.key("fuji_lut_dir");
    write_path(out, fuji_lut_dir);
    out.key("export");
    write_export_options(out, export_options);
    out.key("import");
    out.begin_object();
    out.key("folder");
    write_path(out, import_options.folder);
    out.key("by_date");
    out.value_bool(import_options.by_date);
    out.key("videos");
    out.value_bool(import_options.videos);
    out.end_object();
    out.key("display_space");
    out.value_string(value_name(display_space));
    out.key("show_histogram");
    out.value_bool(show_histogram);
    out.key("default_look");
    write_look(out, default_look);
    out.key("fix_pixel_defects");
    out.value_bool(fix_pixel_defects);
    out.key("raw_engine");
    out.value_string(value_name(raw_engine));
    out.key("auto_download_luts");
    out.value_bool(auto_download_luts);
    out.key("favourite_presets");
    write_texts(out, favourite_presets);
    out.key("copy_groups");
    write_enum_list(out, copy_groups);
    out.key("preset_groups");
    write_enum_list(out, preset_groups);
    out.key("keep_edits_in_folders");
    out.value_bool(keep_edits_in_folders);
    out.key("cards_as_collections");
    out.value_bool(cards_as_collections);
    out.key("external_thumbnails");
    out.value_string(value_name(external_thumbnails));
    out.key("local_thumbnails");
    out.value_string(value_name(local_thumbnails));
    out.key("cloud_hidden");
    write_enum_list(out, cloud_hidden);
    out.key("cloud_backup_edits");
    out.value_bool(cloud_backup_edits);
    out.key("cloud_backup_to");
    if (cloud_backup_to) {
        out.value_string(value_name(*cloud_backup_to));
    } else {
        out.value_null();
    }
    out.key("cloud_backups_kept");
    // Widened to 64 bits for the writer only; from_json reads it back with read_u32, and the
    // field's type keeps it within that range.
    out.value_u64(cloud_backups_kept);
    out.key("thumbnail_cache_mb");
    out.value_u64(thumbnail_cache_mb);
    out.key("device_id");
    out.value_string(device_id);
    out.key("check_for_updates");
    out.value_bool(check_for_updates);
    out.key("crash_reports");
    out.value_bool(crash_reports);
    out.key("crash_reports_asked");
    out.value_bool(crash_reports_asked);
    out.key("last_session");
    // No session is written as null. Otherwise folder and editing are both written, as
    // read_session requires them, and photo is null when no photo was open.
    if (last_session) {
        out.begin_object();
        out.key("folder");
        out.value_string(last_session->folder.native());
        out.key("photo");
        write_path(out, last_session->photo);
        out.key("editing");
        out.value_bool(last_session->editing);
        out.end_object();
    } else {
        out.value_null();
    }
    out.key("hidden_warnings");
    write_texts(out, hidden_warnings);
    out.end_object();
    return out.take();
}

// Works on a copy, so the running program keeps its original paths and texts and only the file
// gets the changed ones. Paths are dropped because a repaired path would name a different file;
// texts are repaired because an altered character still leaves them readable. write_to logs each
// name put in `changed`.
Settings Settings::storable(std::vector<std::string>* changed) const {
    Settings out = *this;
    auto note = [&](std::string_view field) {
        if (changed) changed->emplace_back(field);
    };
    auto path = [&](std::optional<std::filesystem::path>& p, std::string_view field) {
        if (!utf8_path(p)) {
            p.reset();
            note(field);
        }
    };
    auto text = [&](std::string& t, std::string_view field) {
        if (!base::is_valid_utf8(t)) {
            t = base::lossy_utf8(t);
            note(field);
        }
    };
    // Notes the field once for each repaired entry, so two bad names in favourite_presets put
    // "favourite_presets" in the list twice.
    auto texts = [&](std::vector<std::string>& list, std::string_view field) {
        for (auto& t : list) text(t, field);
    };
    path(out.fuji_lut_dir, "fuji_lut_dir");
    path(out.import_options.folder, "import.folder");
    path(out.export_options.watermark.graphic, "export.watermark.graphic");
    // A session can't be stored without its folder, which read_session requires, so a bad folder
    // drops the whole session. A bad photo costs only the photo, and the folder is still there for
    // the next run.
    if (out.last_session) {
        if (!base::is_valid_utf8(out.last_session->folder.native())) {
            out.last_session.reset();
            note("last_session.folder");
        } else {
            path(out.last_session->photo, "last_session.photo");
        }
    }
    text(out.export_options.metadata.artist, "export.metadata.artist");
    text(out.export_options.metadata.copyright, "export.metadata.copyright");
    text(out.export_options.watermark.text, "export.watermark.text");
    text(out.export_options.watermark.font, "export.watermark.font");
    text(out.export_options.naming, "export.naming");
    // The preset's name is written for this kind only; for the other two write_look ignores it, so
    // there is nothing to repair or report.
    if (out.default_look.kind == DefaultLook::Kind::Preset) text(out.default_look.preset, "default_look");
    texts(out.favourite_presets, "favourite_presets");
    text(out.device_id, "device_id");
    texts(out.hidden_warnings, "hidden_warnings");
    return out;
}

}  // namespace vantrel::settings

#include <algorithm>

namespace vantrel::settings {

// Erasing first means switching on a group that is already there doesn't double it. With {Light,
// Color}, switching Curve on appends it and sorts to {Light, Curve, Color}. Duplicates of other
// groups, say from a hand-edited file, stay.
void toggle_group(std::vector<CopyGroup>& groups, CopyGroup group, bool on) {
    std::erase(groups, group);
    if (!on) return;
    groups.push_back(group);
    std::sort(groups.begin(), groups.end());
}

}  // namespace vantrel::settings
