/*
 * Holds the rules of the mask list that need neither window nor GPU: naming, default shapes, row
 * order, and which masks may be dropped. The functions work on the mask vector and the session
 * passed in, and do not raise edit_changed. Masks are appended, so the newest is last in the
 * vector but first in the rows. The selection is an id rather than a position, so it survives
 * reordering and is looked up afresh each time.
 */
#include "app/editor/masks/mask_list.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantrel::editor::masks {
namespace {

using vantrel_core::edit::MaskShape;
using vantrel_core::edit::Stroke;

bool has_strokes(const Mask& mask, bool erase) {
    return std::any_of(mask.paint.begin(), mask.paint.end(), [erase](const auto& op) {
        const auto* stroke = op ? std::get_if<Stroke>(&op->value) : nullptr;
        return stroke && stroke->erase == erase;
    });
}

// The number a name carries after the base: decimal digits, one leading "+" allowed.
std::optional<std::uint32_t> number_after(std::string_view name, std::string_view base) {
    if (!name.starts_with(base)) return std::nullopt;
    std::string_view rest = name.substr(base.size());
    if (rest.starts_with('+')) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    std::uint32_t n = 0;
    // The digits must reach the end of the name: "Linear 3" gives 3, while "Linear 3 copy" gives
    // none. A number too large for 32 bits gives none as well. from_chars accepts no plus sign,
    // hence its removal above.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (error != std::errc{} || end != rest.data() + rest.size()) return std::nullopt;
    return n;
}

}  // namespace

std::string_view kind_label(MaskKind kind) {
    switch (kind) {
        case MaskKind::Linear: return "Linear";
        case MaskKind::Radial: return "Radial";
        case MaskKind::Brush: return "Brush";
        case MaskKind::Subject: return "Subject";
        case MaskKind::Background: return "Background";
    }
    return "Brush";
}

// Takes one more than the largest number in use and leaves gaps alone: "Brush 1" and "Brush 4"
// lead to "Brush 5".
std::string next_name(const std::vector<Mask>& masks, MaskKind kind) {
    const std::string base = std::string(kind_label(kind)) + " ";
    std::uint64_t largest = 0;
    for (const auto& mask : masks)
        if (const auto n = number_after(mask.name, base)) largest = std::max<std::uint64_t>(largest, *n);
    return base + std::to_string(largest + 1);
}

Mask new_mask(MaskKind kind, std::uint64_t id, const std::vector<Mask>& masks, float width, float height) {
    Mask mask;
    mask.id = id;
    mask.name = next_name(masks, kind);
    mask.kind = kind;
    mask.invert = kind == MaskKind::Background;
    if (kind == MaskKind::Linear) {
        mask.shape.value = MaskShape::Linear{{0.5f, 0.0f}, {0.5f, 0.5f}};
    } else if (kind == MaskKind::Radial) {
        // Without a width the aspect is taken as 1.5, which gives radii of 0.2 and 0.2 / 1.5 × 1.2
        // = 0.16. A portrait photo of aspect 0.5 gets 0.12 and 0.2.
        const float a = width > 0 ? width / std::max(height, 1.0f) : 1.5f;
        const vantrel_core::edit::Pair radius = a >= 1 ? vantrel_core::edit::Pair{0.2f, 0.2f / a * 1.2f}
                                                       : vantrel_core::edit::Pair{a * 0.2f * 1.2f, 0.2f};
        mask.shape.value = MaskShape::Radial{{0.5f, 0.5f}, radius, 0.0f, 0.5f};
    }
    return mask;
}

std::optional<std::size_t> selected_position(const std::vector<Mask>& masks, const MaskEditor& session) {
    if (!session.selected) return std::nullopt;
    for (std::size_t i = 0; i < masks.size(); ++i)
        if (masks[i].id == *session.selected) return i;
    return std::nullopt;
}

std::optional<std::size_t> position_of_row(const std::vector<Mask>& masks, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= masks.size()) return std::nullopt;
    return masks.size() - 1 - static_cast<std::size_t>(row);
}

std::vector<MaskRow> mask_rows(const std::vector<Mask>& masks, const MaskEditor& session) {
    const auto selected = selected_position(masks, session);
    std::vector<MaskRow> rows;
    for (std::size_t k = 0; k < masks.size(); ++k) {
        const std::size_t i = masks.size() - 1 - k;
        const auto& mask = masks[i];
        const MaskRow row{mask.name, static_cast<int>(k), mask.kind, 0, session.pending_detection.contains(mask.id),
                          false, mask.invert, mask.visible};
        rows.push_back(row);
        // With no selection the comparison holds for each mask, so no brush rows are listed. Brush
        // rows share their mask's index, and a part is listed while it is being refined even
        // before it has a stroke.
        if (selected != i || mask.kind == MaskKind::Brush) continue;
        for (int part : {1, 2}) {
            const bool listed = has_strokes(mask, part == 2) || session.refine == part;
            if (!listed) continue;
            MaskRow brush = row;
            brush.name = "Brush";
            brush.part = part;
            rows.push_back(brush);
        }
        rows.back().group_end = true;
    }
    return rows;
}

// Only shape, paint and a pending search count: a changed name or slider does not keep a mask.
bool is_disposable(const std::vector<Mask>& masks, const MaskEditor& session, std::size_t position) {
    if (position >= masks.size()) return false;
    const auto& mask = masks[position];
    if (!mask.shape.is_empty() || !mask.paint.empty()) return false;
    return !session.pending_detection.contains(mask.id);
}

// Mirrors add_mask, which drops the disposable selected mask before it checks the limit: with 16
// masks, adding works only if that one makes room.
bool can_add(const std::vector<Mask>& masks, const MaskEditor& session) {
    if (masks.size() < kMaxMasks) return true;
    const auto selected = selected_position(masks, session);
    return selected && is_disposable(masks, session, *selected);
}

// The session is const, so its selected id can outlive the mask; callers have to reset, replace or
// reconcile it afterwards.
void drop_if_empty(std::vector<Mask>& masks, const MaskEditor& session) {
    const auto selected = selected_position(masks, session);
    if (selected && is_disposable(masks, session, *selected))
        masks.erase(masks.begin() + static_cast<std::ptrdiff_t>(*selected));
}

// next_id is only raised, so deleting the newest mask does not free its id for reuse.
void reconcile(const std::vector<Mask>& masks, MaskEditor& session) {
    std::set<std::uint64_t> ids;
    for (const auto& mask : masks) {
        ids.insert(mask.id);
        session.next_id = std::max(session.next_id, mask.id);
    }
    if (session.selected && !ids.contains(*session.selected)) session.selected.reset();
    std::erase_if(session.pending_detection, [&](std::uint64_t id) { return !ids.contains(id); });
}

float shown_hue(float hue_center) {
    // fmod keeps the sign of its input, so a negative result is moved up one turn: a centre of 10
    // gives -19 and then 341.
    float h = std::fmod(hue_center - 29.0f, 360.0f);
    if (h < 0) h += 360.0f;
    return h;
}

}  // namespace vantrel::editor::masks
