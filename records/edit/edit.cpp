/*
 * Answers questions about an edit from copies, so the edit itself never changes.
 */
#include "records/edit/edit.hpp"

#include <algorithm>

namespace vantrel_core::edit {

bool Edit::is_edited() const {
    Edit copy = *this;
    copy.rating = 0;
    copy.flag = PhotoFlag::None;
    copy.raw_engine.reset();
    return !(copy == Edit::defaults());
}

DevelopParameters Edit::stage_parameters(const DevelopParameters& base) const {
    DevelopParameters own = develop;
    // Cleared before layering, so only the edit's own shift is dropped and one in the base
    // remains.
    if (!color_shift) own.hue_shift = 0.0f;
    DevelopParameters out = DevelopParameters::layered_on(base, own);
    if (out.vignette_amount == 0.0f) return out;
    if (crop.is_identity()) return out;
    const float width = crop.image[0];
    const float height = crop.image[1];
    const Rect& r = crop.rect;
    // As fractions x, y, width, height: 1000,750 to 3000,2250 in 4000 by 3000 gives 0.25, 0.25,
    // 0.5, 0.5.
    out.vignette_frame = {r.x0 / width, r.y0 / height, (r.x1 - r.x0) / width, (r.y1 - r.y0) / height};
    out.vignette_rotation = (crop.straighten + static_cast<float>(crop.quarter) * 90.0f) * 0.017453292f;
    return out;
}

Edit Edit::without_empty_masks() const {
    Edit copy = *this;
    std::erase_if(copy.masks, [](const Mask& m) { return m.shape.is_empty() && m.paint.empty(); });
    return copy;
}

}  // namespace vantrel_core::edit
