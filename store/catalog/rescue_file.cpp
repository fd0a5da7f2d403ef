/*
 * Writes edits that couldn't be saved to line files outside the catalog, and reads them back.
 * keep() tries the data folder, the temporary folder and the photo folders' own files in an order
 * its switch decides, and counts what found no place; try_keep() rehearses the same order. note()
 * stores the outcome for the next start, and take_notes() collects and removes it. find() lists
 * the line files by age, and read_each() turns their lines into entries again. Writers and readers
 * share prefix_in() and the checksum at the head of a line, so both sides must change together.
 */
#include "store/catalog/rescue_file.hpp"

#include "base/files.hpp"
#include "base/own_files.hpp"
#include "base/log.hpp"
#include "core/os/config_dir.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/damaged_line.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/line_json.hpp"
#include "store/catalog/journal.hpp"
#include "store/file_io.hpp"
#include "store/folder_file.hpp"
#include "store/time.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fmt/format.h>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <system_error>

namespace vantrel_store::catalog::rescue_file {
namespace {

// find() matches names by this ending, so a file still called ".vrledits.part" is not taken for a
// finished one.
constexpr std::string_view extension = ".vrledits";
// 268435456 bytes; read_each() passes it on as the limit for a whole file.
constexpr std::uint64_t max_file_bytes = 256ull << 20;
// A line holds one edit and its history, read one line at a time.
constexpr std::size_t max_line_bytes = std::size_t{128} << 20;

// Eight hex digits of the path text's checksum. Two catalogs can get the same key, so the name
// alone doesn't prove whose file it is: each line carries the catalog's full path too, and
// entry_of() compares that.
std::string key_of(const std::filesystem::path& catalog_folder) {
    return fmt::format("{:08x}", crc32_of(path_text(catalog_folder)));
}

// "rescued-{key}-" in the data folder, "vantrel-rescued-{uid}-{key}-" in the shared temporary one.
std::string prefix_in(const Places& places, bool temporary) {
    const auto key = key_of(places.catalog_folder);
    // For user 1000 and key 0a1b2c3d the names start with "vantrel-rescued-1000-0a1b2c3d-" or
    // "rescued-0a1b2c3d-". The user's number keeps apart the files of several users who share one
    // temporary folder.
    return temporary ? fmt::format("vantrel-rescued-{}-{}-", ::geteuid(), key) : fmt::format("rescued-{}-", key);
}

// One entry as a line of JSON behind its checksum, in the form entry_of() takes apart. A new key
// needs a slot in members_of() to be read back; keys unknown there are skipped.
std::string line_of(const Entry& entry, const std::filesystem::path& catalog_folder) {
    nlohmann::json json{{"catalog", path_text(catalog_folder)},
                        {"fingerprint", entry.record.fingerprint},
                        {"file_name", entry.record.file_name},
                        {"path", entry.record.path},
                        {"updated_at", entry.record.updated_at},
                        {"edit", entry.record.edit},
                        {"blind", entry.blind}};
    // The time goes only with a history; entry_of() reads a missing one as 0.
    if (entry.history) {
        json["history"] = *entry.history;
        json["history_at"] = entry.history_at;
    }
    if (entry.marks) {
        nlohmann::json marks = nlohmann::json::object();
        if (entry.marks->rating) marks["rating"] = *entry.marks->rating;
        if (entry.marks->flag) marks["flag"] = static_cast<int>(*entry.marks->flag);
        json["marks"] = std::move(marks);
    }
    // A file name or path may hold bytes that are not UTF-8. With the default handler dump() would
    // throw on them; here they are replaced, and the edit is still written.
    const auto text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return checked_line(text);
}

// The members of a line, the last of each key as a tree of the line would keep it: a value of
// another kind than its own is none.
struct Members {
    std::optional<std::string> catalog, fingerprint, file_name, path, edit, history;
    // Where the edit lies instead, left undecoded (see `members_of`).
    std::optional<line_json::Place> edit_at;
    // An absent key stays none here; entry_of() decides which keys a line must have and which get
    // a default.
    std::optional<std::int64_t> updated_at, history_at;
    std::optional<bool> blind;
    std::optional<Marks> marks;  // the last "marks" object's, or none
};

// A rating of 0 to 5 and a flag of 0 to 2, written as unsigned integers; the rest is skipped.
line_json::Result<std::optional<Marks>> marks_or_skip(line_json::TextReader& in) {
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    // Marks of another kind, such as a number or null, give none without an error, so the rest of
    // the line is still read.
    if (*kind != vantrel_core::json::Kind::Object) {
        if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
        return std::nullopt;
    }
    if (auto r = in.begin_object(); !r) return std::unexpected(r.error());
    // The last of each counts.
    std::optional<std::uint64_t> rating, flag;
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        if (key != "rating" && key != "flag") {
            if (auto r = in.skip_value(); !r) return std::unexpected(r.error());
            continue;
        }
        // A value of another kind clears what an earlier key of the same name had set, since the
        // last one counts even when it is none.
        auto number = line_json::unsigned_or_skip(in);
        if (!number) return std::unexpected(number.error());
        (key == "rating" ? rating : flag) = *number;
    }
    Marks read;
    // Checked before the cast, which would wrap a large number into range: {"rating": 261, "flag":
    // 1} gives a flag alone, where a bare cast to eight bits would make the rating 5.
    if (rating && *rating <= 5) read.rating = static_cast<std::uint8_t>(*rating);
    if (flag && *flag <= 2) read.flag = static_cast<vantrel_core::edit::PhotoFlag>(*flag);
    // An object with nothing usable in it counts as no marks at all.
    if (read.empty()) return std::nullopt;
    return read;
}

// With `edit_in_place` the edit is only checked and found, to be decoded in the line's own room.
line_json::Result<Members> members_of(std::string_view json, bool edit_in_place = false) {
    // Reads the line's object in one pass without building a tree. A syntax error fails the whole
    // line, while a known key with a value of the wrong kind just leaves its slot empty.
    auto in = line_json::reader(json);
    Members m;
    auto kind = in.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != vantrel_core::json::Kind::Object) return std::unexpected(in.custom("not an object"));
    if (auto r = in.begin_object(); !r) return std::unexpected(r.error());
    const std::pair<const char*, std::optional<std::string>*> texts[] = {
        {"catalog", &m.catalog}, {"fingerprint", &m.fingerprint}, {"file_name", &m.file_name},
        {"path", &m.path},       {"edit", &m.edit},               {"history", &m.history}};
    const std::pair<const char*, std::optional<std::int64_t>*> numbers[] = {{"updated_at", &m.updated_at},
                                                                             {"history_at", &m.history_at}};
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        const auto read = [&]() -> line_json::Result<void> {
            // This has to come before the table of texts, which also lists "edit" and would decode
            // it into a string of its own.
            if (edit_in_place && key == "edit") {
                auto place = line_json::place_or_skip(in);
                if (!place) return std::unexpected(place.error());
                m.edit_at = *place;
                return {};
            }
            for (const auto& [name, slot] : texts)
                if (key == name) {
                    auto text = line_json::string_or_skip(in);
                    if (!text) return std::unexpected(text.error());
                    *slot = std::move(*text);
                    return {};
                }
            for (const auto& [name, slot] : numbers)
                if (key == name) {
                    auto number = line_json::int64_or_skip(in);
                    if (!number) return std::unexpected(number.error());
                    *slot = *number;
                    return {};
                }
            if (key == "blind") {
                auto blind = line_json::bool_or_skip(in);
                if (!blind) return std::unexpected(blind.error());
                m.blind = *blind;
                return {};
            }
            if (key == "marks") {
                auto marks = marks_or_skip(in);
                if (!marks) return std::unexpected(marks.error());
                m.marks = *marks;
                return {};
            }
            // Keys this code doesn't know are stepped over, so a line that carries more than these
            // members can still be read.
            return in.skip_value();
        };
        if (auto r = read(); !r) return std::unexpected(r.error());
    }
    if (auto r = in.finish(); !r) return std::unexpected(r.error());
    return m;
}

