/*
 * Copies a card's files one at a time and gathers what the end of an import needs. run lists the
 * files, sorts each into copied, already there, failed or left out, and then works out which
 * folders to open from the paths it collected. The functions after it turn those results into
 * texts and folders and keep no state of their own. A file that fails doesn't end the run; a card
 * that can't be listed does, with the error as the result.
 */
#include "app/editor/importing/import_run.hpp"

#include "app/editor/batch_export/left_out.hpp"
#include "app/library/model/library.hpp"
#include "app/library/model/places.hpp"
#include "base/duration_text.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "base/count_text.hpp"
#include "io/import/card_files.hpp"
#include "io/import/import.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace vantrel::editor::importing {

namespace {

namespace card = vantrel_io::import;

// The card's files the import goes through, each looked at by the rule every view of the card
// counts by: the whole card in path order, or the photos the user chose.
base::Result<std::vector<card::CardFile>> files_of(const ImportJob& job) {
    std::vector<card::CardFile> files;
    // Chosen photos keep the order they were given in and the card isn't listed, so job.videos
    // plays no part. A path whose kind isn't recognised is taken as an image rather than dropped.
    if (job.photos) {
        for (const auto& path : *job.photos)
            files.push_back(card::card_file(path, card::card_kind(path, true, {}).value_or(card::CardKind::image)));
        return files;
    }
    auto listing = card::list_card(job.card, job.videos);
    if (!listing) return std::unexpected(listing.error());
    for (auto& folder : listing->folders)
        for (auto& file : folder.files) files.push_back(std::move(file));
    // path's operator< compares component by component, bytewise within one.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// A card's file as a notice names it: below "DCIM", so that two camera folders' IMG_0001.JPG
// are told apart.
std::string card_name(const std::filesystem::path& file, const std::filesystem::path& card_root) {
    // Worked out from the path text alone, without the disk: DCIM/100/IMG_0001.JPG under the card
    // is named 100/IMG_0001.JPG. A file outside DCIM gives a path starting with "..", and its bare
    // file name is used.
    const auto below = file.lexically_relative(card_root / "DCIM");
    const bool inside = !below.empty() && *below.begin() != "..";
    return base::lossy_utf8((inside ? below : file.filename()).native());
}

}  // namespace

ImportOutcome run(const ImportJob& job, const std::function<void(std::size_t, std::size_t)>& progress) {
    const auto start = std::chrono::steady_clock::now();
    ImportOutcome outcome{job.destination, Imported{}, {}};
    auto files = files_of(job);
    // An error here makes the block below be skipped, so files is dereferenced there just when it
    // holds a list.
    if (!files) outcome.result = std::unexpected(files.error());
    if (outcome.result) {
        Imported& done = *outcome.result;
        std::optional<std::string> newest_date;
        for (std::size_t i = 0; i < files->size(); ++i) {
            // What was copied before the stop stays in the outcome, and the folders below are
            // still worked out from it.
            if (job.stop->load()) {
                done.stopped = true;
                break;
            }
            // The position counts from 0 and includes files that turn out to be left out or to
            // fail, so it follows the list and not the number copied.
            if (progress) progress(i, files->size());
            const auto& file = (*files)[i];
            const auto& source = file.path;
            if (file.left_out) {
                done.left_out.push_back(card_name(source, job.card) + ": " + *file.left_out);
                continue;
            }
            // Without by_date no file has a date, and newest_folder stays that of the first file
            // imported.
            const auto date = job.by_date ? vantrel_io::import::capture_date(source) : std::nullopt;
            const auto folder = vantrel_io::import::dated_folder(job.destination, job.by_date, date);
            auto copied = vantrel_io::import::copy_file(source, folder);
            if (!copied) {
                base::log::error(kTarget, "Couldn't import {}: {}", base::lossy_utf8(source.native()), copied.error().message());
                // The failure is kept for the notice and the loop goes on with the next file.
                done.failures.push_back(base::lossy_utf8(source.filename().native()) + ": " + copied.error().message());
                continue;
            }
            // Both kinds go on to files below, so importing the same card twice still finds a
            // folder to open.
            if (copied->kind == vantrel_io::import::CopyOutcome::Kind::Copied) ++done.copied;
            else ++done.already_there;
            // Dates are "YYYY-MM-DD": their text order is their day order.
            if (!done.newest_folder || (date && (!newest_date || *date > *newest_date))) {
                // The first file sets the folder even when undated, leaving newest_date empty, so
                // the first dated file after it takes over. With 2024-05-01, 2024-05-03 and
                // 2024-05-02 the folder of 05-03 stays; an equal date doesn't replace it.
                newest_date = date;
                done.newest_folder = copied->path.parent_path();
            }
            // Moves the path out, so it must follow the use of copied->path for newest_folder.
            done.files.push_back(std::move(copied->path));
        }
        if (!done.left_out.empty())
            base::log::info(kTarget, "Left out of the import, as they can't be opened: {}", fmt::join(done.left_out, "; "));
        done.shown_folder = folder_to_show(done);
        // A shown folder means that files isn't empty, and common_folder has a value for any list
        // that isn't empty, so it can be dereferenced here.
        if (done.shown_folder) done.opened_folders = folders_down_to(done.files, *common_folder(done.files));
    }
    outcome.elapsed = std::max(std::chrono::steady_clock::now() - start, std::chrono::steady_clock::duration::zero());
    return outcome;
}

std::filesystem::path destination_name(const std::filesystem::path& folder) {
    std::filesystem::path last;
    for (const auto& part : folder.relative_path()) {
        // A path ending in a separator yields an empty last component, which would otherwise
        // replace the name.
        if (part.empty() || part == ".") continue;
        last = part;
    }
    return last == ".." ? std::filesystem::path() : last;
}

std::string photos_text(std::uint64_t count) {
    return fmt::format("{} photo{}", library::format_count(count), count == 1 ? "" : "s");
}

std::string progress_text(std::size_t position, std::size_t count) {
    // The position counts from 0 and people count from 1: position 2 of 120 reads "3 of 120".
    return fmt::format("{} of {}", library::format_count(position + 1), library::format_count(count));
}

std::string finish_message(const Imported& imported, const std::filesystem::path& destination,
                           std::chrono::nanoseconds elapsed) {
    // A stopped import names neither the folder nor the time taken; the counts added below follow
    // either wording.
    std::string message =
        imported.stopped
            ? fmt::format("Import stopped: {} copied", photos_text(imported.copied))
            : fmt::format("Imported {} to {} {}", photos_text(imported.copied), base::lossy_utf8(destination.native()),
                          base::took_text(elapsed, 0));
    if (imported.already_there > 0) message += fmt::format(" ({} already there)", library::format_count(imported.already_there));
    if (const auto n = imported.left_out.size(); n > 0)
        message += fmt::format("; {} left out: {} can't be opened", base::grouped(n), n == 1 ? "it" : "they");
    return message;
}

std::optional<std::pair<std::string, std::string>> unimported_notice(const Imported& imported) {
    const auto lines = [](const std::vector<std::string>& names) {
        return batch_export::listed_lines(names, batch_export::kNamesShown);
    };
    const auto left_out = [&] { return fmt::format("{} left out", photos_text(imported.left_out.size())); };
    // Failures take the title when there are any, and left-out photos follow under a heading in
    // the same text, so the user gets one notice and not two.
    if (!imported.failures.empty()) {
        std::string text = lines(imported.failures);
        if (!imported.left_out.empty()) text += fmt::format("\n\n{}:\n{}", left_out(), lines(imported.left_out));
        return std::pair{fmt::format("{} couldn't be imported", photos_text(imported.failures.size())), std::move(text)};
    }
    if (imported.left_out.empty()) return std::nullopt;
    return std::pair{left_out(), lines(imported.left_out)};
}

std::optional<std::filesystem::path> common_folder(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return std::nullopt;
    auto folder = files.front().parent_path();
    const auto holds_all = [&] {
        return std::all_of(files.begin(), files.end(), [&](const auto& f) { return library::within(f, folder); });
    };
    while (!holds_all() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

std::optional<std::filesystem::path> folder_to_show(const Imported& imported) {
    auto common = common_folder(imported.files);
    if (!common) return std::nullopt;
    // Being within the common folder isn't enough: each file must lie directly in it. One photo in
    // a subfolder makes the newest day's folder open instead.
    const bool holds_them = std::all_of(imported.files.begin(), imported.files.end(),
                                        [&](const auto& f) { return library::same_path(f.parent_path(), *common); });
    if (holds_them) return common;
    return imported.newest_folder.value_or(imported.files.front().parent_path());
}

std::vector<std::filesystem::path> folders_down_to(const std::vector<std::filesystem::path>& files,
                                                   const std::filesystem::path& common) {
    std::vector<std::filesystem::path> out;
    // Thousands of photos in a thousand day folders: each folder looked up once per file, not
    // compared with every folder found so far.
    std::unordered_set<std::string> seen;
    std::string last_parent;
    for (const auto& file : files) {
        // Photos of one day follow each other: their folders are all known after the first.
        std::string parent = library::path_key(file.parent_path());
        if (parent == last_parent) continue;
        last_parent = parent;
        // Walks up from the file's folder and stops short of common, so a deeper folder comes
        // before its parent: for common P and P/2024/05/a.jpg, first P/2024/05, then P/2024.
        for (auto folder = file.parent_path(); library::within(folder, common) && !library::same_path(folder, common);
             folder = folder.parent_path()) {
            // insert reports whether the key was new, so a parent shared by several days is added
            // once.
            if (seen.insert(library::path_key(folder)).second) out.push_back(folder);
            // The parent of a root is the root itself; without this the walk could go round
            // forever.
            if (!folder.has_relative_path()) break;
        }
    }
    return out;
}

}  // namespace vantrel::editor::importing
