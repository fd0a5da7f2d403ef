/*
 * Words the notice for changes that wait: the count picks the title and one of two texts, the
 * singular one naming the photo and the plural one counting the changes.
 */
#include "store/thread/waiting_texts.hpp"

#include <fmt/format.h>

namespace vantrel_store::thread {

WaitingNotice waiting_notice(const catalog::ChangeCount& waits, std::string_view first, std::string_view cause) {
    using catalog::capitalized;
    std::string title = capitalized(catalog::changes_plural(waits)) + " can't be saved";
    // A total of 0 is worded like 1. With at most one change, a counted mark means that the change
    // is a mark: marks 1 gives "the rating or flag of" the photo, marks 0 "the edit of" it.
    if (waits.total() <= 1) {
        const bool marks = waits.marks > 0;
        const auto noun = marks ? "rating or flag" : "edit";
        return {std::move(title),
                fmt::format("Couldn't save the {} of {}: {}. The {} is kept in memory and tried again every few "
                            "seconds and with every change. Closing the window asks first while {} wait, and at any "
                            "quit they are kept in a rescue file, if a disk has room for it, and saved by the next "
                            "start.",
                            noun, first, cause, noun, marks ? "ratings, flags or edits" : "edits")};
    }
    return {std::move(title),
            fmt::format("Couldn't save {}: {}. They are kept in memory and tried again every few seconds and with "
                        "every change. Closing the window asks first while they wait, and at any quit they are kept "
                        "in a rescue file, if a disk has room for it, and saved by the next start.",
                        catalog::changes_text(waits), cause)};
}

}  // namespace vantrel_store::thread
