#include "base/log.hpp"
#include "records/edit/marks_text.hpp"
#include "store/catalog/backups.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/rescue.hpp"
#include "store/catalog/store.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/time.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <map>

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;
namespace fs = std::filesystem;

std::string file_name_text(const fs::path& photo) { return path_text(photo.filename()); }

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first edit file of a folder receives the edits of all of its photos the catalog knows.
base::Result<std::vector<Record>> records_to_merge(Store& store, const fs::path& folder, Record record) {
    std::vector<Record> records;
    if (!folder_file::regular_file_identity(folder)) {
        auto all = store.catalog.all_records();
        if (!all) return std::unexpected(all.error());
        for (auto& row : *all) {
            if (row.fingerprint == record.fingerprint) continue;
            if (fs::path(row.path).parent_path() != folder || !is_regular_file(row.path)) continue;
            records.push_back(std::move(row));
        }
    }
    records.push_back(std::move(record));
    return records;
}

// The rows merged into the folder's edit file; the warning, once a folder, when it can't be.
base::Result<std::optional<std::string>> merge_into_folder(Store& store, const fs::path& folder,
                                                           const std::vector<Record>& records) {
    auto merged = store.folder_files.merge_records(folder, records);
    if (merged || !store.warned_folders.insert(folder).second) return std::optional<std::string>();
    return std::optional<std::string>(
        fmt::format("The edit is saved in the catalog, but not in the photo's folder: {}", merged.error().full()));
}

}  // namespace

std::int64_t next_stamp(std::int64_t previous, std::int64_t now) {
    const std::int64_t after = previous == std::numeric_limits<std::int64_t>::max() ? previous : previous + 1;
    return std::max(after, now);
}

base::Result<std::optional<std::string>> Catalog::save_edit(Store& store, const fs::path& photo, const Edit& edit,
                                                           const std::optional<std::string>& known) {
    auto& catalog = store.catalog;
    // A key known since the edit began to wait names its photo even when another file took the path.
    auto fingerprint = known ? base::Result<std::string>(*known) : catalog.fingerprint_of(photo);
    if (!fingerprint) return std::unexpected(fingerprint.error());
    auto row = catalog.get(*fingerprint);
    if (!row) return std::unexpected(row.error());
    // Made on the edit as it showed: one it couldn't read showed none, and isn't replaced.
    if (auto judged = judge_write(store.readings, *row, Incoming{std::nullopt, Made::shown}); !judged)
        return std::unexpected(judged.error());
    const std::int64_t previous = *row ? (*row)->updated_at : 0;
    // An edit holding a number that isn't finite can't be written so that it reads back: the
    // save fails rather than the program.
    auto text = edit.to_pretty_json();
    if (!text) return base::fail("the edit can't be written", text.error());
    return save_text(store, photo, *fingerprint, previous, std::move(*text), RowReading::readable);
}

base::Result<std::optional<std::string>> save_text(Store& store, const fs::path& photo, const std::string& fingerprint,
                                                   std::int64_t previous, std::string text, RowReading reading,
                                                   std::string reason) {
    auto& catalog = store.catalog;
    auto stamp = next_stamp(previous, now_ms());
    // Marks journaled ahead are written with the stamp of their line, which one journaled after
    // it (a change that came meanwhile) stays above at the next open's replay.
    if (catalog.marking)
        if (auto journaled = catalog.marks_journaled.find(fingerprint);
            journaled != catalog.marks_journaled.end() && journaled->second > previous)
            stamp = journaled->second;
    Record record{fingerprint, file_name_text(photo), path_text(photo), stamp, std::move(text)};
    if (auto put = catalog.put(record); !put) return std::unexpected(put.error());
    remember_reading(store, record, reading, std::move(reason));

    const auto folder = photo.parent_path();
    if (!store.keep_edits_in_folders || catalog.photo_library.contains(photo) || folder.empty())
        return std::optional<std::string>();
    if (store.folder_records_held) {
        store.folder_records_held->emplace_back(folder, std::move(record));
        return std::optional<std::string>();
    }
    auto records = records_to_merge(store, folder, std::move(record));
    if (!records) return std::unexpected(records.error());
    return merge_into_folder(store, folder, *records);
}

