#pragma once
// The open photo's mask list: naming and shaping new masks, the rows the masks panel lists
// (newest first, with the brush parts of a selected shape mask), and the list operations that keep
// the selection consistent.
#include "app/editor/masks/mask_editor.hpp"
#include "records/edit/mask.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::editor::masks {

using vantrel_core::edit::Mask;
using vantrel_core::edit::MaskKind;
using image_develop::masks::MaskEditor;

inline constexpr std::size_t kMaxMasks = 16;

// "Linear", "Radial", "Brush", "Subject", "Background".
std::string_view kind_label(MaskKind kind);
// The kind's label, a space and one more than the largest number such a name already carries.
std::string next_name(const std::vector<Mask>& masks, MaskKind kind);
// A new mask of the kind on a photo of this size (0 × 0 without a photo).
Mask new_mask(MaskKind kind, std::uint64_t id, const std::vector<Mask>& masks, float width, float height);

struct MaskRow {
    std::string name;
    int index = 0;
    MaskKind kind = MaskKind::Brush;
    int part = 0;
    bool busy = false;
    bool group_end = false;
    bool invert = false;
    bool visible = true;
};
std::vector<MaskRow> mask_rows(const std::vector<Mask>& masks, const MaskEditor& session);

// The list position of the selected mask, when it is in the list.
std::optional<std::size_t> selected_position(const std::vector<Mask>& masks, const MaskEditor& session);
// The list position of a row (0 = newest); none out of range.
std::optional<std::size_t> position_of_row(const std::vector<Mask>& masks, int row);
// Untouched: no shape, no paint and not waiting for its subject.
bool is_disposable(const std::vector<Mask>& masks, const MaskEditor& session, std::size_t position);
bool can_add(const std::vector<Mask>& masks, const MaskEditor& session);
// Removes the selected mask when it is untouched; the selection is left to the caller.
void drop_if_empty(std::vector<Mask>& masks, const MaskEditor& session);
// After masks were removed or reordered: ids never reused, the selection and the waiting ids
// kept only for masks still listed.
void reconcile(const std::vector<Mask>& masks, MaskEditor& session);

// The hue the panel shows for a mask's hue centre, in 0..360.
float shown_hue(float hue_center);

}  // namespace vantrel::editor::masks