// None for a line of another catalog, and for a damaged one, which sets `damaged`.
// The line, once its entry is taken, holds the entry's edit: decoded in its own room, a large
// edit is held once, not beside its line. A line that gives no entry is left as it was.
std::optional<Entry> entry_of(std::string& line, const std::string& catalog, bool& damaged) {
    // Set first, so that each early return below reports damage unless it clears the flag itself.
    damaged = true;
    const auto space = std::string_view(line).find(' ');
    // The checksum is exactly eight characters, so the first space must be at index 8 and the JSON
    // starts at index 9.
    if (space != 8) return std::nullopt;
    const auto text = std::string_view(line).substr(space + 1);
    // Checked before parsing: a changed byte that still leaves valid JSON would otherwise pass as
    // a good edit.
    if (fmt::format("{:08x}", crc32_of(text)) != std::string_view(line).substr(0, space)) return std::nullopt;
    auto json = members_of(text, true);
    if (!json) return std::nullopt;
    auto& m = *json;
    // A line without a "catalog" member also differs from the text and is passed over as another
    // catalog's, not as damaged.
    if (m.catalog != catalog) {
        damaged = false;
        return std::nullopt;
    }
    // An empty fingerprint is an edit kept under its path alone: its photo couldn't be read.
    if (!m.fingerprint || !m.file_name || !m.path || m.path->empty() || !m.updated_at || !m.edit_at)
        return std::nullopt;
    damaged = false;
    // The place found counts from the start of the JSON, hence the offset of space + 1. Decoding
    // changes the line, so the text view above must not be used after this. The other members are
    // strings of their own and stay good.
    line_json::decode_in_place(line, space + 1, *m.edit_at);
    // The line moves into the record as its edit, which is why decoding comes first. History time
    // and blind are optional in a line and fall back to 0 and false.
    Entry entry{Record{std::move(*m.fingerprint), std::move(*m.file_name), std::move(*m.path), *m.updated_at,
                       std::move(line)},
                std::move(m.history), m.history_at.value_or(0), m.blind.value_or(false)};
    entry.marks = m.marks;
    return entry;
}

