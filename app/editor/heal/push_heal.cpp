#include "app/editor/heal/push_heal.hpp"

#include "app/editor/load/open_photo_record.hpp"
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

float size_of(float radius) { return std::round(radius * 1000.0f) / 10.0f; }

// A photo fraction on the canvas, in logical pixels, through the view's turn.
std::array<double, 2> canvas_point(const Editor& editor, Fraction p, float w, float h) {
    const ViewTransform view = current_view(editor);
    const float k = view.scale * scale_factor(editor);
    const float cx = w / 2, cy = h / 2, c = std::cos(view.angle), s = std::sin(view.angle);
    const float dx = p[0] * w - cx, dy = p[1] * h - cy;
    const float vx = cx + dx * c - dy * s, vy = cy + dx * s + dy * c;
    return {(vx - view.origin_x) / k, (vy - view.origin_y) / k};
}

}  // namespace

void push_heal(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = state_of(window);
    const auto& spots = editor.edit.spots;
    const bool open = editor.tool == Tool::Heal;
    state.set_tool_active(open);
    state.set_has_spots(!spots.empty());
    const int selected = editor.selected_spot ? static_cast<int>(*editor.selected_spot) : -1;
    state.set_selected_spot(selected);
    state.set_spot_selected(selected >= 0);
    if (editor.spot_gesture && editor.spot_gesture->part != kNewSpot)
        state.set_selected_part(editor.spot_gesture->part);
    else if (selected < 0)
        state.set_selected_part(0);

    QVariantList rows, markers;
    QString arrows;
    const float w = editor.open ? static_cast<float>(editor.open->width()) : 1.0f;
    const float h = editor.open ? static_cast<float>(editor.open->height()) : 1.0f;
    const float long_side = std::max(w, h) / (editor.zoom * scale_factor(editor));
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& s = spots[i];
        const bool chosen = static_cast<int>(i) == selected;
        rows.push_back(QVariantMap{{"size", size_of(s.radius)}, {"clone", s.mode == HealMode::Clone}, {"selected", chosen}});
        if (!open || !editor.open) continue;
        const auto at = canvas_point(editor, s.center, w, h);
        const auto from = canvas_point(editor, s.source, w, h);
        markers.push_back(QVariantMap{{"radius", s.radius * long_side}, {"source_x", from[0]}, {"source_y", from[1]},
                                      {"x", at[0]}, {"y", at[1]}, {"selected", chosen}});
        arrows += QStringLiteral("M %1 %2 L %3 %4 ").arg(from[0]).arg(from[1]).arg(at[0]).arg(at[1]);
    }
    state.spots()->reset_rows(std::move(rows));
    state.markers()->reset_rows(std::move(markers));
    state.set_arrows(arrows.trimmed());
    state.set_brush_radius(std::max(state.size() / 100.0f, 0.001f) * long_side);
}

void push_heal_brush(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.selected_spot || *editor.selected_spot >= editor.edit.spots.size()) return;
    const auto& s = editor.edit.spots[*editor.selected_spot];
    auto& state = state_of(window);
    state.set_mode(s.mode == HealMode::Clone ? 1 : 0);
    state.set_size(size_of(s.radius));
    state.set_feather(std::round(s.feather * 100.0f));
    state.set_opacity(std::round(s.opacity * 100.0f));
}

SpotSettings read_heal_settings(ui::MainWindowRoot& window) {
    const auto& state = state_of(window);
    return {state.mode(), state.size(), state.feather(), state.opacity()};
}

SourceFinder source_finder(Editor& editor) {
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