std::vector<std::string> write_held_folder_records(Store& store) {
    std::vector<std::string> warnings;
    if (!store.folder_records_held) return warnings;
    auto held = std::move(*store.folder_records_held);
    store.folder_records_held.reset();
    std::map<fs::path, std::vector<Record>> by_folder;
    for (auto& [folder, record] : held) by_folder[folder].push_back(std::move(record));
    for (auto& [folder, records] : by_folder) {
        // A folder's first file takes the edits of its other photos too, read once.
        if (!folder_file::regular_file_identity(folder)) {
            auto others = records_to_merge(store, folder, records.back());
            if (!others) {
                if (store.warned_folders.insert(folder).second)
                    warnings.push_back(fmt::format("The edit is saved in the catalog, but not in the photo's folder: {}",
                                                   others.error().full()));
                continue;
            }
            others->pop_back();
            for (auto& record : records)
                std::erase_if(*others, [&](const Record& o) { return o.fingerprint == record.fingerprint; });
            others->insert(others->end(), std::make_move_iterator(records.begin()),
                           std::make_move_iterator(records.end()));
            records = std::move(*others);
        }
        if (auto warning = merge_into_folder(store, folder, records); warning && *warning)
            warnings.push_back(std::move(**warning));
    }
    return warnings;
}

namespace {

// An edit read to its end keeps its fills packed: they are decoded again only where drawn.
vantrel_core::json::Result<Edit> read_as(std::string_view text, vantrel_core::edit::FillReading reading) {
    return reading == vantrel_core::edit::FillReading::header_only ? Edit::outline_from_json(text)
                                                                   : Edit::packed_from_json(text);
}

// Whether the edit as read is short of what its text holds: read to its fills' headers, every
// paint operation is a stand-in (a fill of 1 × 1, a stroke without its points); read packed,
// its fills are.
bool outlined(const Edit& edit, vantrel_core::edit::FillReading reading) {
    const bool strokes = reading == vantrel_core::edit::FillReading::header_only;
    for (const auto& mask : edit.masks)
        for (const auto& op : mask.paint)
            if (op && (strokes || std::holds_alternative<vantrel_core::edit::Fill>(op->value))) return true;
    return false;
}

}  // namespace

