/*
 * Builds the preset picker's rows from the preset list, the favourites and the photo's camera, and
 * writes them to the window. The first namespace works only on a `PickerContext` and returns plain
 * rows, each with a parallel target giving the list position it selects. The editor part fills
 * that context, turns the rows into variant maps and pushes them with the selection, the film
 * state and the settings page's names. Positions refer to the list as it was when the rows were
 * built, so a changed list needs a new push.
 */
#include "app/editor/presets/presets_list.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/presets/film_state.hpp"
#include "app/platform/desktop/folders.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"
#include "vendors/for_make.hpp"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace vantrel::image_develop::presets {
namespace {

// Compares names exactly, case included.
bool is_favourite(const PickerContext& context, std::string_view name) {
    return std::find(context.favourites.begin(), context.favourites.end(), name) != context.favourites.end();
}

// True only when the photo names a maker that the vendor table recognises; no open photo means
// false.
bool film_vendor_camera(const PickerContext& context) {
    return context.camera_make && vantrel_vendors::for_make(*context.camera_make).has_value();
}

bool noted(std::span<const std::size_t> positions, std::size_t i) {
    return std::find(positions.begin(), positions.end(), i) != positions.end();
}

}  // namespace

// A film look needs a recognised maker, a loaded LUT set and an entry for that very film. The
// tests run in this order so that `luts` is checked before it is used.
bool available(const PickerContext& context, const vantrel_core::look::Preset& preset) {
    if (!preset.film) return true;
    return film_vendor_camera(context) && context.luts && context.luts->has_entry(*preset.film);
}

PickerRow preset_row(const PickerContext& context, std::size_t position, int group) {
    const auto& preset = context.presets[position];
    PickerRow row;
    row.name = preset.name;
    if (preset.builtin && preset.film && context.camera_film && *preset.film == *context.camera_film) row.badge = "CAMERA";
    row.group = group;
    row.kind = PickerRow::Preset;
    // The list's first preset stands for "None", so it is left unnamed, which also keeps it from
    // being offered as a favourite.
    row.named = position != 0;
    row.favourite = is_favourite(context, preset.name);
    return row;
}

// Adds a row and a target together each time, so that the two vectors stay index for index. The
// header's `group` is its own row index, and its members repeat it: a header at row 4 with no
// presets is followed by a placeholder at row 5 with group 4.
void push_group(PickerRows& out, const PickerContext& context, std::string_view header, std::string_view placeholder,
                std::span<const std::size_t> positions) {
    const int header_row = static_cast<int>(out.rows.size());
    out.rows.push_back({std::string(header), {}, header_row, PickerRow::Header, false, false});
    out.targets.emplace_back();
    if (positions.empty()) {
        out.rows.push_back({std::string(placeholder), {}, header_row, PickerRow::Placeholder, false, false});
        out.targets.emplace_back();
        return;
    }
    for (const std::size_t position : positions) {
        out.rows.push_back(preset_row(context, position, header_row));
        out.targets.emplace_back(position);
    }
}

// Take the list None, A, B with A and B the user's own and B a favourite, on a camera of no known
// maker. The rows are None, FAVES, B, USER, A and their targets 0, none, 2, none, 1.
PickerRows build_rows(const PickerContext& context) {
    const auto& list = context.presets;
    PickerRows out;
    // This row is present even when the list is empty, which gives `selected_row` a row 0 to fall
    // back on.
    out.rows.push_back({"None", {}, -1, PickerRow::Preset, false, false});
    out.targets.emplace_back(0);

    std::vector<std::size_t> faves;
    for (const auto& name : context.favourites) {
        // Starts at 1 because position 0 already has its row. The order is that of the favourites,
        // not of the list, and a favourite whose preset is gone adds nothing.
        for (std::size_t i = 1; i < list.size(); ++i) {
            if (list[i].name != name) continue;
            if (available(context, list[i])) faves.push_back(i);
            // Only the first preset of a name counts, even when it is unavailable.
            break;
        }
    }
    // FAVES disappears when empty, whereas USER keeps its header and shows a placeholder.
    if (!faves.empty()) {
        const int header_row = static_cast<int>(out.rows.size());
        out.rows.push_back({"FAVES", {}, header_row, PickerRow::Header, false, false});
        out.targets.emplace_back();
        for (const std::size_t position : faves) {
            out.rows.push_back(preset_row(context, position, header_row));
            out.targets.emplace_back(position);
        }
    }

    std::vector<std::size_t> user;
    // Favourites are left out here since they already have a row above; film presets that can't
    // apply to this camera are hidden.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (!list[i].builtin && available(context, list[i]) && !noted(faves, i)) user.push_back(i);
    push_group(out, context, "USER", "No presets", user);

    // The group depends on the maker alone, so a known camera without loaded LUTs still gets the
    // header, with the placeholder telling why it is empty.
    if (film_vendor_camera(context)) {
        std::vector<std::size_t> films;
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i].film && available(context, list[i]) && !noted(faves, i)) films.push_back(i);
        push_group(out, context, "VENDOR", "No film simulation LUTs", films);
    }
    return out;
}

