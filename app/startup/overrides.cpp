/*
 * Changes the loaded settings in place: the environment's values first, then the RAW engine,
 * checked against the available list.
 */
#include "app/startup/overrides.hpp"

#include <algorithm>

namespace vantrel::startup {

void apply_overrides(settings::Settings& settings, const Environment& env,
                     const std::vector<settings::RawEngine>& available) {
    if (auto preview = env.get("VANTREL_RAW_PREVIEW")) {
        // The match is exact: "TRUE" or "0" leaves the loaded value alone.
        if (*preview == "1" || *preview == "on" || *preview == "yes" || *preview == "true")
            settings.show_embedded_raw_preview = true;
    }
    if (auto luts = env.get("VANTREL_FUJI_LUTS")) settings.fuji_lut_dir = std::filesystem::path(*luts);
    // With an empty list the setting stays as loaded.
    if (!available.empty() && std::find(available.begin(), available.end(), settings.raw_engine) == available.end())
        settings.raw_engine = available.front();
}

}  // namespace vantrel::startup
