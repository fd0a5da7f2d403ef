#pragma once
// Whether a photo's saved edit earns the grid's "edited" badge: it changes the picture from the
// photo as it opens without one. Opening gives a photo the whole image as its crop and the "None"
// look; an edit undone back to that state is no edit, though its record is no longer the default.
#include "records/edit/edit.hpp"

#include <optional>

namespace vantrel::library::thumbnails {

bool shows_as_edited(const std::optional<vantrel_core::edit::Edit>& edit);

}  // namespace vantrel::library::thumbnails
