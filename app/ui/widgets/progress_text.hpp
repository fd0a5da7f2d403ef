#pragma once
// The numbers of the progress lines: the fraction a bar draws, a download's percent and the
// thumbnails' count.
#include <string>

namespace vantrel::ui::widgets {

// The fraction the bar fills: within 0..1, and 0 for a NaN.
double drawn_fraction(double progress);
// "37 %": the fraction in whole percents, rounded half away from zero, not clamped.
std::string percent_text(double fraction);
// done / max(total, 1) as a float: 0 while nothing is to be done.
float count_fraction(int done, int total);
// "120 / 300".
std::string count_text(int done, int total);

}  // namespace vantrel::ui::widgets
