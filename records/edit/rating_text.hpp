#pragma once
// A photo's rating as the row of stars shown to the user.
#include <cstdint>
#include <string>

namespace vantrel_core::edit::rating {

// "No stars" for 0; otherwise five stars, the first min(rating, 5) filled.
std::string stars_text(std::uint8_t rating);

}  // namespace vantrel_core::edit::rating
