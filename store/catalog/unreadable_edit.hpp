#pragma once
// A stored edit this build can't read although its text is an edit's (one a newer version wrote,
// or one that a rule tighter than the one it was written under refuses) is kept as it is: the
// photo shows without it, its rating and flag are set in its text with every other byte kept, and
// nothing replaces it (write_over.hpp decides every such write). Text that is no JSON object at
// all is damage, taken from an earlier copy where one is found.
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/marks.hpp"
#include "store/catalog/record.hpp"
#include "store/catalog/store.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_store::catalog {

inline constexpr std::string_view unreadable_edit_kind = "edit_unreadable";
// "its saved edit can't be read", caused by the reader's text.
base::Error unreadable_edit(std::string reason);
bool is_unreadable_edit(const base::Error& error);
// Why, as the reader said it; empty for another error.
std::string unreadable_reason(const base::Error& error);
// Said of a change refused so, and of marks its text can't take; the photo by its file name.
std::string change_refused_text(std::string_view name, const base::Error& error);
std::string marks_refused_text(std::string_view name, const base::Error& error);
// Whether a text is a change refused so: a loss, where other texts of a rescue's take-in aren't.
bool is_change_refused_text(std::string_view text);
// Whether it is either text: a change or marks that a saved edit that can't be read kept out.
bool is_refusal_text(std::string_view text);

// Kept for a row just read or written; read to its fills' headers only, a readable row is judged
// whole again for any write but a change shown on it.
void remember_reading(Store& store, const Record& row, RowReading reading, std::string reason = {},
                      bool headers_only = false);

// Said once a photo (where the user looks) and kept for the writes that follow.
void note_unreadable(Store& store, const std::filesystem::path& photo, const Record& row, std::string reason);
// The same, of a newer entry in the photo's folder that isn't taken over it: said with the note
// when that wasn't said yet.
void note_unreadable_over_entry(Store& store, const std::filesystem::path& photo, const Record& row,
                                std::string reason);

// What a photo whose edit can't be read shows: the default edit with the rating and flag of its
// text.
vantrel_core::edit::Edit shown_for_unreadable(std::string_view text);

// The marks set in the text of the row's edit, which this build can't read, and written as a
// save writes; nothing when they are in it already. The unreadable-edit error when its text
// can't take them.
base::Result<std::optional<std::string>> mark_unreadable(Store& store, const std::filesystem::path& photo,
                                                         const Record& row, const Marks& marks);

}  // namespace vantrel_store::catalog
