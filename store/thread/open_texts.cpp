/*
 * Turns counts, file names and photo names into the finished English sentences a start shows or
 * logs about what an earlier session left. The code keeps no state: each function reads its
 * argument and returns text. Small helpers choose singular or plural and shorten name lists, and
 * the two paragraph builders put their results into heading and text pairs. Two more functions
 * read an integrity report line by line, one giving a count with the first problem quoted, the
 * other giving words free of database terms. Server::open logs the first of these beside the raw
 * report.
 */
#include "store/thread/open_texts.hpp"

#include "base/count_text.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/unreadable_edit.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace vantrel_store::thread {
namespace {

// "2 edits", "the ratings or flags of 3 photos", or both: marks aren't counted as edits.
std::string changes(std::uint64_t edits, std::uint64_t marks) { return catalog::changes_text({edits, marks}); }

using catalog::capitalized;

}  // namespace

// Callers here check that there is at least one name first: with no names and a positive total the
// text would begin with " and". With both at zero the result is empty.
std::string names_text(const std::vector<std::string>& names, std::size_t total) {
    constexpr std::size_t shown = 5;
    // A total below the number of names, such as the default 0, is raised to it, so the
    // subtraction further down can't wrap below zero.
    total = std::max(total, names.size());
    // Six photos with six names are all listed, as "and 1 more" would save nothing over the sixth
    // name. From a total of seven on, at most five are: eight names give five and "and 3 more".
    // Where fewer names than photos are known, the known ones are listed and the rest counted: two
    // names of four give "a, b and 2 more".
    const std::size_t listed = total > shown + 1 ? std::min(shown, names.size()) : names.size();
    std::string out;
    for (std::size_t i = 0; i < listed; ++i) {
        // The last name takes " and " only when nothing follows it. If a count of further photos
        // comes after, that count has the "and", and the names keep their commas.
        if (i > 0) out += i + 1 == listed && listed == total ? " and " : ", ";
        out += names[i];
    }
    if (listed < total) out += fmt::format(" and {} more", base::grouped(total - listed));
    return out;
}

// Zero takes the plural form. The number is written without digit grouping, unlike the remainder
// in names_text.
std::string plural(std::uint64_t n, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    // The separator depends on whether anything has been written yet, not on the position, so
    // empty texts at the front leave no stray comma.
    for (const auto& text : texts) out += (out.empty() ? "" : ", ") + text;
    return out;
}

