/*
 * Names the copy groups and copies one group's fields from one edit to another. Pasting into a
 * whole edit first pastes the develop fields, then the group's fields kept outside them. The
 * edited check is built on that same paste, so which fields belong to a group is decided in the
 * two paste functions alone.
 */
#include "records/edit/copy_groups.hpp"

namespace vantrel_core::edit {
namespace {

// Both tables are indexed by the enumerator's value, so their order must follow CopyGroup:
// ColorShift is 4 and finds "Color shift" and "color-shift".
constexpr std::string_view display_names[] = {"Preset",      "Light",  "Curve", "Color",  "Color shift",
                                              "Color mixer", "Detail", "Lens",  "Effects"};
constexpr std::string_view settings_names[] = {"preset",      "light",  "curve", "color",  "color-shift",
                                               "color-mixer", "detail", "lens",  "effects"};

}  // namespace

// The index is not checked; group must be one of the nine enumerators.
std::string_view display_name(CopyGroup group) { return display_names[static_cast<std::size_t>(group)]; }
std::string_view settings_name(CopyGroup group) { return settings_names[static_cast<std::size_t>(group)]; }

// The match is exact, case included: "light" gives Light, while "Light" or an unknown name gives
// nothing.
std::optional<CopyGroup> copy_group_from_settings_name(std::string_view name) {
    for (CopyGroup g : all_copy_groups)
        if (settings_name(g) == name) return g;
    return std::nullopt;
}

void paste_group(CopyGroup group, DevelopParameters& t, const DevelopParameters& s) {
    switch (group) {
    case CopyGroup::Light:
        t.exposure = s.exposure;
        t.brightness = s.brightness;
        t.contrast = s.contrast;
        t.highlights = s.highlights;
        t.shadows = s.shadows;
        t.gamma = s.gamma;
        break;
    case CopyGroup::Curve: t.tone_curve = s.tone_curve; break;
    case CopyGroup::Color:
        t.temperature = s.temperature;
        t.tint = s.tint;
        t.saturation = s.saturation;
        t.vibrance = s.vibrance;
        t.color_depth = s.color_depth;
        t.blue_depth = s.blue_depth;
        break;
    case CopyGroup::ColorShift:
        t.hue_shift = s.hue_shift;
        t.hue_center = s.hue_center;
        t.hue_range = s.hue_range;
        break;
    case CopyGroup::ColorMixer: t.color_bands = s.color_bands; break;
    case CopyGroup::Effects:
        t.clarity = s.clarity;
        t.dehaze = s.dehaze;
        t.vignette_amount = s.vignette_amount;
        t.vignette_midpoint = s.vignette_midpoint;
        t.vignette_feather = s.vignette_feather;
        t.grain_amount = s.grain_amount;
        t.grain_size = s.grain_size;
        break;
    // These groups have no develop fields. They are listed instead of using a default, so that
    // compiler switch warnings can point at a new group not handled here.
    case CopyGroup::Preset:
    case CopyGroup::Detail:
    case CopyGroup::Lens: break;
    }
}

void paste_group(CopyGroup group, Edit& t, const Edit& s) {
    // Must run for each group, as some are split: Color takes temperature and tint from develop
    // here and white_balance below.
    paste_group(group, t.develop, s.develop);
    switch (group) {
    case CopyGroup::Preset:
        t.preset = s.preset;
        t.preset_copy = s.preset_copy;
        break;
    case CopyGroup::Color: t.white_balance = s.white_balance; break;
    case CopyGroup::ColorShift: t.color_shift = s.color_shift; break;
    case CopyGroup::Detail:
        t.noise = s.noise;
        t.sharpening = s.sharpening;
        break;
    case CopyGroup::Lens: t.lens = s.lens; break;
    case CopyGroup::Effects: t.bloom = s.bloom; break;
    case CopyGroup::Light:
    case CopyGroup::Curve:
    case CopyGroup::ColorMixer: break;
    }
}

// Pastes the group onto a default edit and compares the whole. The other fields are default on
// both sides, so only this group can make a difference: a changed exposure marks Light as edited
// but not Curve. A field added to paste_group is covered without a change here.
bool group_is_edited(CopyGroup group, const Edit& edit) {
    Edit pasted = Edit::defaults();
    paste_group(group, pasted, edit);
    return !(pasted == Edit::defaults());
}

}  // namespace vantrel_core::edit
