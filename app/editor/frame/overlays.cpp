/*
 * Recomputes the canvas marks from one overlay frame, so that crop box, spot marks and mask guides
 * agree on the same view. The crop and heal modules push their own marks. The mask part is done
 * here and compares with what the UI already holds, writing just the differences.
 */
#include "app/editor/frame/overlays.hpp"

#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/heal/push_heal.hpp"
#include "app/editor/masks/mask_list.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QVariantMap>

#include <cmath>

namespace vantrel::editor::frame {
namespace {

QVariantMap handle_row(const view::MaskHandle& handle) {
    return {{"id", handle.index}, {"x", handle.x}, {"y", handle.y}};
}

// Exact float comparison: a handle that moved by the smallest step counts as changed.
bool same_row(const QVariant& row, const view::MaskHandle& handle) {
    const QVariantMap map = row.toMap();
    return map.value("id").toInt() == handle.index && map.value("x").toFloat() == handle.x &&
           map.value("y").toFloat() == handle.y;
}

void push_mask_guides(Editor& editor, ui::globals::MasksState& state, const view::OverlayFrame& frame) {
    view::MaskGuides guides;
    // With no mask selected the guides stay empty, which clears the handle rows and the path
    // below.
    if (const auto at = masks::selected_position(editor.edit.masks, editor.masks))
        guides = view::mask_guides(editor.edit.masks[*at].shape, frame);
    auto& rows = *state.handles();
    // A different number of handles replaces the whole list. With the same number the rows stay
    // and are updated in place, even if another mask is now selected.
    if (rows.count() != static_cast<int>(guides.handles.size())) {
        QVariantList all;
        for (const auto& handle : guides.handles) all.push_back(handle_row(handle));
        rows.reset_rows(std::move(all));
    } else {
        // Zooming and panning move the handles: each row is told on its own.
        for (std::size_t i = 0; i < guides.handles.size(); ++i) {
            const int row = static_cast<int>(i);
            if (!same_row(rows.at(row), guides.handles[i])) rows.set_row(row, handle_row(guides.handles[i]));
        }
    }
    const QString path = QString::fromStdString(guides.path);
    if (state.guides() != path) state.set_guides(path);

    const float unit = view::mask_unit(frame);
    // The brush unit depends on the view alone, so it is brought up to date without a selected
    // mask too.
    if (state.brush_scale() != unit || std::isnan(unit)) state.set_brush_scale(unit);
}

}  // namespace

void push_overlays(Editor& editor, ui::MainWindowRoot& window, const view::OverlayFrame& frame) {
    auto& globals = ui::globals::UiGlobals::of(window);
    crop::push_crop_box(editor, globals.get<ui::globals::CropState>(), frame);
    heal::push_spot_marks(editor, globals.get<ui::globals::HealState>(), frame);
    push_mask_guides(editor, globals.get<ui::globals::MasksState>(), frame);
}

}  // namespace vantrel::editor::frame
