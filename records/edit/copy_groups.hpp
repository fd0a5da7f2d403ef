#pragma once
// The nine groups in which an edit's settings are copied, pasted and saved into presets.
#include "records/edit/edit.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel_core::edit {

enum class CopyGroup : std::uint8_t { Preset, Light, Curve, Color, ColorShift, ColorMixer, Detail, Lens, Effects };

inline constexpr std::array<CopyGroup, 9> all_copy_groups = {
    CopyGroup::Preset, CopyGroup::Light,      CopyGroup::Curve,  CopyGroup::Color,  CopyGroup::ColorShift,
    CopyGroup::ColorMixer, CopyGroup::Detail, CopyGroup::Lens, CopyGroup::Effects};

// "Preset", "Light", ... as the copy-settings list shows them.
std::string_view display_name(CopyGroup group);
// "preset", "color-shift", ... as the settings file keeps them.
std::string_view settings_name(CopyGroup group);
std::optional<CopyGroup> copy_group_from_settings_name(std::string_view name);

// Sets the target's develop fields of the group to the source's.
void paste_group(CopyGroup group, DevelopParameters& target, const DevelopParameters& source);
// The develop fields, then the group's other fields of the edit, absence included.
void paste_group(CopyGroup group, Edit& target, const Edit& source);
// Whether any field of the group differs from the default edit's.
bool group_is_edited(CopyGroup group, const Edit& edit);

}  // namespace vantrel_core::edit
