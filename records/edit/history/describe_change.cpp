/*
 * Compares two edits part by part and collects an entry for each difference it reports, then turns
 * the list into one label. The helpers append to the same list in a fixed order, which is also the
 * order of the names in a two-part label. The number of entries picks the wording, and a merge key
 * is passed on only when there is exactly one entry, so a step that changed several things at once
 * cannot be folded.
 */
#include "records/edit/history/describe_change.hpp"

#include "records/edit/history/value_tables.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <variant>

namespace vantrel_core::edit::history {
namespace {

// text is the label when the entry stands alone, and short_name is used when two entries share a
// label. A value row puts the number only in text, so pairs stay short.
struct ChangeEntry {
    std::string short_name;
    std::string text;
    std::optional<std::string> merge_key;
};

// The key is the text itself, so only a change with the same wording can fold: "Color shift on"
// and "Color shift off" have different keys and stay separate steps.
ChangeEntry keyed(std::string text) { return {text, text, text}; }
ChangeEntry plain(std::string text) { return {text, text, std::nullopt}; }

// A NaN on either side always counts as a change.
bool differs(float a, float b) { return std::isnan(a) || std::isnan(b) || a != b; }

std::string value_text(std::string_view label, unsigned decimals, bool plus, float v) {
    std::string out(label);
    out += ' ';
    format_value(out, decimals, plus, v);
    return out;
}

// A change of shape type counts as a move. Past that test both variants hold the same alternative,
// which std::get needs, as it throws otherwise. Alternatives other than Linear and Radial report
// no move.
bool shape_moved(const MaskShape& a, const MaskShape& b) {
    if (a.value.index() != b.value.index()) return true;
    if (const auto* la = std::get_if<MaskShape::Linear>(&a.value)) {
        const auto& lb = std::get<MaskShape::Linear>(b.value);
        return la->start != lb.start || la->end != lb.end;
    }
    if (const auto* ra = std::get_if<MaskShape::Radial>(&a.value)) {
        const auto& rb = std::get<MaskShape::Radial>(b.value);
        return ra->center != rb.center || ra->radius != rb.radius || differs(ra->rotation, rb.rotation);
    }
    return false;
}

bool is_fill(const PaintOp& op) { return std::holds_alternative<Fill>(op.value); }
bool erases(const PaintOp& op) {
    const auto* s = std::get_if<Stroke>(&op.value);
    return s && s->erase;
}

void describe_paint(const Mask& old_mask, const Mask& new_mask, std::vector<ChangeEntry>& out) {
    const auto& a = old_mask.paint;
    const auto& b = new_mask.paint;
    // Both lists must hold at least n operations; the callers compare the sizes first.
    const auto same_prefix = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (!PaintOp::eq(a[i], b[i])) return false;
        return true;
    };
    if (a.size() == b.size() && same_prefix(a.size())) return;
    const std::string& name = new_mask.name;
    if (b.size() == a.size() + 1 && same_prefix(a.size())) {
        const PaintOp& last = *b.back();
        // Fills are tested first because erases() is false for them, and they would otherwise be
        // labelled as a painted stroke.
        if (is_fill(last)) out.push_back(plain(fmt::format("Subject detected ({})", name)));
        else if (new_mask.kind == MaskKind::Brush)
            out.push_back(plain(fmt::format("{} ({})", erases(last) ? "Erase" : "Brush stroke", name)));
        else out.push_back(plain(fmt::format("{} Brush on {}", erases(last) ? "\u2212" : "+", name)));
        return;
    }
    const auto paint_or_clear = [&] {
        return plain(fmt::format("{} ({})", b.empty() ? "Clear paint" : "Paint", name));
    };
    if (new_mask.kind == MaskKind::Brush) {
        out.push_back(paint_or_clear());
        return;
    }
    // Fills are left out explicitly: erases() is false for them too, so they would be counted as
    // painting strokes.
    const auto count = [](const auto& ops, bool erasing) {
        return std::count_if(ops.begin(), ops.end(), [&](const auto& op) {
            return !is_fill(*op) && erases(*op) == erasing;
        });
    };
    const auto old_p = count(a, false), old_e = count(a, true);
    const auto new_p = count(b, false), new_e = count(b, true);
    // Going from 2 painting and 1 erasing strokes to 0 and 1 gives "Delete + Brush". Those counts
    // would also satisfy the next test, so this one has to come first. Going from 2 and 1 to 2 and
    // 0 reaches the third test and names the − Brush.
    if (old_p > 0 && new_p == 0 && new_e == old_e) out.push_back(plain(fmt::format("Delete + Brush on {}", name)));
    else if (old_e > 0 && new_e > 0) out.push_back(plain(fmt::format("Paint ({})", name)));
    else if (old_e > 0 && new_e == 0 && new_p == old_p) out.push_back(plain(fmt::format("Delete \u2212 Brush on {}", name)));
    else out.push_back(paint_or_clear());
}

void describe_mask(const Mask& o, const Mask& n, std::vector<ChangeEntry>& out) {
    if (o.name != n.name) out.push_back(plain(fmt::format("Rename {} to {}", o.name, n.name)));
    if (o.visible != n.visible) out.push_back(plain(fmt::format("{} {}", n.visible ? "Show" : "Hide", n.name)));
    if (o.invert != n.invert) out.push_back(plain(fmt::format("{}: Invert {}", n.name, n.invert ? "on" : "off")));
    if (o.adjust.color_shift != n.adjust.color_shift)
        out.push_back(plain(fmt::format("{}: Color shift {}", n.name, n.adjust.color_shift ? "on" : "off")));
    for (const auto& row : MASK_VALUES) {
        const float v = row.value(n);
        if (!differs(row.value(o), v)) continue;
        std::string text = fmt::format("{}: ", n.name);
        text += value_text(row.label, row.decimals, row.plus_sign, v);
        // The key uses the id and not the name, so two masks with the same name never fold into
        // each other. The "mask" prefix keeps it apart from the photo rows, whose key is the bare
        // label.
        out.push_back({fmt::format("{}: {}", n.name, row.label), std::move(text), fmt::format("mask {}: {}", n.id, row.label)});
    }
    if (o.kind == n.kind && shape_moved(o.shape, n.shape)) out.push_back(plain(fmt::format("Move {}", n.name)));
    describe_paint(o, n, out);
}

void describe_masks(const std::vector<Mask>& a, const std::vector<Mask>& b, std::vector<ChangeEntry>& out) {
    const auto find = [](const std::vector<Mask>& masks, std::uint64_t id) -> const Mask* {
        for (const Mask& m : masks)
            if (m.id == id) return &m;
        return nullptr;
    };
    for (const Mask& m : b)
        if (!find(a, m.id)) out.push_back(plain(fmt::format("Add {}", m.name)));
    for (const Mask& m : a)
        if (!find(b, m.id)) out.push_back(plain(fmt::format("Delete {}", m.name)));
    // Only masks present on both sides are compared for order, so adding or deleting one is not a
    // reorder by itself. From ids 1, 2, 3 to 3, 1 the lists are 1, 3 and 3, 1: mask 2 is deleted
    // and the rest are reordered.
    std::vector<std::uint64_t> old_order, new_order;
    for (const Mask& m : a)
        if (find(b, m.id)) old_order.push_back(m.id);
    for (const Mask& m : b)
        if (find(a, m.id)) new_order.push_back(m.id);
    if (old_order != new_order) out.push_back(plain("Reorder masks"));
    for (const Mask& m : b)
        if (const Mask* o = find(a, m.id)) describe_mask(*o, m, out);
}

std::optional<ChangeEntry> describe_crop(const Crop& a, const Crop& b) {
    const bool r = differs(a.rect.x0, b.rect.x0) || differs(a.rect.y0, b.rect.y0) || differs(a.rect.x1, b.rect.x1) ||
                   differs(a.rect.y1, b.rect.y1) || a.image != b.image;
    const bool q = a.quarter != b.quarter;
    const bool s = differs(a.straighten, b.straighten);
    const bool aspect = a.aspect != b.aspect || a.locked != b.locked || a.portrait != b.portrait;
    if (!r && !q && !s && !aspect) return std::nullopt;
    if (r && !q && !s) return plain("Crop");
    // A turn or a straightening that also moved the rect is named for its cause, not "Crop", as
    // long as the aspect settings stayed the same.
    if (!aspect) return plain(q ? "Rotate" : s ? "Straighten" : "Crop");
    return plain(s ? "Crop & straighten" : q ? "Crop & rotate" : "Crop");
}

void describe_spots(const std::vector<HealSpot>& a, const std::vector<HealSpot>& b, std::vector<ChangeEntry>& out) {
    if (a.size() == b.size()) {
        // Equal counts mean existing spots were altered. This is the one spot entry with a key, so
        // repeated adjustments can fold together.
        if (a != b) out.push_back(keyed("Spot removal"));
    } else if (b.size() > a.size()) {
        out.push_back(plain("Spot added"));
    } else {
        out.push_back(plain(b.empty() ? "Spots removed" : "Spot deleted"));
    }
}

}  // namespace