// The photo a damaged line was about, when its name is still there to read: the line's text
// may still be whole JSON (a damaged checksum), else the name's own field is looked for.
std::optional<std::string> name_in_damaged(std::string_view line) {
    // A line without a space is tried whole, since the checksum itself may be what was lost. JSON
    // that parses but has no file name gives none at once; the looser search below is for text
    // that doesn't parse.
    const auto space = line.find(' ');
    if (auto members = members_of(space == std::string_view::npos ? line : line.substr(space + 1)))
        return members->file_name ? catalog::shown_name(*members->file_name) : std::nullopt;
    auto held = read_damaged_line(line);
    if (held.names.empty()) return std::nullopt;
    return std::move(held.names.front());
}

// Written under this ending first, then renamed: a start that looks meanwhile finds nothing
// rather than a part of the lines.
constexpr std::string_view unfinished = ".part";

// A new file that holds every line, or nothing at all.
base::Result<std::filesystem::path> write_new(const std::filesystem::path& folder, const std::string& name,
                                              const std::string& text) {
    const auto path = folder / name;
    auto temp = path;
    temp += unfinished;
    // O_EXCL refuses an existing name and O_NOFOLLOW a symbolic link, which matters in a temporary
    // folder shared with others. Mode 0600 lets no other user read the edits.
    file_io::Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    // Write, flush and close must all succeed before the rename, so the final name never appears
    // on a file whose data was refused. Close is checked as well because some file systems report
    // a failed write only there.
    auto written = file_io::write_all(fd.get(), text);
    if (written) written = file_io::flush(fd.get());
    if (written && fd.close() != 0) written = std::unexpected(base::os_error(errno));
    if (written) file_io::crash_point("rescue-before-rename");
    // Never over another file: two writes of this process in one millisecond get one name.
    if (written) written = file_io::rename_new(temp, path);
    if (!written) {
        ::unlink(temp.c_str());
        // The error goes out unchanged, from the open as from the rename: write_entries() tells a
        // taken name by its EEXIST.
        return std::unexpected(written.error());
    }
    sync_folder(folder);
    return path;
}

// Unfinished files of a writer that ended before its rename: its process is gone and the file a
// minute old (a data folder shared with another machine may hold a write in progress).
void remove_unfinished(const std::filesystem::path& folder, const std::string& prefix) {
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto ending = fmt::format("{}{}", extension, unfinished);
    std::error_code ec;
    // A folder that is missing or can't be listed ends the loop at once; cleaning up is no
    // condition for the write that follows.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(ending)) continue;
        // "{prefix}{time}-{pid}{ending}"
        const auto stem = std::string_view(name).substr(0, name.size() - ending.size());
        const auto dash = stem.rfind('-');
        // The difference counts the dash too, so at most nine digits pass, which fit a pid_t:
        // "001700000000000-4242" gives 5 and goes on, while an empty number or one of ten digits
        // is skipped.
        if (dash == std::string_view::npos || dash + 1 == stem.size() || stem.size() - dash > 10) continue;
        pid_t pid = 0;
        bool digits = true;
        for (const char c : stem.substr(dash + 1)) {
            digits = digits && c >= '0' && c <= '9';
            pid = pid * 10 + (c - '0');
        }
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it is
        // gone; EPERM, for example, means it runs under another user, and its file stays.
        if (!digits || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link is not followed and fails the test
        // for a regular file. Files of other users are left alone.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::error_code time_ec;
        const auto written = std::filesystem::last_write_time(it->path(), time_ec);
        if (time_ec || now - written < std::chrono::minutes(1)) continue;
        std::filesystem::remove(it->path(), time_ec);
    }
}

base::Result<std::filesystem::path> write_entries(const std::filesystem::path& folder, const std::string& prefix,
                                                  const std::vector<Entry>& entries,
                                                  const std::filesystem::path& catalog_folder) {
    // The result is not looked at: if the folder couldn't be made, write_new() fails in it and its
    // error is returned.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    remove_unfinished(folder, prefix);
    std::string text;
    for (const auto& entry : entries) text += line_of(entry, catalog_folder);
    // A name taken (the copy for a kill made the same millisecond) moves on to the next one.
    const auto at = now_ms();
    // The time is padded to 15 digits so that names sort by age as plain text: 1700000000000
    // becomes "001700000000000".
    for (std::int64_t later = 0;; ++later) {
        auto written = write_new(folder, fmt::format("{}{:015}-{}{}", prefix, at + later, ::getpid(), extension), text);
        // Only a taken name is tried again. A full disk or a missing permission would fail the
        // same way on the next name, so it is returned at once, and after 1001 names the last
        // error goes out too.
        if (written || written.error().kind() != "os" || written.error().code() != EEXIST || later == 1000)
            return written;
    }
}

}  // namespace

// Without a data folder the callers go straight to their next place. The temporary folder has a
// value in each case, so it can be used unchecked.
Places places_for(const std::filesystem::path& catalog_folder) {
    Places places{catalog_folder, std::nullopt, {}};
    if (auto data = vantrel_core::os::data_dir()) places.data_folder = *data / "Rescued edits";
    std::error_code ec;
    places.temporary_folder = std::filesystem::temp_directory_path(ec);
    if (ec) places.temporary_folder = "/tmp";
    return places;
}

