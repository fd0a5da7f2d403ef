#include "store/thread/journal_texts.hpp"

#include "store/catalog/change_count.hpp"
#include "store/catalog/journal.hpp"

#include <fmt/format.h>

namespace vantrel_store::thread {

Paragraph journal_damaged_paragraph(const catalog::Catalog::JournalKeptAside& kept) {
    const auto lines = kept.damaged + kept.lines;
    const bool one = lines == 1;
    const auto which =
        kept.lines == 0
            ? fmt::format("{} of the {} {} damaged", catalog::capitalized(plural(lines, "line", "lines")), kept.what,
                          one ? "is" : "are")
            : fmt::format("{} of the {} are damaged or longer than the {} MiB a line may hold",
                          catalog::capitalized(plural(lines, "line", "lines")), kept.what,
                          catalog::max_journal_line_bytes >> 20);
    // The photos whose lines are lost, where their names can still be read.
    std::string whose;
    if (!kept.names.empty()) {
        const auto unnamed = lines > kept.names.size() ? lines - kept.names.size() : 0;
        whose = fmt::format(" ({} of {}{})", one ? "that" : "those", names_text(kept.names),
                            unnamed == 0 ? std::string()
                                         : fmt::format(", and of {} whose name can't be read",
                                                       plural(unnamed, "more photo", "more photos")));
    }
    auto text = fmt::format("{}, so the {} {} held {} taken in{}; the rest of the journal is.", which,
                            one ? "edit, rating or flag" : "edits, ratings or flags", one ? "it" : "they",
                            one ? "isn't" : "aren't", whose);
    if (!kept.moved)
        text += " The journal is left as it is, and read again at the next start.";
    else
        text += fmt::format(" The journal is kept as {}.", catalog::path_text(kept.kept));
    return {"Edits can't be read", std::move(text)};
}

}  // namespace vantrel_store::thread