base::Result<std::optional<Edit>> Catalog::load_edit(Store& store, const fs::path& photo,
                                                     vantrel_core::edit::FillReading reading, std::string* text) {
    auto& catalog = store.catalog;
    auto fingerprint = catalog.fingerprint_of(photo);
    if (!fingerprint) {
        if (is_only_in_cloud(fingerprint.error())) return std::optional<Edit>();
        return std::unexpected(fingerprint.error());
    }
    auto row = catalog.get(*fingerprint);
    if (!row) return std::unexpected(row.error());

    // A newer entry of the photo's folder, read whole to be judged: read so, it isn't read again.
    std::optional<Edit> entry_read;
    bool entry_taken = false;
    const auto folder = photo.parent_path();
    if (!folder.empty() && folder_file::regular_file_identity(folder)) {
        auto file = store.folder_files.read(folder);
        if (!file) {
            base::log::warn(store_log_target, "{}", file.error().full());
        } else if (*file) {
            const auto name = file_name_text(photo);
            auto found = folder_file::FolderFile::find_entry((*file)->photos, name, *fingerprint);
            if (found && (!*row || found->second->updated_at > (*row)->updated_at)) {
                Record record{*fingerprint, name, path_text(photo), found->second->updated_at,
                              vantrel_core::json::to_compact_text(found->second->edit)};
                // The file comes from the photo folder, which anyone may have written: an entry
                // that isn't an edit must not replace the catalog's, nor one whose fills hold a
                // sound header over rows that can't be read; and no entry replaces a stored edit
                // that doesn't read whole.
                const auto file_path = folder / folder_file::file_name;
                auto judged = judge_write(store.readings, *row, Incoming{record.edit});
                if (!judged) {
                    base::log::warn(store_log_target, "The edit of {} in {} isn't taken: {}", path_text(photo),
                                    path_text(file_path), judged.error().full());
                    if (store.unreadable_told.emplace(file_path, name, found->second->updated_at).second) {
                        if (is_unreadable_edit(judged.error()))
                            note_unreadable_over_entry(store, photo, **row, unreadable_reason(judged.error()));
                        else
                            store.unreadable_to_tell.push_back(fmt::format("The edit of {} in {} can't be read: {}",
                                                                           name, folder_file::file_name,
                                                                           refused_reason(judged.error())));
                    }
                } else {
                    // A catalog that is only read still shows the newer entry; one that can't
                    // take it yet (a full disk) shows it too, and the worker keeps it waiting.
                    if (!catalog.read_only) {
                        if (auto put = catalog.put(record); !put) {
                            base::log::warn(store_log_target, "The edit of {} in {} waits: {}", path_text(photo),
                                            path_text(file_path), put.error().full());
                            store.not_written.emplace_back(photo, record);
                        }
                    }
                    remember_reading(store, record, RowReading::readable);
                    entry_taken = true;
                    *row = std::move(record);
                    if (reading != vantrel_core::edit::FillReading::header_only) entry_read = std::move(judged->incoming);
                }
            }
        }
    }
    if (!*row) return std::optional<Edit>();
    auto edit = entry_read ? vantrel_core::json::Result<Edit>(std::move(*entry_read)) : read_as((*row)->edit, reading);
    if (!edit) {
        base::log::warn(store_log_target, "The saved edit of {} is unreadable: {}", path_text(photo),
                        edit.error().full());
        // An edit's text this build refuses is kept as it is: an earlier copy would lose what
        // was made since, and a version that reads it may open the catalog again.
        if (vantrel_core::edit::read_text_marks((*row)->edit)) {
            note_unreadable(store, photo, **row, edit.error().what());
            return std::unexpected(unreadable_edit(edit.error().what()));
        }
        remember_reading(store, **row, RowReading::damaged);
        // Damaged: an earlier copy that reads whole stands in, and becomes the photo's edit again.
        auto rescued = rescue_edit(catalog, (*row)->fingerprint);
        if (!rescued || !judge_write(store.readings, *row, Incoming{std::nullopt})) return std::optional<Edit>();
        auto again = read_as(rescued->record.edit, reading);
        if (!again) return std::optional<Edit>();
        if (text && outlined(*again, reading)) *text = rescued->record.edit;
        if (!catalog.read_only) {
            Record record = rescued->record;
            record.updated_at = next_stamp((*row)->updated_at, now_ms());
            if (auto put = catalog.put(record); !put) return std::unexpected(put.error());
        }
        store.to_tell.push_back(fmt::format("The saved edit of {} was damaged: the one from {} was restored",
                                            path_text(photo), rescued->source));
        return std::optional<Edit>(std::move(*again));
    }
    if (!entry_taken)
        remember_reading(store, **row, RowReading::readable, {}, reading == vantrel_core::edit::FillReading::header_only);
    if (text && outlined(*edit, reading)) *text = std::move((*row)->edit);
    return std::optional<Edit>(std::move(*edit));
}