// Each step takes what the one before it left over. The data folder gets everything in one file;
// if it refuses, the switch decides whether the temporary folder is tried before or after the
// photo folders' files. What remains at the end is counted as lost, by kind.
Kept keep(const std::vector<Entry>& entries, const Places& places, bool keep_edits_in_folders) {
    Kept kept;
    if (entries.empty()) return kept;
    // Histories alone aren't counted, marks are counted apart from edits.
    const auto count_of = [](const std::vector<Entry>& some) {
        ChangeCount count;
        for (const auto& entry : some) count.add(kind_of(entry));
        return count;
    };
    // Turns one write into a yes or no for the chain below and enters a success in the result. A
    // failure leaves the result untouched, so the next place can be tried with the same entries.
    const auto tried = [&](base::Result<std::filesystem::path> written, const std::vector<Entry>& some,
                           std::size_t count) {
        if (!written) return false;
        kept.entries += count;
        kept.where.push_back(path_text(*written));
        base::log::warn(log_target, "Kept {} that couldn't be saved in {}", changes_text(count_of(some)),
                        path_text(*written));
        return true;
    };
    if (places.data_folder && tried(write_entries(*places.data_folder, prefix_in(places, false), entries,
                                                  places.catalog_folder),
                                    entries, entries.size()))
        return kept;
    const auto into_temporary = [&](const std::vector<Entry>& some) {
        return tried(write_entries(places.temporary_folder, prefix_in(places, true), some, places.catalog_folder),
                     some, count_of(some).total());
    };
    // With the switch off, the photo folders are reached only once the temporary folder has
    // refused the whole set.
    if (!keep_edits_in_folders && into_temporary(entries)) return kept;

    // The photo folders' files take the edits they may take; what is left goes on.
    std::map<std::filesystem::path, std::vector<std::size_t>> by_folder;
    std::vector<Entry> rest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const auto folder = std::filesystem::path(entry.record.path).parent_path();
        // A photo folder's file is given whole records under a fingerprint. Blind entries, marks
        // or histories without an edit, edits known by path alone and paths without a folder go on
        // to the next place.
        if (entry.blind || entry.record.edit.empty() || entry.record.fingerprint.empty() || folder.empty()) {
            rest.push_back(entry);
        } else {
            by_folder[folder].push_back(i);
        }
    }
    // Entries are grouped first so that each folder's file is merged once with all its records. If
    // the merge fails, the whole group goes on to the next place.
    for (const auto& [folder, indexes] : by_folder) {
        std::vector<Record> records;
        for (const auto i : indexes) records.push_back(entries[i].record);
        if (folder_file::FolderFile::merge_records(folder, records)) {
            const auto file = path_text(folder / folder_file::file_name);
            ChangeCount count;
            for (const auto i : indexes) count.add(kind_of(entries[i]));
            kept.entries += indexes.size();
            // Marks set on the saved edit go there as a whole edit, and are counted as marks.
            kept.in_photo_folders += count.edits;
            kept.marks_in_photo_folders += count.marks;
            kept.where.push_back(file);
            kept.photo_folder_files.push_back(file);
            base::log::warn(log_target, "Kept {} that couldn't be saved in {}", changes_text(count), file);
            // The folder's file was given the record alone. A copy with its edit cleared carries
            // the history further, so the edit already kept is not written a second time.
            for (const auto i : indexes) {
                if (!entries[i].history) continue;
                Entry history_only = entries[i];
                history_only.record.edit.clear();
                rest.push_back(std::move(history_only));
            }
        } else {
            for (const auto i : indexes) rest.push_back(entries[i]);
        }
    }
    if (rest.empty()) return kept;
    // With the switch off the temporary folder was tried first, and refused.
    if (keep_edits_in_folders && into_temporary(rest)) return kept;
    for (const auto& entry : rest) {
        // No edit is lost with such an entry, so it adds to the histories and not to the list of
        // photos.
        if (!entry.changes_edit()) {
            ++kept.histories_lost;
            continue;
        }
        ++(entry.is_marks() ? kept.marks_lost : kept.lost);
        // These three lists grow together: the same index means the same photo in each, and their
        // length is lost plus marks_lost.
        kept.lost_names.push_back(entry.record.file_name);
        kept.lost_paths.push_back(entry.record.path);
        kept.lost_marks.push_back(entry.is_marks());
    }
    if (kept.lost + kept.marks_lost > 0)
        base::log::error(log_target, "{} that couldn't be saved couldn't be kept anywhere either",
                         capitalized(changes_text({kept.lost, kept.marks_lost})));
    if (kept.histories_lost > 0)
        base::log::error(log_target, "The edit histories of {} couldn't be kept anywhere",
                         kept.histories_lost == 1 ? std::string("1 photo") : fmt::format("{} photos", kept.histories_lost));
    return kept;
}

// Puts all entries in one file and touches no photo folder, so remove_copy() can take the whole
// copy back by deleting that file. An error is returned only when the temporary folder fails as
// well; it is that folder's error, not the data folder's.
base::Result<std::filesystem::path> keep_copy(const std::vector<Entry>& entries, const Places& places) {
    if (places.data_folder) {
        auto written = write_entries(*places.data_folder, prefix_in(places, false), entries, places.catalog_folder);
        if (written) return written;
    }
    return write_entries(places.temporary_folder, prefix_in(places, true), entries, places.catalog_folder);
}

void remove_copy(std::optional<std::filesystem::path>& copy) {
    if (!copy) return;
    std::error_code ec;
    std::filesystem::remove(*copy, ec);
    // Cleared even if the file couldn't be removed, so a second call does nothing.
    copy.reset();
}

