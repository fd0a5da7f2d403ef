/*
 * Unpacks a Text and its style into the plain arguments of the shared widgets measurement, which
 * does the layout.
 */
#include "app/ui/settings/text_measure.hpp"

#include "app/ui/widgets/text_measure.hpp"

namespace vantrel::ui::settings {

double drawn_text_height(const Text& text, double width) {
    return widgets::drawn_text_height(text.text, text.style.pixel_size, text.style.weight, text.style.letter_spacing,
                                      width);
}

}  // namespace vantrel::ui::settings
