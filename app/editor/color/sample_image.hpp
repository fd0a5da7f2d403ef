#pragma once
// The colour-shift picker's picture of the open photo and what it was rendered from, so that a
// later sample can tell whether it still shows the photo as edited.
#include "records/edit/edit.hpp"
#include "engine/image.hpp"

#include <cstdint>

namespace vantrel::image_develop::color_shift {

struct SampleImage {
    irisel::RgbaImage8 image;
    // The rendered edit and its develop stage's parameters, colour shifts off, the look's LUT
    // left out (held by identity, not content).
    vantrel_core::edit::Edit edit;
    vantrel_core::edit::DevelopParameters develop;
    // The paint canvas's revision.
    std::uint64_t paint_revision = 0;
};

}  // namespace vantrel::image_develop::color_shift