// Goes through the places in the order keep() uses and says where the entries would go and which
// would be lost. The answer holds for the moment of the trial: room or permission can be gone by
// the time keep() runs. A change to the order or the conditions in keep() belongs here too.
Trial try_keep(const std::vector<Entry>& entries, const Places& places, bool keep_edits_in_folders) {
    Trial trial;
    if (entries.empty()) return trial;
    const auto text_of = [&](const std::vector<const Entry*>& some) {
        std::string text;
        for (const auto* entry : some) text += line_of(*entry, places.catalog_folder);
        return text;
    };
    // Writes the real text at its full size and deletes it again, so a disk that is too full shows
    // itself here. The name doesn't end in ".vrledits", which keeps find() from picking up a trial
    // that was interrupted.
    const auto takes = [&](const std::filesystem::path& folder, const std::string& prefix, const std::string& text) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        auto written = write_new(folder, fmt::format("{}trial-{}{}", prefix, ::getpid(), ".part"), text);
        if (!written) return false;
        ::unlink(written->c_str());
        trial.places.push_back({path_text(folder), false});
        return true;
    };
    std::vector<const Entry*> all;
    for (const auto& entry : entries) all.push_back(&entry);
    const auto whole = text_of(all);
    if (places.data_folder && takes(*places.data_folder, prefix_in(places, false), whole)) return trial;
    if (!keep_edits_in_folders && takes(places.temporary_folder, prefix_in(places, true), whole)) return trial;
    // A photo folder's file takes a little more than its lines: room for twice as much is asked.
    std::vector<const Entry*> rest;
    std::vector<std::size_t> rest_indexes;
    std::set<std::string> folder_files;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const auto folder = std::filesystem::path(entry.record.path).parent_path();
        // Marks alone need the saved edit, which a photo folder's file can't take without.
        bool taken = false;
        if (!entry.blind && !entry.record.edit.empty() && !entry.record.fingerprint.empty() && !folder.empty()) {
            std::error_code ec;
            // Photo folders are only asked, not written to. A line of 1000 bytes needs 2 * 1000 +
            // 65536 = 67536 free bytes; each entry is measured by itself, not the sum for its
            // folder.
            const auto space = std::filesystem::space(folder, ec);
            taken = !ec && ::access(folder.c_str(), W_OK) == 0 &&
                    space.available >= 2 * line_of(entry, places.catalog_folder).size() + 65536;
        }
        if (taken) {
            folder_files.insert(path_text(folder / folder_file::file_name));
            // An edit that is taken and has no history is settled; one with a history goes on for
            // the history's sake.
            if (!entry.history) continue;
        }
        rest.push_back(&entry);
        // entries.size() is no valid index and marks an edit that already has a place. With three
        // entries, a taken one that still has a history gets 3, fails the test 3 < 3 below and can
        // add to the lost histories but not to the lost edits.
        rest_indexes.push_back(taken ? entries.size() : i);
    }
    // The flag tells a photo folder's file from the folders that takes() enters with false. The
    // set names each file once, however many entries it takes.
    for (const auto& file : folder_files) trial.places.push_back({file, true});
    if (rest.empty()) return trial;
    if (keep_edits_in_folders && takes(places.temporary_folder, prefix_in(places, true), text_of(rest))) return trial;
    // Histories alone, and the histories of edits a photo folder takes, cost no edit.
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest_indexes[k] < entries.size() && rest[k]->changes_edit()) {
            trial.lost.push_back(rest_indexes[k]);
            trial.marks_lost += rest[k]->is_marks() ? 1 : 0;
        } else if (rest[k]->history) {
            ++trial.histories_lost;
        }
    }
    return trial;
}

namespace {

// Differs from the ending of the line files, so find() and take_notes() don't pick up each other's
// files.
constexpr std::string_view note_extension = ".vrlnote";

nlohmann::json texts_json(const std::vector<std::string>& texts) {
    auto array = nlohmann::json::array();
    for (const auto& text : texts) array.push_back(text);
    return array;
}

// A missing key or a value that is no array gives an empty list, and items that are no strings are
// left out, so a damaged note costs only the names it can't give.
std::vector<std::string> texts_of(const nlohmann::json& json, const char* key) {
    std::vector<std::string> out;
    auto it = json.find(key);
    if (it == json.end() || !it->is_array()) return out;
    for (const auto& item : *it)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

// The lost photos' names in an empty note's own name, as many as fit in `room` bytes:
// "={name},{name}", each byte but letters, digits, '.' and '_' written as "%XX".
std::string names_in_note_name(const std::vector<std::string>& names, std::size_t room) {
    std::string out;
    for (const auto& name : names) {
        std::string encoded;
        for (const unsigned char c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                               c == '_';
            // Encoding '-', ',', '=' and '%' keeps the name from being confused with the
            // separators around it, and '/' can't stand in a file name at all. "IMG 1.jpg" and
            // "b-2.jpg" become "=IMG%201.jpg,b%2D2.jpg".
            encoded += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
        }
        // The 1 is for the '=' or ','. The first name that doesn't fit ends the list, so no name
        // is cut in the middle.
        if (out.size() + 1 + encoded.size() > room) break;
        out += (out.empty() ? "=" : ",") + encoded;
    }
    return out;
}

// Undoes names_in_note_name() for the text after the '='. Hex digits count in upper case only, as
// they are written there.
std::vector<std::string> names_of_note_name(std::string_view text) {
    std::vector<std::string> names(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') {
            names.emplace_back();
        } else if (text[i] == '%' && i + 2 < text.size()) {
            const auto hex = [](char c) { return c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= '0' && c <= '9' ? c - '0' : -1; };
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            // A bad code drops the whole list: wrong names would mislead more than none.
            if (hi < 0 || lo < 0) return {};
            names.back() += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            names.back() += text[i];
        }
    }
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return names;
}

// The order is the order of preference for note(), and take_notes() searches the same list, so a
// folder added here is both written and read. The catalog's folder comes last and uses the prefix
// without the user's number.
std::vector<std::pair<std::filesystem::path, std::string>> note_folders(const Places& places) {
    std::vector<std::pair<std::filesystem::path, std::string>> folders;
    if (places.data_folder) folders.emplace_back(*places.data_folder, prefix_in(places, false));
    folders.emplace_back(places.temporary_folder, prefix_in(places, true));
    folders.emplace_back(places.catalog_folder, prefix_in(places, false));
    return folders;
}

}  // namespace

