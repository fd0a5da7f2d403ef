#pragma once
// A photo's rating and flag as the user set them from the culling controls: set on whatever
// edit the photo has, which may not be known yet (a catalog that can't be read) when they are.
#include "records/edit/edit.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vantrel_store::catalog {

struct Marks {
    std::optional<std::uint8_t> rating;  // at most 5
    std::optional<vantrel_core::edit::PhotoFlag> flag;

    bool empty() const { return !rating && !flag; }
    bool operator==(const Marks&) const = default;
    // The later marks win where they set something.
    void add(const Marks& later) {
        if (later.rating) rating = later.rating;
        if (later.flag) flag = later.flag;
    }
    void apply(vantrel_core::edit::Edit& edit) const {
        if (rating) edit.rating = std::min<std::uint8_t>(*rating, 5);
        if (flag) edit.flag = *flag;
    }
    bool already_in(const vantrel_core::edit::Edit& edit) const {
        return (!rating || edit.rating == std::min<std::uint8_t>(*rating, 5)) && (!flag || edit.flag == *flag);
    }
};

}  // namespace vantrel_store::catalog
