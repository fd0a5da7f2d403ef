/*
 * Builds the user-facing paragraph about journal lines that couldn't be taken in, as one long
 * sentence followed by a word on where the journal is. The opening clause counts lines, the middle
 * counts the photos behind them, and a bracketed part names those photos where it can. Everything
 * comes from the counts passed in; nothing is read from disk or changed here.
 */
#include "store/thread/journal_texts.hpp"

#include "base/count_text.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/journal.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel_store::thread {
namespace {

std::string photos_text(std::uint64_t n) { return fmt::format("{} {}", base::grouped(n), n == 1 ? "photo" : "photos"); }
std::string lines_text(std::uint64_t n) { return fmt::format("{} {}", base::grouped(n), n == 1 ? "line" : "lines"); }

// The photos of the lines lost, where their names can still be read: `photos` counted, of which
// `named` can be named.
std::string whose(const std::vector<std::string>& names, std::uint64_t named, std::uint64_t photos) {
    if (names.empty()) return {};
    // The count is raised to at least the names listed, so the remainder below can't include a
    // photo already named.
    named = std::max<std::uint64_t>(named, names.size());
    // The counts are unsigned, so a plain subtraction would wrap when more are named than counted.
    // With 5 photos and 3 named, 2 are left.
    const auto unnamed = photos > named ? photos - named : 0;
    return fmt::format(" ({} of {}{})", photos == 1 ? "that" : "those", names_text(names, named),
                       unnamed == 0 ? std::string()
                                    : fmt::format(", and of {} more {} whose name can't be read",
                                                  base::grouped(unnamed), unnamed == 1 ? "photo" : "photos"));
}

}  // namespace

Paragraph journal_damaged_paragraph(const catalog::Catalog::JournalKeptAside& kept) {
    const auto lines = kept.damaged + kept.lines;
    const bool one = lines == 1;
    // The size limit is mentioned only when `kept.lines` isn't zero; the shift by 20 turns its
    // bytes into MiB.
    const auto which =
        kept.lines == 0
            ? fmt::format("{} of the {} {} damaged", catalog::capitalized(lines_text(lines)), kept.what,
                          one ? "is" : "are")
            : fmt::format("{} of the {} are damaged or longer than the {} MiB a line may hold",
                          catalog::capitalized(lines_text(lines)), kept.what,
                          catalog::max_journal_line_bytes >> 20);
    const auto& held = kept.held;
    std::string text;
    if (held.marks_lines == 0) {
        // Each line one photo's edit, its rating or flag among it.
        text = fmt::format("{}, so the {} {} held {} taken in{}; the rest of the journal is.", which,
                           one ? "edit, rating or flag" : "edits, ratings or flags", one ? "it" : "they",
                           one ? "isn't" : "aren't", whose(kept.names, held.named, lines));
    } else {
        // A line of marks holds the ratings or flags of many photos: they are counted, not its line.
        const auto told = held.marks_lines + held.unknown_lines;
        // Damaged lines that are neither marks nor unknown count as one photo each. With 5
        // damaged, 1 of marks for 200 photos and 1 unknown, 3 edits remain and 203 photos are told
        // of.
        const auto edits = kept.damaged > told ? kept.damaged - told : 0;
        const auto photos = edits + held.marks_photos;
        const auto others = held.unknown_lines + kept.lines;  // lines whose photos can't be told
        const auto what = fmt::format("the {} of {}{}",
                                      edits > 0 ? (photos == 1 ? "edit, rating or flag" : "edits, ratings or flags")
                                                : (photos == 1 ? "rating or flag" : "ratings or flags"),
                                      held.marks_cut_short ? "at least " : "", photos_text(photos));
        const auto rest = others == 0 ? std::string()
                                      : fmt::format(", nor what {} more {} held", base::grouped(others), others == 1 ? "line" : "lines");
        // A marks line cut short gives only a lower bound, so more photos may be named than
        // counted. Taking the larger number keeps "those" when 1 is counted but 3 are named.
        text = fmt::format("{}, so {} {} held {} taken in{}{}; the rest of the journal is.", which, what,
                           one ? "it" : "they", photos == 1 ? "isn't" : "aren't",
                           whose(kept.names, held.named, held.marks_cut_short ? std::max(photos, held.named) : photos),
                           rest);
    }
    if (!kept.moved)
        text += " The journal is left as it is, and read again at the next start.";
    else
        text += fmt::format(" The journal is kept as {}.", catalog::path_text(kept.kept));
    return {"Edits can't be read", std::move(text)};
}

}  // namespace vantrel_store::thread