// Each block below adds its paragraph only when its count or list isn't empty, so a start with
// nothing to tell gets an empty vector. Paragraphs about lost or unreadable edits go to one list
// and those about kept or saved edits to the other; a new block has to choose between them, as the
// choice decides its place in the result.
std::vector<Paragraph> rescued_paragraphs(const Rescued& rescued) {
    std::vector<Paragraph> out;
    // What was lost comes first: the notice is headed by its first paragraph.
    std::vector<Paragraph> losses;
    const auto were = [](std::uint64_t n) { return n == 1 ? "was" : "were"; };
    // Each heading names what its paragraph counts.
    const auto heading = [](std::uint64_t edits, std::uint64_t marks, std::string_view what) {
        return fmt::format("{} {}", capitalized(catalog::changes_plural({edits, marks})), what);
    };
    // Edits and marks are added up for the choice of verb, so one edit and one mark take "were"
    // and "are". The files named are those that gave the saved changes, or the whole list of
    // rescue files when these aren't told apart.
    if (const auto saved = rescued.edits + rescued.marks; saved > 0)
        out.push_back({heading(rescued.edits, rescued.marks, "saved from the last quit"),
                       fmt::format("{} that couldn't be saved when VANTReL last quit {} kept in {} and {} saved in "
                                   "the catalog now.",
                                   capitalized(changes(rescued.edits, rescued.marks)), were(saved),
                                   joined(rescued.saved_files.empty() ? rescued.files : rescued.saved_files),
                                   saved == 1 ? "is" : "are")});
    // These texts come worded but without their full stop. One that tells of a refused change
    // counts as a loss, though it comes from the same list as the saved ones.
    for (const auto& text : rescued.told) {
        if (catalog::is_change_refused_text(text)) losses.push_back({"Edits not saved from the last quit", text + "."});
        else out.push_back({"Edits saved from the last quit", text + "."});
    }
    // A read-only catalog and one that refused the changes need different promises: the first
    // waits until it can be written, the second names the failure and says that the changes are
    // kept again if room doesn't come before the next quit.
    if (const auto waiting = rescued.waiting + rescued.marks_waiting; waiting > 0) {
        const auto what = capitalized(changes(rescued.waiting, rescued.marks_waiting));
        const auto they = waiting == 1 ? std::string_view("it shows") : std::string_view("they show");
        // Marks show on the photo's saved edit, not as an edit of their own.
        const std::string as = rescued.marks_waiting > 0 ? std::string()
                               : waiting == 1            ? std::string(" as its photo's edit")
                                                         : std::string(" as their photos' edits");
        out.push_back(
            {heading(rescued.waiting, rescued.marks_waiting, "kept from the last quit"),
             rescued.read_only
                 ? fmt::format("{} that couldn't be saved when VANTReL last quit {} kept in {}: {}, and {} saved "
                               "into the catalog once it can be written.",
                               what, were(waiting), joined(rescued.files), they, waiting == 1 ? "is" : "are")
                 : fmt::format("{} that couldn't be saved when VANTReL last quit {} kept in {}. The catalog can't "
                               "take {} yet ({}): {}{}, {} saved as soon as there is room, and "
                               "{} kept again if VANTReL quits before.",
                               what, were(waiting), joined(rescued.files), waiting == 1 ? "it" : "them",
                               rescued.failure, they, as, waiting == 1 ? "is" : "are", waiting == 1 ? "is" : "are")});
    }
    if (const auto in_folders = rescued.in_photo_folders + rescued.marks_in_photo_folders; in_folders > 0)
        out.push_back({heading(rescued.in_photo_folders, rescued.marks_in_photo_folders, "kept from the last quit"),
                       fmt::format("{} that couldn't be saved when VANTReL last quit {} kept in the photos' own "
                                   "folders ({}), as no other disk had room: {} with {} photos and {} saved into "
                                   "the catalog from there.",
                                   capitalized(changes(rescued.in_photo_folders, rescued.marks_in_photo_folders)),
                                   were(in_folders),
                                   rescued.photo_folder_files.empty() ? std::string("their .vantrel files")
                                                                      : joined(rescued.photo_folder_files),
                                   in_folders == 1 ? "it shows" : "they show", in_folders == 1 ? "its" : "their",
                                   in_folders == 1 ? "is" : "are")});
    // The names include photos with only marks, so the edits are the names less the marks: three
    // names with one mark read as two edits and one photo's marks. The marks must never outnumber
    // the names, or the unsigned subtraction wraps.
    if (!rescued.unkeyed_names.empty()) {
        const auto n = rescued.unkeyed_names.size();
        out.push_back(
            {heading(n - rescued.unkeyed_marks, rescued.unkeyed_marks, "kept from the last quit"),
             fmt::format("{} that couldn't be saved when VANTReL last quit {} kept by {} alone, as {} couldn't be "
                         "read then ({}), and {} still can't be read. {} as soon as {} {} back in {} place (a card or "
                         "disk put in again) and {} saved then; until then {} kept again at every quit.",
                         capitalized(changes(n - rescued.unkeyed_marks, rescued.unkeyed_marks)), were(n),
                         n == 1 ? "its photo's path" : "their photos' paths",
                         n == 1 ? "the photo" : "the photos", names_text(rescued.unkeyed_names),
                         n == 1 ? "it" : "they", n == 1 ? "It shows" : "They show", n == 1 ? "the photo" : "the photos",
                         n == 1 ? "is" : "are", n == 1 ? "its" : "their", n == 1 ? "is" : "are",
                         n == 1 ? "it is" : "they are")});
    }
    // Each unreadable file gets its own paragraph, because each has its own reason.
    for (const auto& file : rescued.unreadable)
        losses.push_back({"Kept edits can't be read",
                       fmt::format("The edits that VANTReL kept in {} at an earlier quit can't be read ({}), so they "
                                   "don't show and aren't in the catalog. The file is left as it is: once it can be "
                                   "read, the next start saves its edits.",
                                   file.file, file.reason)});
    for (const auto& file : rescued.damaged) {
        // The photos whose lines are lost, where their names can still be read.
        std::string whose;
        if (!file.names.empty()) {
            // Lines beyond the names are photos that can't be named: five lines with three names
            // add "and of 2 more photos". The comparison comes first because there may be as many
            // names as lines, or more, and the difference is unsigned.
            const auto unnamed = file.lines > file.names.size() ? file.lines - file.names.size() : 0;
            whose = fmt::format(" (those of {}{})", names_text(file.names),
                                unnamed == 0 ? std::string()
                                             : fmt::format(", and of {} whose name can't be read either",
                                                           plural(unnamed, "more photo", "more photos")));
        }
        losses.push_back({"Kept edits can't be read",
                       fmt::format("{} of the file where VANTReL kept edits at an earlier quit {} damaged or "
                                   "written by a version this one can't read, so the edits, ratings or flags {} held "
                                   "aren't taken in{}; the rest of the file is. The file is kept as {}.",
                                   capitalized(plural(file.lines, "line", "lines")), file.lines == 1 ? "is" : "are",
                                   file.lines == 1 ? "it" : "they", whose, file.file)});
    }
    if (rescued.lost + rescued.marks_lost > 0) {
        std::string text = fmt::format("{} made before VANTReL last quit couldn't be saved or kept anywhere: every "
                                       "disk was full.",
                                       capitalized(changes(rescued.lost, rescued.marks_lost)));
        // The noun follows what was lost: edits only, marks only, or both. The caller has made
        // sure that at least one of the two counts is above zero.
        const auto made = rescued.marks_lost == 0 ? "the edit made then"
                          : rescued.lost == 0     ? "the rating or flag set then"
                                                  : "the edit, rating or flag made then";
        // Names may be known for only some of the losses, so the full count goes along as the
        // total: nine losses with two names give "a, b and 7 more lack". The verb follows that
        // count too, not the number of names.
        if (!rescued.lost_names.empty())
            text += fmt::format(" {} {} {}.", names_text(rescued.lost_names, rescued.lost + rescued.marks_lost),
                                rescued.lost + rescued.marks_lost == 1 ? "lacks" : "lack", made);
        // Taken in from a copy made while they waited, they show what it held, not nothing.
        if (!rescued.older_names.empty())
            text += fmt::format(" {} {} back as {} earlier in that session, from a copy kept while {} waited.",
                                names_text(rescued.older_names), rescued.older_names.size() == 1 ? "is" : "are",
                                rescued.older_names.size() == 1 ? "it was" : "they were",
                                rescued.older_names.size() == 1 ? "its changes" : "their changes");
        losses.push_back({heading(rescued.lost, rescued.marks_lost, "lost at the last quit"), std::move(text)});
    }
    if (rescued.histories_lost > 0)
        losses.push_back({"Undo histories lost at the last quit",
                       fmt::format("The undo history of {} couldn't be kept when VANTReL last quit: every disk was "
                                   "full. The edits themselves are kept.",
                                   plural(rescued.histories_lost, "photo", "photos"))});
    // The kept and saved paragraphs go behind the losses, and both groups keep the order in which
    // they were added.
    losses.insert(losses.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
    return losses;
}

Paragraph journal_kept_aside_paragraph(const catalog::Catalog::JournalKeptAside& kept) {
    const bool one = kept.lines == 1;
    const bool edits = kept.what == "edit journal";
    auto text = fmt::format("{} of the {} {} longer than the {} MiB a line may hold, so {} {} held {} taken in; "
                            "the rest of the journal is.",
                            capitalized(plural(kept.lines, "line", "lines")), kept.what, one ? "is" : "are",
                            catalog::max_journal_line_bytes >> 20,
                            edits ? (one ? "the edit" : "the edits") : (one ? "the edit history" : "the edit histories"),
                            one ? "it" : "they", one ? "isn't" : "aren't");
    // The path of the kept journal is used only when the journal was moved.
    if (!kept.moved)
        text += " The journal is left as it is, and read again at the next start.";
    else
        text += fmt::format(" The journal is kept as {}.", catalog::path_text(kept.kept));
    return {"Edits can't be read", std::move(text)};
}

std::string damage_summary(std::string_view report) {
    // These views point into the report, which outlives them; only the returned string is a copy.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The "<=" lets a last line without a newline through, and an empty report passes once with an
    // empty line, which is dropped. At the end, start becomes size + 1 and the loop stops.
    while (start <= report.size()) {
        auto end = report.find('\n', start);
        if (end == std::string_view::npos) end = report.size();
        auto line = report.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
        // The error's own lead ("…integrity_check: ") goes; SQLite heads its list with the
        // database's name, which is no problem of its own.
        if (const auto at = line.rfind("_check: "); at != std::string_view::npos) line.remove_prefix(at + 8);
        if (!line.empty() && line.find("*** in database") == std::string_view::npos) lines.push_back(line);
        start = end + 1;
    }
    // A report with nothing left after the trimming still came from a failed check, so the text
    // says so without a count.
    if (lines.empty()) return "its check found a problem";
    const auto first = lines.front();
    constexpr std::size_t longest = 120;
    std::string shown(first.substr(0, longest));
    if (first.size() > longest) shown += "…";
    if (lines.size() == 1) return fmt::format("its check found a problem (“{}”)", shown);
    return fmt::format("its check found {} problems, the first “{}”", lines.size(), shown);
}

}  // namespace vantrel_store::thread