base::Result<Catalog::Shown> Catalog::load_edit_to_show(Store& store, const fs::path& photo,
                                                        vantrel_core::edit::FillReading reading) {
    std::string text;
    auto loaded = load_edit(store, photo, reading, reading == vantrel_core::edit::FillReading::whole ? nullptr : &text);
    if (loaded) return Shown{std::move(*loaded), std::nullopt, std::move(text)};
    if (!is_unreadable_edit(loaded.error())) return std::unexpected(loaded.error());
    auto fingerprint = store.catalog.fingerprint_of(photo);
    if (!fingerprint) return std::unexpected(fingerprint.error());
    auto row = store.catalog.get(*fingerprint);
    if (!row) return std::unexpected(row.error());
    if (!*row) return Shown{};
    return Shown{shown_for_unreadable((*row)->edit), loaded.error().full()};
}

base::Result<Edit> Catalog::set_rating_and_flag(Store& store, const fs::path& photo, std::optional<std::uint8_t> rating,
                                                std::optional<vantrel_core::edit::PhotoFlag> flag) {
    auto loaded = load_edit(store, photo);
    Marks marks{rating ? std::optional<std::uint8_t>(std::min<std::uint8_t>(*rating, 5)) : std::nullopt, flag};
    // The marks go into the text of an edit this build can't read, the rest of it kept.
    if (!loaded && is_unreadable_edit(loaded.error())) {
        auto fingerprint = store.catalog.fingerprint_of(photo);
        if (!fingerprint) return std::unexpected(fingerprint.error());
        auto row = store.catalog.get(*fingerprint);
        if (!row) return std::unexpected(row.error());
        if (!*row) return std::unexpected(loaded.error());
        if (auto kept = mark_unreadable(store, photo, **row, marks); !kept) return std::unexpected(kept.error());
        auto now = store.catalog.get(*fingerprint);
        if (!now) return std::unexpected(now.error());
        Edit shown = shown_for_unreadable(*now ? (*now)->edit : (*row)->edit);
        return shown;
    }
    if (!loaded) return std::unexpected(loaded.error());
    Edit edit = loaded->value_or(Edit::defaults());
    edit.rating = std::min<std::uint8_t>(rating.value_or(edit.rating), 5);
    if (flag) edit.flag = *flag;
    if (auto saved = save_edit(store, photo, edit); !saved) return std::unexpected(saved.error());
    return edit;
}

base::Result<Edit> Catalog::paste_onto(Store& store, const fs::path& photo, const Edit& source,
                                       const PasteTools& tools) {
    auto loaded = load_edit(store, photo);
    if (!loaded) return std::unexpected(loaded.error());
    Edit pasted = loaded->value_or(Edit::defaults());
    if (tools.paste_groups) tools.paste_groups(pasted, source);
    if (auto saved = save_edit(store, photo, pasted); !saved) return std::unexpected(saved.error());

    auto fingerprint = store.catalog.fingerprint_of(photo);
    if (!fingerprint) return std::unexpected(fingerprint.error());
    auto history = store.catalog.load_history(*fingerprint);
    if (!history) return std::unexpected(history.error());
    if (!*history || !tools.record_step) return pasted;
    auto recorded = tools.record_step(**history, pasted, now_ms());
    if (!recorded) return pasted;
    fingerprint = store.catalog.fingerprint_of(photo);
    if (!fingerprint) return std::unexpected(fingerprint.error());
    if (auto r = store.catalog.save_history(*fingerprint, *recorded); !r) return std::unexpected(r.error());
    return pasted;
}

base::Result<void> Catalog::restore_from_backup(std::optional<Store>& store, const fs::path& backup) {
    if (!store) return base::fail("the catalog is closed");
    const bool keep = store->keep_edits_in_folders;
    auto warned = std::move(store->warned_folders);
    auto folder_files = std::move(store->folder_files);
    std::optional<Catalog> slot(std::move(store->catalog));
    store.reset();
    auto restored = backups::restore(slot, backup);
    if (slot) {
        store.emplace(std::move(*slot));
        store->keep_edits_in_folders = keep;
        store->warned_folders = std::move(warned);
        store->folder_files = std::move(folder_files);
    }
    return restored;
}

}  // namespace vantrel_store::catalog