namespace {

// The file's full name is "{prefix}note-room-{pid}.part"; take_notes() takes the process number
// out of it to tell whether its owner still runs.
constexpr std::string_view room_name = "note-room-";
// 131072 bytes. A note longer than this can't use the room, as note_into_room() refuses to let the
// file grow.
constexpr std::size_t room_bytes = 128 << 10;

// The prefix of a folder that holds notes; none for another folder.
std::optional<std::string> note_prefix_of(const std::filesystem::path& folder, const Places& places) {
    // Paths are compared as written, so the folder must be spelled as in the places.
    for (const auto& [known, prefix] : note_folders(places))
        if (known == folder) return prefix;
    return std::nullopt;
}

// The note written over the kept room, then moved to its own name: the room's blocks are the
// note's, so nothing new is asked of a full disk.
bool note_into_room(const std::filesystem::path& room, const std::filesystem::path& final_path, std::string text) {
    // Neither O_CREAT nor O_TRUNC: the room must exist already, and emptying it first would give
    // its blocks back to a full disk before the note is written.
    file_io::Fd fd(::open(room.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (text.size() > static_cast<std::size_t>(st.st_size)) return false;
    // The text goes over the start of the room and only then is the rest cut off, so the file
    // doesn't grow at any point. The flush comes before the rename, so the note's name stands for
    // whole text.
    if (!file_io::write_all(fd.get(), text) || ::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0 ||
        !file_io::flush(fd.get()) || fd.close() != 0)
        return false;
    if (!file_io::rename_new(room, final_path)) return false;
    sync_folder(final_path.parent_path());
    return true;
}

}  // namespace

// None when the folder isn't one for notes, when this process already holds room there, or when
// the disk can't give it. The caller owns the returned path and hands it to note() or
// release_note_room().
std::optional<std::filesystem::path> keep_note_room(const std::filesystem::path& folder, const Places& places) {
    const auto prefix = note_prefix_of(folder, places);
    if (!prefix) return std::nullopt;
    const auto path = folder / fmt::format("{}{}{}{}", *prefix, room_name, ::getpid(), unfinished);
    file_io::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) return std::nullopt;
    // Taken for real, not only promised: a full disk can't refuse the writes over it later.
    const bool taken = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(room_bytes)) == 0 &&
                       file_io::flush(fd.get()).has_value() && fd.close() == 0;
    if (!taken) {
        ::unlink(path.c_str());
        // A file without its full size would be no use later, so it is removed and not handed out.
        return std::nullopt;
    }
    sync_folder(folder);
    return path;
}

void release_note_room(const std::filesystem::path& room) { ::unlink(room.c_str()); }

