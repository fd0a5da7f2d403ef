#pragma once
// The export size row's proportions lock: with the lock closed the width and the height always
// describe the photo's shape, so editing one side derives the other from the aspect.
#include <optional>
#include <string_view>

namespace vantrel::ui::export_ {

struct SizeFields {
    bool keep = true;  // the lock is closed
    int width = 0;
    int height = 0;
    bool operator==(const SizeFields&) const = default;
};

// A derived side: rounded half away from zero in double precision, at least 1 (NaN gives 1),
// saturating at the largest int.
int derived_side(double value);

// An aspect (width ÷ height) that is not finite or not above 0 counts as 1.
double usable_aspect(double aspect);

// Closing derives the height from the width; opening changes neither number.
SizeFields toggle_lock(SizeFields fields, double aspect);
SizeFields edit_width(SizeFields fields, int n, double aspect);
SizeFields edit_height(SizeFields fields, int n, double aspect);

// A size field's text as a decimal number. Where the user's locale writes another decimal
// separator than the point, that separator stands for the point and a point makes the text no
// number. Nothing for empty text or text that is not a number.
std::optional<double> read_number(std::string_view text, char decimal_point = '.');

// What a size field reports for its text: a number of at least 1, rounded half away from zero
// (saturating); nothing for empty text, text that is not a number, or a number below 1.
std::optional<int> typed_size(std::string_view text, char decimal_point = '.');

// Whether a field showing `text` already shows `value` (a text that is no number reads as 0), so
// an echo of what was just typed leaves the typed text alone.
bool text_shows(std::string_view text, int value, char decimal_point = '.');

}  // namespace vantrel::ui::export_
