/*
 * Does plain arithmetic on layout hints; in the key cap the minimum wins wherever it conflicts
 * with the maximum or preferred size.
 */
#include "app/ui/widgets/label_hints.hpp"

#include <algorithm>
#include <limits>

namespace vantrel::ui::widgets {

Hints stable_label_hints(const Hints& visible, const Hints& sizing) {
    return {std::max(visible.min, sizing.min), std::max(visible.preferred, sizing.preferred),
            std::min(visible.max, sizing.max), std::min({visible.stretch, sizing.stretch, 1.0})};
}

KeyCapHints key_cap_hints(const Hints& text_h, const Hints& text_v) {
    constexpr double pad = 2 * key_cap_padding;
    constexpr double largest = std::numeric_limits<float>::max();
    Hints h;
    h.min = text_h.min + pad;
    h.max = std::max(text_h.max + pad, h.min);
    // The text's minimum is applied last, so it also wins over a smaller maximum: 10 / 50 / 30
    // (minimum, preferred, maximum) gives 30 + 12 = 42.
    h.preferred = std::max(std::min(text_h.preferred, text_h.max), text_h.min) + pad;
    h.stretch = text_h.stretch;
    Hints v;
    v.min = std::max(text_v.min, 0.0);
    v.max = std::max(std::min(text_v.max, largest), v.min);
    // std::clamp needs ordered bounds, which the line for v.max has just ensured.
    v.preferred = std::clamp(std::max(text_v.preferred, 0.0), v.min, v.max);
    v.stretch = std::min(text_v.stretch, largest);
    return {h, v};
}

}  // namespace vantrel::ui::widgets
