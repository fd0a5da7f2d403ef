#pragma once
// Every numeric adjustment of an edit as the user sees it: the label, how the stored value
// becomes the shown number (the sliders' scales), its decimals and whether "+" is printed.
// The edit history walks these tables, in order, to name a change.
#include "records/edit/edit.hpp"

#include <array>
#include <string>
#include <string_view>

namespace vantrel_core::edit::history {

template <class Record>
struct ValueRow {
    std::string_view label;
    float (*value)(const Record&);
    unsigned decimals;
    bool plus_sign;
};

// Detail values fall back to the defaults the editor shows when the edit has no sharpening
// or noise record; some defaults depend on whether the photo is RAW.
struct DetailValueRow {
    std::string_view label;
    float (*value)(const Edit&, bool raw_photo);
    unsigned decimals;
};

extern const std::array<ValueRow<Mask>, 15> MASK_VALUES;
extern const std::array<ValueRow<Edit>, 55> PHOTO_VALUES;
extern const std::array<DetailValueRow, 8> DETAIL_VALUES;

// Appends v with exactly `decimals` decimals; a magnitude below half a unit of the last
// decimal prints as 0; "+" in front when `plus_sign` and v > 0.
void format_value(std::string& out, unsigned decimals, bool plus_sign, float v);
std::string formatted_value(unsigned decimals, bool plus_sign, float v);

}  // namespace vantrel_core::edit::history
