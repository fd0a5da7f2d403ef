/*
 * Gathers what the editor holds about a photo into FileInfoInputs, has file_info_rows turn that
 * into lines, and puts the lines into the dialog state. The page being shown picks the photo:
 * Develop uses the open file, the library its current one. Nothing is kept between openings, and
 * without a photo the dialog state stays untouched.
 */
#include "app/editor/file_info/show_file_info.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/tools/raw_engine_notice.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "base/unicode.hpp"
#include "records/edit/geometry.hpp"
#include "vendors/fujifilm/summary.hpp"

#include <fmt/format.h>

namespace vantrel::editor {
namespace {

using vantrel_core::edit::RawEngine;

std::string raw_engine_text(const Editor& editor) {
    if (!editor.raw_engine_used) return {};
    const RawEngine used = *editor.raw_engine_used;
    // The engine stored with the saved edit is named only when it differs from the one used now,
    // so that a changed look can be traced to the change of engine.
    if (editor.saved_edit && editor.saved_edit->raw_engine && *editor.saved_edit->raw_engine != used)
        return fmt::format("{} (edited with {})", raw_engine_name(used), raw_engine_name(*editor.saved_edit->raw_engine));
    return std::string(raw_engine_name(used));
}

std::string recipe_text(const Editor& editor) {
    if (!editor.open || !editor.open->photo.facts.recipe) return {};
    const auto lines = vantrel_vendors::fujifilm::recipe_summary(*editor.open->photo.facts.recipe);
    if (lines.empty()) return {};
    // recipe_section relies on this shape: it strips the lead and splits at the separator, so the
    // two must change together.
    return fmt::format("Camera recipe: {}", fmt::join(lines, " · "));
}

}  // namespace

std::optional<FileInfoInputs> file_info_inputs(const Editor& editor) {
    if (!editor.file) return std::nullopt;
    FileInfoInputs in;
    in.path = *editor.file;
    // The embedded preview of a RAW file is not the photo: its size would mislead.
    if (editor.open && !editor.open->preview) in.image_size = std::pair{editor.open->width(), editor.open->height()};
    // An edit that keeps the whole photo sets no crop size, which drops the "Cropped" row instead
    // of repeating the dimensions.
    const auto& crop = editor.edit.crop;
    if (!vantrel_core::edit::is_whole_photo(crop))
        in.crop_size = std::pair{crop.rect.x1 - crop.rect.x0, crop.rect.y1 - crop.rect.y0};
    in.details = editor.photo_details;
    in.recipe = recipe_text(editor);
    in.raw_engine = raw_engine_text(editor);
    // Stays none when the decode reported no defect summary, and then there is no SENSOR section;
    // a summary with zero counts still gives one saying "None found".
    if (editor.open) in.defects = editor.open->photo.source.exposure.defects;
    return in;
}

std::optional<FileInfoInputs> file_info_inputs(const Editor& editor, bool library_shown) {
    if (!library_shown) return file_info_inputs(editor);
    const auto current = editor.library ? editor.library->current_path() : std::nullopt;
    if (!current) return std::nullopt;
    // The editor's knowledge applies only if its open file is the library's current photo. For
    // another photo just the path is filled in, so the rows are those the file itself yields: no
    // dimensions, recipe or RAW engine.
    if (editor.file && library::same_path(*editor.file, *current)) return file_info_inputs(editor);
    FileInfoInputs in;
    in.path = *current;
    return in;
}

void show_file_info(Editor& editor, ui::globals::DialogsState& state, bool library_shown) {
    const auto inputs = file_info_inputs(editor, library_shown);
    if (!inputs) return;
    QVariantList rows;
    for (const auto& row : file_info_rows(*inputs))
        rows.push_back(QVariantMap{{"label", QString::fromStdString(row.label)},
                                   {"value", QString::fromStdString(row.value)},
                                   {"heading", row.heading}});
    // The rows and the name are replaced before the open flag is set, so the window doesn't open
    // on the previous photo's lines.
    state.file_info_rows()->reset_rows(std::move(rows));
    state.set_file_info_name(QString::fromStdString(base::lossy_utf8(inputs->path.filename().native())));
    state.set_file_info_open(true);
}

void install_show_file_info(const callbacks::Wiring& w) {
    auto& state = w.globals.get<ui::globals::DialogsState>();
    shared::install(state.show_file_info_callback, w.cell,
                    [&state](Editor& editor, ui::MainWindowRoot& window) {
                        // The page is asked for at each call, not at installation, since the user
                        // can switch between library and Develop in between.
                        show_file_info(editor, state, !window.editor_showing());
                    });
}

}  // namespace vantrel::editor
