#pragma once
// The tick rows of the copy-settings and save-preset dialogs and the group lists behind them:
// which group a row stands for, ticking a row or all of them, and writing the rows and the
// any-ticked flag into the dialogs' globals.
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/settings/settings.hpp"
#include "records/edit/copy_groups.hpp"

#include <QVariantList>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel::editor::copy_paste {

// The settings' group ids (`copy_groups`, `preset_groups`), in the edit's group order.
using settings::CopyGroup;
using vantrel_core::edit::Edit;

// The copy dialog's nine rows are the groups in id order; a negative row is the first, rows
// past them stand for nothing.
std::optional<CopyGroup> copy_row_group(int row);
// The save-preset dialog's seven rows: film simulation, light, curve, color, color shift, color
// mixer, effects (detail and lens are never part of a preset).
std::optional<CopyGroup> preset_row_group(int row);

// Ticks or unticks the row's group (the list stays sorted and free of repeats); false for a
// row that stands for no group.
bool tick_row(std::vector<CopyGroup>& groups, std::optional<CopyGroup> group, bool on);
// Every group (of the dialog's rows) or none.
void tick_all(std::vector<CopyGroup>& groups, bool on, bool preset_rows);

// Rows {name, detail, holds, chosen}: `holds` when the group of `source` differs from the
// default edit, `chosen` when the group is ticked.
QVariantList copy_rows(const Edit& source, std::span<const CopyGroup> ticked);
// `film_name` becomes the film-simulation row's note (empty: none).
QVariantList preset_rows(const Edit& look, std::span<const CopyGroup> chosen, const std::string& film_name);

// The rows and the flag that enables the dialog's confirming button.
void push_copy_rows(ui::globals::CopyPasteState& state, const Edit& source, std::span<const CopyGroup> ticked);
void push_preset_rows(ui::globals::PresetsState& state, const Edit& look, std::span<const CopyGroup> chosen,
                      const std::string& film_name);

}  // namespace vantrel::editor::copy_paste
