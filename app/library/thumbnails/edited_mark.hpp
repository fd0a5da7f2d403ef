#pragma once
// Whether a photo's saved edit earns the grid's "edited" badge: it changes the picture from the
// photo as it opens without one. Opening gives a photo the whole image as its crop and the "None"
// look; an edit undone back to that state is no edit, though its record is no longer the default.
#include "records/edit/edit.hpp"

#include <optional>

namespace vantrel::library::thumbnails {

bool shows_as_edited(const std::optional<vantrel_core::edit::Edit>& edit);

// The edit a thumbnail is drawn and keyed with: none for a default edit that holds only a rating
// or a flag, so that marking a photo never edited keeps its picture and its cached thumbnail.
std::optional<vantrel_core::edit::Edit> drawn_edit(std::optional<vantrel_core::edit::Edit> edit);
// The same rule for an edit at hand: whether it is drawn like no edit at all.
bool drawn_as_none(const vantrel_core::edit::Edit& edit);

}  // namespace vantrel::library::thumbnails
