#pragma once
// Slider configurations the develop sections use, shared by the slider tables.
#include "app/ui/develop/slider_model.hpp"

namespace vantrel::ui::develop::test_configs {

inline const SliderModel exposure{.minimum = -3, .maximum = 3, .step = 0.05, .decimals = 2, .default_value = 0, .unit = "EV"};
inline const SliderModel gamma{.minimum = 0.5, .maximum = 2, .step = 0.05, .decimals = 2, .default_value = 1};

}  // namespace vantrel::ui::develop::test_configs