// Tries three ways in turn: a new file in each folder, the kept room, then an empty file whose
// name carries the message. Once a room is given, each way out has either turned it into the note
// or released it, so the caller must not use it again.
bool note(const Kept& kept, const Places& places, const std::optional<std::filesystem::path>& room) {
    if (kept.lost == 0 && kept.marks_lost == 0 && kept.histories_lost == 0 && kept.in_photo_folders == 0 &&
        kept.marks_in_photo_folders == 0) {
        if (room) release_note_room(*room);
        return true;
    }
    const nlohmann::json json{{"catalog", path_text(places.catalog_folder)},
                              {"lost", kept.lost},
                              {"marks_lost", kept.marks_lost},
                              {"histories_lost", kept.histories_lost},
                              {"lost_names", texts_json(kept.lost_names)},
                              {"in_photo_folders", kept.in_photo_folders},
                              {"marks_in_photo_folders", kept.marks_in_photo_folders},
                              {"photo_folder_files", texts_json(kept.photo_folder_files)},
                              {"older_paths", texts_json(kept.older_paths)}};
    const auto text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto name_in = [&](const std::string& prefix) {
        // The counts stand in the name so that they survive without the text.
        // "note-001700000000000-4242-2-1-0-0-3.vrlnote" means process 4242, 2 edits lost, 1
        // history lost, none in photo folders, no marks lost and 3 marks in photo folders.
        // take_notes() reads them by position, so new counts can only be added at the end.
        return fmt::format("{}note-{:015}-{}-{}-{}-{}-{}-{}{}", prefix, now_ms(), ::getpid(), kept.lost,
                           kept.histories_lost, kept.in_photo_folders, kept.marks_lost, kept.marks_in_photo_folders,
                           note_extension);
    };
    for (const auto& [folder, prefix] : note_folders(places)) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (write_new(folder, name_in(prefix), text)) {
            // The room is given up only after a note is safely written elsewhere; until then it is
            // the reserve for a full disk.
            if (room) release_note_room(*room);
            return true;
        }
    }
    if (room)
        if (const auto prefix = note_prefix_of(room->parent_path(), places)) {
            if (note_into_room(*room, room->parent_path() / name_in(*prefix), text)) return true;
            // Released before the last attempt, which may need what it occupied.
            release_note_room(*room);
        }
    // A disk without room for the text may still take an empty file: its name tells the counts,
    // and the names of as many lost photos as fit.
    for (const auto& [folder, prefix] : note_folders(places)) {
        auto name = name_in(prefix);
        // 255 bytes is the usual limit for a file name. A name of 75 bytes leaves 180 for the
        // photos' names, which go in before the ending so that the file is still found by it.
        name.insert(name.size() - note_extension.size(), names_in_note_name(kept.lost_names, 255 - name.size()));
        const auto path = folder / name;
        // Created under its final name directly: with no content to write, there is no unfinished
        // state to hide.
        file_io::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid()) {
            sync_folder(folder);
            return true;
        }
    }
    base::log::error(log_target, "What couldn't be kept at quit couldn't be noted for the next start either");
    return false;
}

// Collects the notes of all folders, sorts them and removes each one it returns. The counts come
// from the name and the lists from the text, so an empty or unreadable text still gives a note.
std::vector<Note> take_notes(const Places& places) {
    std::vector<std::pair<std::string, std::filesystem::path>> found;
    for (const auto& [folder, prefix] : note_folders(places)) {
        const auto start = prefix + "note-";
        const auto room = fmt::format("{}{}", prefix, room_name);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const auto name = it->path().filename().string();
            // Room kept by a session that has ended without a quit that needed it.
            if (name.starts_with(room) && name.ends_with(unfinished)) {
                // What stands between the prefix and ".part": "4242" in "note-room-4242.part".
                // Fewer than ten digits keep std::stoi within an int.
                const auto pid = name.substr(room.size(), name.size() - room.size() - unfinished.size());
                const bool digits = !pid.empty() && pid.size() < 10 &&
                                    std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; });
                // The room of this process and of others still running is left in place; only
                // ESRCH shows that the owner has ended.
                if (digits && std::stoi(pid) != ::getpid() && ::kill(std::stoi(pid), 0) != 0 && errno == ESRCH) {
                    std::error_code gone;
                    std::filesystem::remove(it->path(), gone);
                }
                continue;
            }
            // The part before the time is cut off because it differs between folders. What is left
            // starts with the padded time, so the sort below puts the notes of all folders in one
            // order, oldest first.
            if (name.starts_with(start) && name.ends_with(note_extension))
                found.emplace_back(name.substr(start.size()), it->path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<Note> notes;
    for (const auto& [stem, path] : found) {
        // "{time}-{pid}-{lost}-{histories lost}-{in photo folders}[-{marks lost}[-{marks in photo
        // folders}]].vrlnote"
        Note note;
        std::vector<std::uint64_t> numbers;
        std::string_view rest(stem);
        rest.remove_suffix(note_extension.size());
        // "={names}" after the counts: an empty note's lost photos.
        std::vector<std::string> named;
        // The names are cut off first so that only numbers and dashes are left for the loop below.
        if (const auto names = rest.find('='); names != std::string_view::npos) {
            named = names_of_note_name(rest.substr(names + 1));
            rest = rest.substr(0, names);
        }
        // Takes one number per turn: "001700000000000-4242-2-1-0" gives five numbers, of which the
        // first two are the time and the process.
        while (!rest.empty()) {
            const auto dash = rest.find('-');
            const auto part = rest.substr(0, dash);
            std::uint64_t n = 0;
            for (const char c : part) n = c >= '0' && c <= '9' ? n * 10 + static_cast<std::uint64_t>(c - '0') : n;
            numbers.push_back(n);
            if (dash == std::string_view::npos) break;
            rest.remove_prefix(dash + 1);
        }
        // Five numbers are a note without marks, six add the marks lost and seven the marks in
        // photo folders. A name with another count is skipped and its file stays.
        if (numbers.size() < 5 || numbers.size() > 7) continue;
        struct stat st {};
        // Only a regular file of this user's, of at most 1048576 bytes, is accepted. Others are
        // neither reported nor removed.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size > 1 << 20)
            continue;
        note.lost = numbers[2];
        note.histories_lost = numbers[3];
        note.in_photo_folders = numbers[4];
        note.marks_lost = numbers.size() > 5 ? numbers[5] : 0;
        note.marks_in_photo_folders = numbers.size() > 6 ? numbers[6] : 0;
        if (auto text = base::read_own_file(path, 1 << 20, base::FileStream::Links::refuse); text && *text) {
            // With exceptions off, bad JSON gives a discarded value, which is no object, and the
            // note keeps its counts without lists.
            const auto json = nlohmann::json::parse((*text)->bytes, nullptr, false);
            // The key in the name can be shared by two catalogs, so the lists are taken only from
            // a text that names this one.
            if (json.is_object() && json.value("catalog", std::string()) == path_text(places.catalog_folder)) {
                note.lost_names = texts_of(json, "lost_names");
                note.photo_folder_files = texts_of(json, "photo_folder_files");
                note.older_paths = texts_of(json, "older_paths");
            }
        }
        // The text's list is preferred, as the one in the file's name may have been cut short to
        // fit.
        if (note.lost_names.empty()) note.lost_names = std::move(named);
        std::error_code ec;
        // Removed once read, so that the next start doesn't report it again; a failure to remove
        // it is ignored.
        std::filesystem::remove(path, ec);
        notes.push_back(std::move(note));
    }
    return notes;
}