ChangeLabel describe_change(const Edit& o, const Edit& n, bool camera_make) {
    std::vector<ChangeEntry> entries;
    if (o.preset && !n.preset) entries.push_back(keyed("No preset"));
    else if (n.preset && o.preset != n.preset) entries.push_back(keyed(fmt::format("Preset: {}", *n.preset)));

    for (const auto& row : PHOTO_VALUES) {
        const float v = row.value(n);
        if (differs(row.value(o), v)) {
            // The key leaves out the value, so moving one slider from 1 to 2 and on to 3 keeps the
            // same key while the text shows the latest number.
            entries.push_back({std::string(row.label), value_text(row.label, row.decimals, row.plus_sign, v),
                               std::string(row.label)});
        }
    }
    for (const auto& row : DETAIL_VALUES) {
        // Both edits are read with the same camera_make, so the flag cannot cause a difference by
        // itself.
        const float v = row.value(n, camera_make);
        if (differs(row.value(o, camera_make), v)) {
            entries.push_back({std::string(row.label), value_text(row.label, row.decimals, false, v), std::string(row.label)});
        }
    }
    if (differs(o.develop.white_reference, n.develop.white_reference)) entries.push_back(keyed("White balance"));
    if (o.color_shift != n.color_shift) entries.push_back(keyed(n.color_shift ? "Color shift on" : "Color shift off"));
    if (o.develop.tone_curve != n.develop.tone_curve) entries.push_back(keyed("Tone curve"));
    if (o.lens.profile != n.lens.profile) entries.push_back(keyed(n.lens.profile ? "Lens profile on" : "Lens profile off"));
    if (auto crop = describe_crop(o.crop, n.crop)) entries.push_back(std::move(*crop));
    describe_masks(o.masks, n.masks, entries);
    describe_spots(o.spots, n.spots, entries);

    switch (entries.size()) {
    // A white balance chosen from the list with the sliders where they were (As shot to Custom)
    // changes nothing else.
    case 0: return {o.white_balance != n.white_balance ? "White balance" : "Edit", std::nullopt};
    case 1: return {std::move(entries[0].text), std::move(entries[0].merge_key)};
    case 2: return {fmt::format("{}, {}", entries[0].short_name, entries[1].short_name), std::nullopt};
    default: return {fmt::format("{} changes", entries.size()), std::nullopt};
    }
}

}  // namespace vantrel_core::edit::history
