/*
 * Sorts rescue file entries into edits, marks or nothing, and words the counts of them. The text
 * functions read a ChangeCount added up from the kinds that kind_of gives, and only_marks_beyond
 * uses the same kinds to compare two entries of a photo.
 */
#include "store/catalog/change_count.hpp"

#include "records/edit/marks_text.hpp"

#include "base/count_text.hpp"

#include <fmt/format.h>

namespace vantrel_store::catalog {

ChangeKind kind_of(const rescue_file::Entry& entry) {
    if (!entry.changes_edit()) return ChangeKind::none;
    return entry.is_marks() ? ChangeKind::marks : ChangeKind::edit;
}

bool only_marks_beyond(const rescue_file::Entry& earlier, const rescue_file::Entry& now) {
    // Only a later entry that counts as an edit needs the comparison; marks or nothing settle the
    // answer alone.
    if (kind_of(now) != ChangeKind::edit) return kind_of(now) == ChangeKind::marks;
    // With an empty earlier text there is nothing to set the later marks in, so the answer is no.
    if (earlier.blind != now.blind || earlier.record.edit.empty()) return false;
    // Both texts are written as a save writes them: equal but for the marks, they are equal
    // once the earlier one takes the later marks.
    const auto marks = vantrel_core::edit::read_text_marks(now.record.edit);
    if (!marks) return false;
    const auto marked = vantrel_core::edit::set_text_marks(earlier.record.edit, marks->rating, marks->flag);
    return marked && *marked == now.record.edit;
}

std::string changes_text(const ChangeCount& count) {
    const auto edits = count.edits == 1 ? std::string("1 edit") : fmt::format("{} edits", base::grouped(count.edits));
    const auto marks = count.marks == 1 ? std::string("the rating or flag of 1 photo")
                                        : fmt::format("the ratings or flags of {} photos", base::grouped(count.marks));
    // Must come before the test of marks, which would return "0 edits" for an empty count.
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
    // Only an ASCII letter changes: "1 edit" stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace vantrel_store::catalog
