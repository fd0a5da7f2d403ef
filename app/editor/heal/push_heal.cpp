/*
 * Copies the editor's spot removal state into the UI's HealState and reads the tool's settings
 * back from it. A push sends the tool, the selection and the grabbed part first, then the list
 * rows and the canvas marks, which the overlay frame converts from photo fractions to canvas
 * positions. The settings of the selected spot travel in a separate call, so an ordinary push
 * leaves the panel's values alone.
 */
#include "app/editor/heal/push_heal.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/view/overlay_paths.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/heal.hpp"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace vantrel::editor::heal {
namespace {

using vantrel_core::edit::HealMode;

ui::globals::HealState& state_of(ui::MainWindowRoot& window) {
    return ui::globals::UiGlobals::of(window).get<ui::globals::HealState>();
}

}  // namespace

void push_spot_marks(Editor& editor, ui::globals::HealState& state, const view::OverlayFrame& frame) {
    const auto& spots = editor.edit.spots;
    // Set before the early return, so it stays current while another tool is active.
    state.set_has_spots(!spots.empty());
    if (editor.tool != Tool::Heal || !editor.open) {
        if (state.spots()->count() != 0) {
            state.spots()->reset_rows({});
            state.markers()->reset_rows({});
            state.set_arrows(QString());
        }
        return;
    }
    const std::optional<std::size_t> selected = editor.selected_spot;
    QVariantList labels;
    // Starts from the row count and turns false at the first difference. From then on no row is
    // read, so a spot list longer than the shown one never asks for a row past the end.
    bool same = state.spots()->count() == static_cast<int>(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& s = spots[i];
        const QString label = QString::fromStdString(view::spot_label(s.radius));
        const bool clone = s.mode == HealMode::Clone, chosen = selected == i;
        if (same) {
            const QVariantMap row = state.spots()->at(static_cast<int>(i)).toMap();
            same = row.value("label").toString() == label && row.value("clone").toBool() == clone &&
                   row.value("selected").toBool() == chosen;
        }
        labels.push_back(QVariantMap{{"label", label}, {"size", label}, {"clone", clone}, {"selected", chosen}});
    }
    if (!same) state.spots()->reset_rows(std::move(labels));

    QVariantList markers;
    std::string arrows;
    const float long_side = frame.long_side();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& s = spots[i];
        const view::Point at = frame.to_canvas(frame.photo_point(s.center[0], s.center[1]));
        const view::Point from = frame.to_canvas(frame.photo_point(s.source[0], s.source[1]));
        // A radius is a fraction of the long side: 0.05 with a long side of 6000 gives 300, which
        // is then scaled to the canvas.
        const float r = frame.to_canvas(s.radius * long_side);
        markers.push_back(QVariantMap{{"radius", r}, {"source_x", from.x}, {"source_y", from.y}, {"x", at.x}, {"y", at.y},
                                      {"selected", selected == i}});
        view::append_arrow(arrows, at, from, r);
    }
    state.markers()->set_rows(markers);
    state.set_arrows(QString::fromStdString(arrows));
    state.set_spot_selected(selected && *selected < spots.size());
    // The brush size is a percentage of the long side, so size 5 draws the same circle as a spot
    // of radius 0.05.
    state.set_brush_radius(frame.to_canvas(state.size() / 100.0f * long_side));
}

void push_heal(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = state_of(window);
    state.set_tool_active(editor.tool == Tool::Heal);
    const int selected = editor.selected_spot ? static_cast<int>(*editor.selected_spot) : -1;
    state.set_selected_spot(selected);
    state.set_spot_selected(selected >= 0 && static_cast<std::size_t>(selected) < editor.edit.spots.size());
    // While a new spot is being sized, the part shown before stays; it returns to 0 only when no
    // spot is selected.
    if (editor.spot_gesture && editor.spot_gesture->part != kNewSpot)
        state.set_selected_part(editor.spot_gesture->part);
    else if (selected < 0)
        state.set_selected_part(0);
    push_spot_marks(editor, state, overlay_frame(editor));
}

void push_heal_brush(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.selected_spot || *editor.selected_spot >= editor.edit.spots.size()) return;
    const auto& s = editor.edit.spots[*editor.selected_spot];
    auto& state = state_of(window);
    // The selection first: whoever follows the values reads them as the selected spot's.
    state.set_selected_spot(static_cast<int>(*editor.selected_spot));
    state.set_mode(s.mode == HealMode::Clone ? 1 : 0);
    state.set_size(shown_size(s.radius));
    state.set_feather(shown_percent(s.feather));
    state.set_opacity(shown_percent(s.opacity));
}

SpotSettings read_heal_settings(ui::MainWindowRoot& window) {
    const auto& state = state_of(window);
    return {state.mode(), state.size(), state.feather(), state.opacity()};
}

SourceFinder source_finder(Editor& editor) {
    // The image is fetched once, here, and the returned finder shares ownership of it, so it
    // outlives this call and each search reads the same picture. Later edits need a new finder.
    // Without an image the finder answers with the centre itself.
    std::shared_ptr<const irisel::RgbaImage8> image;
    if (editor.open) image = editor.open->pipeline().render_current_image();
    return [image](Fraction centre, float radius) -> Fraction {
        if (!image) return centre;
        const vantrel_core::look::RgbaView view{image->samples, image->width, image->height};
        const auto p = vantrel_core::look::heal::find_source(view, {centre[0], centre[1]}, radius);
        return {p.x, p.y};
    };
}

}  // namespace vantrel::editor::heal
