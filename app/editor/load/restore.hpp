#pragma once
// Restoring what belongs to a fully decoded photo: engine notes, white balance, the saved edit,
// marks, history, file stamp and shooting summary.
#include "app/editor/editor.hpp"
#include "app/editor/load/loaded_photo.hpp"

namespace vantrel::editor::load {

inline constexpr std::string_view kHeifWarning = "heif-engine";

// The history a photo opens with: a first step when it had no saved edit or no history,
// otherwise the loaded one brought up to date with the edit.
vantrel_core::edit::EditHistory opening_history(const LoadedPhoto& photo, const vantrel_core::edit::Edit& edit,
                                                std::int64_t now_ms);

// A HEIF file that another RAW engine than the chosen one decoded: the window's note says so,
// and a notice asks once unless the user hid it. Otherwise the note is emptied.
void note_engine_switch(Editor& editor, ui::MainWindowRoot& window);

// Steps of the full decode, with the editor borrowed; the open photo is in place.
void restore_photo(Editor& editor, ui::MainWindowRoot& window, LoadedPhoto& photo);

// After a full decode is shown: refreshes the film state and, when the photo's maker has film
// looks but none are on disk, offers their download once per run. True when the download is to
// start at once (automatic downloads are on): the caller starts it with no borrow held.
bool offer_film_looks(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::load
