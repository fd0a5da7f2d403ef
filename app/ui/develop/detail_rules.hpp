#pragma once
// When the finer sliders of an effect come alive.

namespace vantrel::ui::develop {

// An effect's amount counts as set from a millionth on, either way (a negative vignette too).
// The amount arrives in single precision and is compared widened, so the float nearest to a
// millionth, which lies just below it, still counts as unset.
bool effect_is_set(float amount);

}  // namespace vantrel::ui::develop
