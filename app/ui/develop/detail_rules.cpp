/*
 * Compares an effect's magnitude with a fixed threshold; NaN counts as unset.
 */
#include "app/ui/develop/detail_rules.hpp"

#include <cmath>

namespace vantrel::ui::develop {

bool effect_is_set(float amount) { return std::abs(static_cast<double>(amount)) >= 0.000001; }

}  // namespace vantrel::ui::develop
