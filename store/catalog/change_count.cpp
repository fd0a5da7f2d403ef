#include "store/catalog/change_count.hpp"

#include <fmt/format.h>

namespace vantrel_store::catalog {

ChangeKind kind_of(const rescue_file::Entry& entry) {
    if (!entry.changes_edit()) return ChangeKind::none;
    return entry.is_marks() ? ChangeKind::marks : ChangeKind::edit;
}

std::string changes_text(const ChangeCount& count) {
    const auto edits = count.edits == 1 ? std::string("1 edit") : fmt::format("{} edits", count.edits);
    const auto marks = count.marks == 1 ? std::string("the rating or flag of 1 photo")
                                        : fmt::format("the ratings or flags of {} photos", count.marks);
    if (count.empty()) return "nothing";
    if (count.marks == 0) return edits;
    if (count.edits == 0) return marks;
    return fmt::format("{} and {}", edits, marks);
}

std::string change_noun(const ChangeCount& count) {
    if (count.marks == 0) return "edit";
    if (count.edits == 0) return "rating or flag";
    return "edit, rating or flag";
}

std::string changes_plural(const ChangeCount& count) {
    if (count.marks == 0) return "edits";
    if (count.edits == 0) return "ratings or flags";
    return "edits, ratings or flags";
}

std::string capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace vantrel_store::catalog
