#pragma once
// The JSON strings of the settings record's own enumerations.
#include "app/settings/settings.hpp"
#include "app/settings/value_names.hpp"

namespace vantrel::settings {

VANTREL_VALUE_NAMES(RawEngine, "brisco", "apple")
VANTREL_VALUE_NAMES(CopyGroup, "preset", "light", "curve", "color", "color-shift", "color-mixer", "detail",
                    "lens", "effects")
VANTREL_VALUE_NAMES(CloudService, "one_drive", "i_cloud")
VANTREL_VALUE_NAMES(SpeedOrAccuracy, "speed", "accuracy")

}  // namespace vantrel::settings
