/*
 * Tracks the nesting of the calls it is given in a stack of levels, and turns that stack into a
 * path at the first unreadable key or value.
 */
#include "records/json/checker.hpp"

#include "base/unicode.hpp"

#include <cmath>

namespace vantrel_core::json {

void Checker::before_value() {
    // The key already raised the object's count, so its value must not raise it again.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!levels_.empty()) ++levels_.back().count;
}

void Checker::open(bool array) {
    before_value();
    levels_.push_back(PathLevel{0, array, {}});
}

void Checker::key(std::string_view name) {
    PathLevel& level = levels_.back();
    ++level.count;
    level.key.assign(name);
    if (!base::is_valid_utf8(name)) note_unreadable("text that is not UTF-8");
    after_key_ = true;
}

void Checker::value_f32(float value) {
    before_value();
    if (!std::isfinite(value)) note_unreadable("a number that is not finite");
}

void Checker::value_f64(double value) {
    before_value();
    if (!std::isfinite(value)) note_unreadable("a number that is not finite");
}

void Checker::value_string(std::string_view text) {
    before_value();
    if (!base::is_valid_utf8(text)) note_unreadable("text that is not UTF-8");
}

void Checker::note_unreadable(std::string_view reason) {
    // Later findings are dropped, so path and reason stay those of the first.
    if (first_unreadable_) return;
    first_unreadable_ = path_of(levels_);
    unreadable_reason_ = reason;
}

}  // namespace vantrel_core::json
