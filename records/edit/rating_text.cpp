/*
 * Maps a rating to its text: zero returns early, 3 gives three filled and two open stars, 9 five
 * filled.
 */
#include "records/edit/rating_text.hpp"

#include <algorithm>

namespace vantrel_core::edit::rating {

std::string stars_text(std::uint8_t rating) {
    if (rating == 0) return "No stars";
    const int filled = std::min<int>(rating, 5);
    std::string out;
    for (int i = 0; i < 5; ++i) out += i < filled ? "\u2605" : "\u2606";
    return out;
}

}  // namespace vantrel_core::edit::rating
