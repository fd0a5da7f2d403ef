/*
 * Handles stored edits that can't be read: builds and recognises their error, words the user's
 * notes, and sets marks in their text. The note functions queue texts in the Store for the worker
 * and record the row's reading, which mark_unreadable later looks up for its reason. The told set
 * is shared by both note functions, so whichever comes first for a key gives the full explanation.
 * Marks go into the stored text itself and are then written through save_text.
 */
#include "store/catalog/unreadable_edit.hpp"

#include "base/log.hpp"
#include "records/edit/marks_text.hpp"
#include "store/folder_file.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel_store::catalog {

using vantrel_core::edit::Edit;

base::Error unreadable_edit(std::string reason) {
    // The reader's reason is the source and the kind sits on the error around it;
    // unreadable_reason finds the kind, then reads the source.
    base::Error error("its saved edit can't be read", base::Error(std::move(reason)));
    error.set_kind(std::string(unreadable_edit_kind));
    return error;
}

bool is_unreadable_edit(const base::Error& error) { return error.find_kind(unreadable_edit_kind) != nullptr; }

std::string unreadable_reason(const base::Error& error) {
    const auto* found = error.find_kind(unreadable_edit_kind);
    return found && found->source() ? found->source()->full() : std::string();
}

// Short enough for the status line, which shows one line.
std::string change_refused_text(std::string_view name, const base::Error& error) {
    return fmt::format("The change to {} isn't saved over its saved edit, which can't be read: {}", name,
                       unreadable_reason(error));
}

// The photo's name stands between the two fixed parts, so they are matched apart. Both must stay
// in step with the wording of change_refused_text, or refusals are no longer recognised.
bool is_change_refused_text(std::string_view text) {
    return text.starts_with("The change to ") && text.find(" isn't saved over its saved edit, which can't be read") !=
                                                      std::string_view::npos;
}

bool is_refusal_text(std::string_view text) {
    return is_change_refused_text(text) ||
           (text.starts_with("The rating or flag of ") &&
            text.find(" isn't saved in its saved edit, which can't be read") != std::string_view::npos);
}

std::string marks_refused_text(std::string_view name, const base::Error& error) {
    return fmt::format("The rating or flag of {} isn't saved in its saved edit, which can't be read: {}", name,
                       unreadable_reason(error));
}

// Stamp and text size together stand for "the same text". After a whole read at stamp 50 with 900
// bytes, a headers-only read of that row changes nothing, while one at stamp 51 replaces the
// verdict.
void remember_reading(Store& store, const Record& row, RowReading reading, std::string reason, bool headers_only) {
    // A read to the fills' headers knows less than a whole one of the same text.
    if (auto known = store.readings.find(row.fingerprint);
        headers_only && known != store.readings.end() && !known->second.headers_only &&
        known->second.updated_at == row.updated_at && known->second.size == row.edit.size())
        return;
    store.readings.insert_or_assign(row.fingerprint,
                                    RowVerdict{row.updated_at, reading, std::move(reason), headers_only, row.edit.size()});
}

namespace {

std::string note_start(const std::filesystem::path& photo) {
    return fmt::format("The saved edit of {} can't be read (", path_text(photo.filename()));
}

std::string note_text(const std::filesystem::path& photo, std::string_view reason) {
    return fmt::format("{}{}): it is kept as it is, and only its rating and flag can be changed", note_start(photo),
                       reason);
}

}  // namespace

void note_unreadable(Store& store, const std::filesystem::path& photo, const Record& row, std::string reason) {
    // The insert is true only for a key not told before, so a repeated call queues no second note
    // but still records the reading.
    if (store.unreadable_edits_told.insert(row.fingerprint).second)
        store.unreadable_edits_to_tell.push_back(note_text(photo, reason));
    remember_reading(store, row, RowReading::unreadable, std::move(reason));
}

// Queues a text on each call, unlike note_unreadable: the full note for a key not told before,
// else only that the folder's entry isn't taken.
void note_unreadable_over_entry(Store& store, const std::filesystem::path& photo, const Record& row,
                                std::string reason) {
    const auto name = path_text(photo.filename());
    store.unreadable_edits_to_tell.push_back(
        store.unreadable_edits_told.insert(row.fingerprint).second
            ? fmt::format("{}{}): it is kept as it is, the newer one in its folder's {} isn't taken over it, and "
                          "only its rating and flag can be changed",
                          note_start(photo), reason, folder_file::file_name)
            : fmt::format("The edit of {} in its folder's {} isn't taken over its saved edit, which can't be "
                          "read: {}",
                          name, folder_file::file_name, reason));
    remember_reading(store, row, RowReading::unreadable, std::move(reason));
}

Edit shown_for_unreadable(std::string_view text) {
    Edit edit = Edit::defaults();
    // Text whose marks can't be read either leaves the defaults untouched.
    if (auto marks = vantrel_core::edit::read_text_marks(text)) {
        edit.rating = marks->rating;
        edit.flag = marks->flag;
    }
    return edit;
}

base::Result<std::optional<std::string>> mark_unreadable(Store& store, const std::filesystem::path& photo,
                                                         const Record& row, const Marks& marks) {
    const RowVerdict verdict = stored_verdict(store.readings, row);
    const std::string& reason = verdict.reason;
    std::optional<std::uint8_t> rating;
    // A rating above 5 is cut to 5, so 9 is written as 5; no rating stays none rather than
    // becoming 0.
    if (marks.rating) rating = std::min<std::uint8_t>(*marks.rating, 5);
    auto text = vantrel_core::edit::set_text_marks(row.edit, rating, marks.flag);
    if (!text) return std::unexpected(unreadable_edit(reason.empty() ? "it is no edit's text" : reason));
    // Marks already in the text end here, so the row gets no new stamp and no journal line.
    if (*text == row.edit) return std::optional<std::string>();
    base::log::info(store_log_target, "The rating or flag of {} is set in its saved edit, which can't be read",
                    path_text(photo));
    // The row's own stamp goes in as the previous one, so the marked text is stamped after it. The
    // old reading and reason go along, because new marks don't make the edit readable.
    return save_text(store, photo, row.fingerprint, row.updated_at, std::move(*text), verdict.reading, reason);
}

}  // namespace vantrel_store::catalog
