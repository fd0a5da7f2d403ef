/*
 * Keeps two fixed row orders, one for each dialog, and uses them both ways: to turn a clicked row
 * into its group and to build the rows from an edit and the ticked list. The ticked lists belong
 * to the caller and are changed in place; after a change the caller pushes the rows again, which
 * rebuilds them whole.
 */
#include "app/editor/copy_paste/group_rows.hpp"

#include <QVariantMap>

#include <algorithm>
#include <array>

namespace vantrel::editor::copy_paste {

namespace {

constexpr std::array<CopyGroup, 7> preset_row_groups = {CopyGroup::Preset, CopyGroup::Light,      CopyGroup::Curve,
                                                        CopyGroup::Color,  CopyGroup::ColorShift, CopyGroup::ColorMixer,
                                                        CopyGroup::Effects};

bool ticked_in(std::span<const CopyGroup> groups, CopyGroup group) {
    return std::ranges::find(groups, group) != groups.end();
}

QVariantMap row(const QString& name, const QString& detail, bool holds, bool chosen) {
    return {{"name", name}, {"detail", detail}, {"holds", holds}, {"chosen", chosen}};
}

// The cast below relies on both enums numbering their groups alike, so a new group has to go into
// both at the same place.
static_assert(static_cast<int>(CopyGroup::Effects) == static_cast<int>(vantrel_core::edit::CopyGroup::Effects) &&
              static_cast<int>(CopyGroup::Lens) == static_cast<int>(vantrel_core::edit::CopyGroup::Lens));

vantrel_core::edit::CopyGroup edit_group(CopyGroup group) {
    return static_cast<vantrel_core::edit::CopyGroup>(group);
}

// Must stay in id order: `tick_all` copies this list without sorting it.
constexpr std::array<CopyGroup, 9> all_groups = {CopyGroup::Preset,     CopyGroup::Light,  CopyGroup::Curve,
                                                 CopyGroup::Color,      CopyGroup::ColorShift, CopyGroup::ColorMixer,
                                                 CopyGroup::Detail,     CopyGroup::Lens,   CopyGroup::Effects};

// The length is passed along because a string view need not end in a null character.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Row -1 gives Preset, row 8 Effects and row 9 nothing.
std::optional<CopyGroup> copy_row_group(int row) {
    if (row >= static_cast<int>(all_groups.size())) return std::nullopt;
    return all_groups[static_cast<std::size_t>(std::max(row, 0))];
}

// Row numbers differ from the copy dialog's: row 6 is Effects here but Detail there. A negative
// row stands for nothing instead of the first group.
std::optional<CopyGroup> preset_row_group(int row) {
    if (row < 0 || row >= static_cast<int>(preset_row_groups.size())) return std::nullopt;
    return preset_row_groups[static_cast<std::size_t>(row)];
}

bool tick_row(std::vector<CopyGroup>& groups, std::optional<CopyGroup> group, bool on) {
    if (!group) return false;
    settings::toggle_group(groups, *group, on);
    return true;
}

void tick_all(std::vector<CopyGroup>& groups, bool on, bool preset_rows) {
    groups.clear();
    if (!on) return;
    if (preset_rows) {
        groups.assign(preset_row_groups.begin(), preset_row_groups.end());
        // The rows follow the dialog's order, while the stored list has to be in id order.
        std::ranges::sort(groups);
    } else {
        groups.assign(all_groups.begin(), all_groups.end());
    }
}

QVariantList copy_rows(const Edit& source, std::span<const CopyGroup> ticked) {
    QVariantList rows;
    for (CopyGroup group : all_groups) {
        rows.append(row(q(vantrel_core::edit::display_name(edit_group(group))), QString(),
                        vantrel_core::edit::group_is_edited(edit_group(group), source), ticked_in(ticked, group)));
    }
    return rows;
}

QVariantList preset_rows(const Edit& look, std::span<const CopyGroup> chosen, const std::string& film_name) {
    QVariantList rows;
    for (CopyGroup group : preset_row_groups) {
        // The film row has its own title and is the one row with a note.
        const bool film = group == CopyGroup::Preset;
        rows.append(row(film ? QStringLiteral("Film simulation") : q(vantrel_core::edit::display_name(edit_group(group))),
                        film ? q(film_name) : QString(), vantrel_core::edit::group_is_edited(edit_group(group), look),
                        ticked_in(chosen, group)));
    }
    return rows;
}

void push_copy_rows(ui::globals::CopyPasteState& state, const Edit& source, std::span<const CopyGroup> ticked) {
    state.groups()->set_rows(copy_rows(source, ticked));
    // The flag follows the ticks alone: a ticked group that the source never edited still counts.
    state.set_any_chosen(!ticked.empty());
}

void push_preset_rows(ui::globals::PresetsState& state, const Edit& look, std::span<const CopyGroup> chosen,
                      const std::string& film_name) {
    state.details()->set_rows(preset_rows(look, chosen, film_name));
    state.set_groups_chosen(!chosen.empty());
}

}  // namespace vantrel::editor::copy_paste