std::vector<std::filesystem::path> find(const Places& places) {
    std::vector<std::pair<std::string, std::filesystem::path>> found;
    const auto look = [&](const std::filesystem::path& folder, const std::string& prefix) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const auto name = it->path().filename().string();
            // The key for sorting is the name without its prefix, which differs between the two
            // folders; otherwise the files would sort by folder first and not by time.
            if (name.starts_with(prefix) && name.ends_with(extension))
                found.emplace_back(name.substr(prefix.size()), it->path());
        }
    };
    if (places.data_folder) look(*places.data_folder, prefix_in(places, false));
    look(places.temporary_folder, prefix_in(places, true));
    // Named by the time they were written: oldest first.
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> paths;
    for (auto& [_, path] : found) paths.push_back(std::move(path));
    return paths;
}

// Hands over entries one at a time, so a large file is not held in memory whole. The counters, the
// list of names and the stop flag may each be null. Success means the file could be opened and
// belongs to this user, not that each line was good: the caller must look at the damaged count
// before it gives up the file.
base::Result<void> read_each(const std::filesystem::path& file, const std::filesystem::path& catalog_folder,
                             const std::function<void(Entry)>& take, std::uint64_t* damaged, std::uint64_t* others,
                             std::vector<std::string>* damaged_names, const std::atomic<bool>* stop) {
    auto lines = base::FileLines::open(file, max_file_bytes, max_line_bytes, base::FileStream::Links::refuse);
    if (!lines) return std::unexpected(std::move(lines.error()));
    // Opening can succeed with no file behind it; callers get the same kind of error as for a
    // missing file.
    if (!*lines) return std::unexpected(base::os_error(ENOENT));
    // The temporary folder is everyone's: only a file of this user's own is taken.
    if ((*lines)->status().st_uid != ::geteuid()) return base::fail("not a rescue file of this user's");
    const auto catalog = path_text(catalog_folder);
    const auto count_damaged = [&] {
        if (damaged) ++*damaged;
    };
    for (;;) {
        // Asked before each line. Stopping also returns success, and entries handed over until
        // then stay with the caller, who must check the flag itself to know that the file wasn't
        // read to its end.
        if (stop != nullptr && stop->load()) return {};
        auto line = (*lines)->next();
        if (!line) {
            // Read no further: what lies past the error stays in the file, which is kept aside.
            count_damaged();
            return {};
        }
        if (!*line) return {};
        // Such a line is counted without a name, and reading goes on with the next one.
        if ((*line)->too_long) {
            count_damaged();
            continue;
        }
        if ((*line)->text.empty()) continue;
        bool broken = false;
        // A long line in its own room, which its entry's edit takes over.
        auto text = (*lines)->take_line(**line);
        auto entry = entry_of(text, catalog, broken);
        std::optional<std::string> name;
        if (entry) {
            // An edit this version can't read (a later one's, or one gone bad) is kept with the
            // file, like a damaged line: taken in, it would count as saved and its file go.
            if (!entry->record.edit.empty() && !vantrel_core::edit::Edit::outline_from_json(entry->record.edit)) {
                name = catalog::shown_name(entry->record.file_name);
                entry.reset();
                broken = true;
            }
        } else if (broken && damaged_names) {
            // entry_of() left the text as it was when it gave no entry, so the name can still be
            // searched for in it.
            name = name_in_damaged(text);
        }
        if (entry) {
            take(std::move(*entry));
        } else if (broken) {
            count_damaged();
            if (damaged_names && name) damaged_names->push_back(std::move(*name));
        } else if (others) {
            // Neither an entry nor broken: a whole line of another catalog that shares this file's
            // key. The count lets the caller know that the file holds more than its own entries.
            ++*others;
        }
    }
}

// Collects everything read_each() hands over. An error comes back only when the file can't be
// opened or isn't this user's; a read that fails midway still returns the entries before it and
// adds one to the damaged count.
base::Result<std::vector<Entry>> read(const std::filesystem::path& file, const std::filesystem::path& catalog_folder,
                                      std::uint64_t* damaged, std::uint64_t* others,
                                      std::vector<std::string>* damaged_names) {
    std::vector<Entry> entries;
    auto r = read_each(
        file, catalog_folder, [&](Entry entry) { entries.push_back(std::move(entry)); }, damaged, others, damaged_names);
    if (!r) return std::unexpected(std::move(r.error()));
    return entries;
}

}  // namespace vantrel_store::catalog::rescue_file
