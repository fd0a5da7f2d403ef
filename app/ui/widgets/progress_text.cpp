#include "app/ui/widgets/progress_text.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::widgets {

double drawn_fraction(double progress) {
    if (std::isnan(progress)) return 0;
    return std::clamp(progress, 0.0, 1.0);
}

std::string percent_text(double fraction) {
    // The download reports whole percents as percent / 100 in a float; rounding brings 0.37f back
    // to 37 rather than 36.99….
    const double percent = std::round(fraction * 100);
    if (!std::isfinite(percent)) return "0 %";
    return std::to_string(static_cast<long long>(percent)) + " %";
}

float count_fraction(int done, int total) {
    return static_cast<float>(static_cast<double>(done) / std::max(static_cast<double>(total), 1.0));
}

std::string count_text(int done, int total) {
    return std::to_string(done) + " / " + std::to_string(total);
}

}  // namespace vantrel::ui::widgets