namespace vantrel_store::thread {

// The tests run from the most exact to the vaguest, and the first match wins. The phrases below
// are looked for as parts of the reason, so their wording has to stay the same as where the reason
// is made, or it falls through to the general sentences.
std::string damage_in_words(std::string_view reason) {
    // Our own findings are words already.
    for (const std::string_view own : {"the catalog file is missing", "the catalog file is empty",
                                       "the catalog file has no tables", "its write-ahead log is damaged",
                                       "the catalog file is not a regular file",
                                       "its write-ahead log is not a regular file"})
        if (reason.find(own) != std::string_view::npos) return std::string(own);
    if (const auto at = reason.find("_check: "); at != std::string_view::npos) {
        std::size_t problems = 0;
        // The 8 is the length of the marker just found, so counting starts with the first text
        // after it.
        auto rest = reason.substr(at + 8);
        std::size_t start = 0;
        while (start <= rest.size()) {
            auto end = rest.find('\n', start);
            if (end == std::string_view::npos) end = rest.size();
            auto line = rest.substr(start, end - start);
            // SQLite heads its list with the database's name, which is no problem of its own.
            if (const auto head = line.find("*** in database"); head != std::string_view::npos) {
                // The search for the closing stars starts past the three opening ones, which would
                // otherwise match themselves. What follows the closing stars stays and can count
                // as a problem; without closing stars the whole line goes.
                const auto close = line.find("***", head + 3);
                line.remove_prefix(close == std::string_view::npos ? line.size() : close + 3);
            }
            if (line.find_first_not_of(" \r") != std::string_view::npos) ++problems;
            start = end + 1;
        }
        // A failed check that lists nothing countable is told as one damaged part, never as zero.
        // A heading line followed by two problem lines gives 2.
        if (problems <= 1) return "a check of the file found a damaged part in it";
        return fmt::format("a check of the file found {} damaged parts in it", problems);
    }
    if (reason.find("not a database") != std::string_view::npos) return "the file can no longer be read as a catalog";
    if (reason.find("malformed") != std::string_view::npos)
        return "parts of the file can't be read back as they were written";
    return "the file can't be read back as it was written";
}

}  // namespace vantrel_store::thread
