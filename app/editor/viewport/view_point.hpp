#pragma once
// A point of the canvas (logical pixels, as the UI reports it) on the open photo, through the
// current view transform: pan origin, scale, rotation about the photo's centre and the window's
// scale factor.
#include "app/editor/editor.hpp"

#include <array>
#include <optional>

namespace vantrel::editor::viewport {

// The photo point in fractions of its width and height; none without an open photo or when the
// point lies outside the photo.
std::optional<std::array<float, 2>> photo_fraction(const Editor& editor, float x, float y);

// The same point in pixels of the unturned photo, inside the photo or not; none without an open
// photo.
std::optional<std::array<float, 2>> photo_pixel(const Editor& editor, float x, float y);

}  // namespace vantrel::editor::viewport