// Goes from name to list position, then from position to the first row with that target. With the
// rows None, FAVES, B, USER, A, the name "A" is position 1 and gives row 4.
int selected_row(const PickerRows& built, const PresetList& presets, const std::optional<std::string>& current) {
    std::size_t wanted = 0;
    if (current) {
        const auto at = std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.name == *current; });
        if (at != presets.end()) wanted = static_cast<std::size_t>(at - presets.begin());
    }
    // An empty target never equals a position, so headers and placeholders can't be marked.
    for (std::size_t r = 0; r < built.targets.size(); ++r)
        if (built.targets[r] == wanted) return static_cast<int>(r);
    return 0;
}

}  // namespace vantrel::image_develop::presets

namespace vantrel::editor {
namespace {

namespace picker = image_develop::presets;

const picker::PresetList& preset_list_of(const Editor& editor) {
    static const picker::PresetList none;
    return editor.looks ? editor.looks->presets : none;
}

// The context only refers to the editor's list and favourites, so it must not outlive this call;
// the rows returned own their text.
picker::PickerRows picker_rows_of(const Editor& editor, const CameraFacts& facts) {
    const picker::PickerContext context{preset_list_of(editor), editor.settings.favourite_presets, facts.make,
                                        facts.film, editor.looks ? editor.looks->luts.get() : nullptr};
    return picker::build_rows(context);
}

// `preset_of_row` reads `is_header`, `kind` and `name` back from this map to find the preset, so
// those keys and the numbers of `Kind` must stay in step with it.
QVariantMap variant_row(const picker::PickerRow& row) {
    const bool header = row.kind == picker::PickerRow::Header;
    return QVariantMap{
        {QStringLiteral("name"), QString::fromStdString(row.name)},
        {QStringLiteral("badge"), QString::fromStdString(row.badge)},
        {QStringLiteral("group"), row.group},
        {QStringLiteral("kind"), static_cast<int>(row.kind)},
        {QStringLiteral("named"), row.named},
        {QStringLiteral("favourite"), row.favourite},
        // The names the picker's row item reads.
        {QStringLiteral("is_header"), header},
        {QStringLiteral("can_favourite"), row.kind == picker::PickerRow::Preset && row.named},
        {QStringLiteral("is_favourite"), row.favourite},
    };
}

}  // namespace

// Without an open photo there is no make and no film, and `looks_match` is false. A photo that
// carries no recipe still gives its make.
CameraFacts camera_facts(const Editor& editor) {
    CameraFacts out;
    if (!editor.open) return out;
    const auto& facts = editor.open->photo.facts;
    out.make = facts.make;
    if (facts.recipe) out.film = facts.recipe->film;
    // Stays false until the looks are loaded.
    out.looks_match = editor.looks && vantrel_core::look::looks_apply(facts, *editor.looks->luts);
    return out;
}

// Builds the rows afresh instead of keeping the last ones, so the targets fit the picker only
// while the list, the favourites and the photo are unchanged since the last push.
std::vector<std::optional<std::size_t>> preset_row_targets(const Editor& editor) {
    return picker_rows_of(editor, camera_facts(editor)).targets;
}

// Takes the camera facts once and uses them for the rows and the flags, so that these agree with
// each other. Call it after any change to the list, the favourites, the chosen preset or the open
// photo.
void push_presets(Editor& editor, ui::MainWindowRoot& window) {
    auto& globals = ui::globals::UiGlobals::of(window);
    const CameraFacts facts = camera_facts(editor);
    const auto built = picker_rows_of(editor, facts);
    const auto& list = preset_list_of(editor);

    QVariantList rows;
    for (const auto& row : built.rows) rows.push_back(variant_row(row));
    auto& state = globals.get<ui::globals::PresetsState>();
    // The rows go in before the selection, because the selected index counts in the new rows.
    state.presets()->set_rows(rows);
    state.set_selected_row(picker::selected_row(built, list, editor.edit.preset));
    state.set_film_looks(facts.looks_match);
    // Needs both a film recorded by the camera and the setting that follows it; whether that
    // film's LUT is loaded plays no part.
    state.set_camera_film_auto(facts.film.has_value() &&
                               editor.settings.default_look.kind == vantrel_core::look::DefaultLook::Kind::Camera);

    push_film_state(editor, window);

    QVariantList names;
    for (const auto& name : vantrel_core::look::presets::user_preset_names(list)) names.push_back(QString::fromStdString(name));
    auto& settings = globals.get<ui::globals::SettingsState>();
    settings.user_presets()->set_rows(names);
    const auto folder = platform::desktop::presets_folder();
    // An empty text tells the settings page that there is no presets folder.
    settings.set_presets_folder(folder ? QString::fromStdString(folder->string()) : QString());
}

}  // namespace vantrel::editor

namespace vantrel::editor::presets {

// Changes the editor's list in place and pushes nothing; `on_reload` follows it with
// `push_presets` so that the picker shows the result.
void reload(Editor& editor) {
    const auto folder = platform::desktop::presets_folder();
    if (!folder || !editor.looks) return;
    vantrel_core::look::presets::load_user_presets(editor.looks->presets, *folder);
}

}  // namespace vantrel::editor::presets
