#pragma once
// What the user changed on a photo and the catalog doesn't hold yet, as every text counts it: an
// edit, the photo's rating or flag alone, or nothing to count (its undo history alone). One rule,
// so that the quit question, the start's notice, the status line and the log never disagree.
#include "store/catalog/rescue_file.hpp"

#include <cstdint>
#include <string>

namespace vantrel_store::catalog {

enum class ChangeKind { none, edit, marks };

// A rescue file's entry: marks set on the saved edit (or beside a blind edit that isn't there)
// count as marks; a blind edit, or any other edit text, as an edit.
ChangeKind kind_of(const rescue_file::Entry& entry);

// Whether `now`, a photo's entry, changes it beyond `earlier` (one kept of it before, which the
// next start brings back) only in its rating or flag: what is lost with `now` is counted so.
bool only_marks_beyond(const rescue_file::Entry& earlier, const rescue_file::Entry& now);

struct ChangeCount {
    std::uint64_t edits = 0;
    std::uint64_t marks = 0;  // photos whose rating or flag alone changed

    void add(ChangeKind kind) {
        if (kind == ChangeKind::edit) ++edits;
        if (kind == ChangeKind::marks) ++marks;
    }
    std::uint64_t total() const { return edits + marks; }
    bool empty() const { return total() == 0; }
};

// "2 edits", "the rating or flag of 1 photo", "1 edit and the ratings or flags of 3 photos";
// "nothing" for none. Lower case: `capitalized` starts a sentence with it.
std::string changes_text(const ChangeCount& count);
// "edit", "rating or flag", "edit, rating or flag": what one or more photos lack.
std::string change_noun(const ChangeCount& count);
// "edits", "ratings or flags", "edits, ratings or flags" ("edits" for none): what a heading over
// the count says it is about.
std::string changes_plural(const ChangeCount& count);
std::string capitalized(std::string text);

}  // namespace vantrel_store::catalog
