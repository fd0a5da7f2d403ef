/*
 * Builds texts from what the opened catalog recorded about its disk; each function gives none when
 * there is nothing to tell.
 */
#include "store/thread/start_texts.hpp"

#include <cctype>
#include <fmt/format.h>

namespace vantrel_store::thread {

std::optional<std::string> full_disk_paragraph(const catalog::Catalog& catalog) {
    if (catalog.read_only || !catalog.disk_full) return std::nullopt;
    std::string what = *catalog.disk_full;
    // The reason opens the sentence, so "disk full" would read "Disk full: edits can't be saved".
    // An empty one has no first letter to change, and toupper is undefined for a negative char,
    // hence the cast.
    if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    return fmt::format("{}: edits can't be saved until there is room. They are kept in memory and tried again with "
                       "every change; closing the window asks first while edits wait, and at any quit they are kept "
                       "in a rescue file, if a disk has room for it, and saved by the next start.",
                       what);
}

std::optional<std::string> backup_status(const catalog::Catalog& catalog) {
    if (!catalog.backup_problem || !catalog.backup_problem_is_news) return std::nullopt;
    return fmt::format("No backup could be made: {}. Edits are still saved", *catalog.backup_problem);
}

}  // namespace vantrel_store::thread
