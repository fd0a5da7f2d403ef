#pragma once
// Size hints of the two text widgets whose size is not simply their text's: the stable-width
// label (sized by its weight-600 copy) and the key cap.
#include "app/ui/widgets/box_layout.hpp"

namespace vantrel::ui::widgets {

// Merge of the visible text's hints and the weight-600 sizing copy's, per axis: the larger
// minimum and preferred size, the smaller maximum, the smallest of both stretch factors and 1.
Hints stable_label_hints(const Hints& visible, const Hints& sizing);

struct KeyCapHints {
    Hints horizontal;
    Hints vertical;
};
// The cap adds 6 px on each side of its text; vertically it takes the text's hints.
KeyCapHints key_cap_hints(const Hints& text_horizontal, const Hints& text_vertical);

inline constexpr double key_cap_height = 20;
inline constexpr double key_cap_padding = 6;

}  // namespace vantrel::ui::widgets
