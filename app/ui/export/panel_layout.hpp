#pragma once
// The export options column's arithmetic: which dependent pieces exist for the options held, and
// the boxes that stack the sections and their rows.
#include <span>
#include <string_view>
#include <vector>

namespace vantrel::ui::export_ {

// The pieces that exist only while an option asks for them.
struct Pieces {
    bool quality = false;     // JPEG
    bool size_row = false;    // a custom size
    bool sharpening = false;  // a custom size
    bool location = false;    // all metadata kept
    bool credits = false;     // anything but no metadata
    bool file_names = false;  // several photos
    bool operator==(const Pieces&) const = default;
};

// Values are compared for exact equality; any other value leaves its piece absent.
Pieces pieces_of(int format, bool custom_size, int metadata_scope, bool batch);

// The "Keep" row's description for a metadata scope.
std::string_view metadata_description(int scope);

// A label block: the label, and 3 below it the description when there is one.
double option_label_height(double label, double description, bool has_description);

// A column of rows of fixed heights, each at its preferred height from the top; a row with a
// negative height does not exist and takes neither room nor spacing.
struct Stack {
    std::vector<double> ys;  // one per row; an absent row gets the place it would start at
    double height = 0;
};
Stack stack(std::span<const double> heights, double spacing, double padding_top, double padding_bottom);

// A section: its rows 14 apart, 14 below its top rule and 6 above its bottom.
Stack section_stack(std::span<const double> heights);
// The panel's sections, 4 apart.
Stack panel_stack(std::span<const double> heights);
// A label above its control, 8 apart.
Stack row_stack(std::span<const double> heights);

}  // namespace vantrel::ui::export_
