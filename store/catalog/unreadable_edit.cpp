#include "store/catalog/unreadable_edit.hpp"

#include "base/log.hpp"
#include "records/edit/marks_text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;

// Read whole, every fill inflated to its last row: a sound header says nothing of the rows.
RowVerdict judge(const Record& row, std::optional<Edit>* read = nullptr) {
    auto edit = Edit::packed_from_json(row.edit);
    if (edit) {
        if (read) *read = std::move(*edit);
        return {row.updated_at, RowReading::readable, {}};
    }
    if (vantrel_core::edit::read_text_marks(row.edit)) return {row.updated_at, RowReading::unreadable, edit.error().what()};
    return {row.updated_at, RowReading::damaged, {}};
}

}  // namespace

base::Error unreadable_edit(std::string reason) {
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

bool is_change_refused_text(std::string_view text) {
    return text.starts_with("The change to ") && text.find(" isn't saved over its saved edit, which can't be read") !=
                                                      std::string_view::npos;
}

std::string marks_refused_text(std::string_view name, const base::Error& error) {
    return fmt::format("The rating or flag of {} isn't saved in its saved edit, which can't be read: {}", name,
                       unreadable_reason(error));
}

void remember_reading(Store& store, const Record& row, RowReading reading, std::string reason) {
    store.readings.insert_or_assign(row.fingerprint, RowVerdict{row.updated_at, reading, std::move(reason)});
}

base::Result<void> refuse_over_unreadable(Store& store, const Record& row) {
    auto known = store.readings.find(row.fingerprint);
    if (known == store.readings.end() || known->second.updated_at != row.updated_at)
        known = store.readings.insert_or_assign(row.fingerprint, judge(row)).first;
    if (known->second.reading != RowReading::unreadable) return {};
    return std::unexpected(unreadable_edit(known->second.reason));
}

base::Result<std::optional<Edit>> stored_edit_read_whole(Store& store, const Record& row) {
    std::optional<Edit> edit;
    const auto& verdict = store.readings.insert_or_assign(row.fingerprint, judge(row, &edit)).first->second;
    if (verdict.reading == RowReading::unreadable) return std::unexpected(unreadable_edit(verdict.reason));
    return edit;
}

void note_unreadable(Store& store, const std::filesystem::path& photo, const Record& row, std::string reason) {
    if (store.unreadable_edits_told.insert(row.fingerprint).second)
        store.unreadable_edits_to_tell.push_back(
            fmt::format("The saved edit of {} can't be read ({}): it is kept as it is, and only its rating and flag "
                        "can be changed",
                        path_text(photo.filename()), reason));
    remember_reading(store, row, RowReading::unreadable, std::move(reason));
}

Edit shown_for_unreadable(std::string_view text) {
    Edit edit = Edit::defaults();
    if (auto marks = vantrel_core::edit::read_text_marks(text)) {
        edit.rating = marks->rating;
        edit.flag = marks->flag;
    }
    return edit;
}

base::Result<std::optional<std::string>> mark_unreadable(Store& store, const std::filesystem::path& photo,
                                                         const Record& row, const Marks& marks) {
    (void)refuse_over_unreadable(store, row);
    const RowVerdict verdict = store.readings.at(row.fingerprint);
    const std::string& reason = verdict.reason;
    std::optional<std::uint8_t> rating;
    if (marks.rating) rating = std::min<std::uint8_t>(*marks.rating, 5);
    auto text = vantrel_core::edit::set_text_marks(row.edit, rating, marks.flag);
    if (!text) return std::unexpected(unreadable_edit(reason.empty() ? "it is no edit's text" : reason));
    if (*text == row.edit) return std::optional<std::string>();
    base::log::info(store_log_target, "The rating or flag of {} is set in its saved edit, which can't be read",
                    path_text(photo));
    return save_text(store, photo, row.fingerprint, row.updated_at, std::move(*text), verdict.reading, reason);
}

}  // namespace vantrel_store::catalog
