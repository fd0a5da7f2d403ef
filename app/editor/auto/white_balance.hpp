#pragma once
// The white-balance menu and the white-balance picker. Both set the temperature and tint sliders
// (their change handler carries them into the edit) and the edit's white-balance choice.
#include "app/editor/editor.hpp"
#include "core/look/auto.hpp"

#include <optional>
#include <utility>

namespace vantrel::editor::auto_ {

// The temperature slider's range for values the program sets: absolute (-500 … -100, 2000 K to
// 10 000 K) with an as-shot white balance, a relative shift (-100 … 100) without.
std::pair<float, float> temperature_limits(bool has_as_shot);

struct WhiteBalanceSliders {
    float temperature = 0;
    float tint = 0;
    bool operator==(const WhiteBalanceSliders&) const = default;
};

// The sliders for a light-source preset (row 4 … 9) given the camera's tint; none for other rows.
std::optional<WhiteBalanceSliders> preset_sliders(int row, double camera_tint);

// The sliders for a measured white point: the as-shot base plus the copy's shift, clamped and
// rounded to 0.1; tint in steps of 0.0002 Δuv within ±100.
WhiteBalanceSliders measured_sliders(float base, bool has_as_shot, float temperature, float tint);

// The colour the Auto row balances by: the near-neutral average over the crop rectangle of a
// rendering of the whole photo (at least one pixel each way); none when nothing there can be
// judged.
std::optional<vantrel_core::look::auto_::Colour> crop_neutral(const vantrel_core::edit::Edit& edit,
                                                              const irisel::RgbaImage8& image);

// The picker's patch: (2 × 2 + 1)² pixels around a point given as fractions of the rendering.
inline constexpr std::uint32_t kPickRadius = 2;
std::optional<vantrel_core::look::auto_::Colour> picked_patch(const irisel::RgbaImage8& image, float x, float y);

// The menu's row chosen (a row below 0 counts as 0).
void choose_white_balance(Editor& editor, ui::MainWindowRoot& window, int row);

// The picker's click at a view point (logical pixels). False when the point missed the photo
// (nothing changed, the picker stays armed).
bool pick_white_balance(Editor& editor, ui::MainWindowRoot& window, float x, float y);

}  // namespace vantrel::editor::auto_
