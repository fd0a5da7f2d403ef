/*
 * Answers QML calls by handing their arguments to free layout functions and wrapping the results
 * in types QML can read. Strings become QString, and structs become QVariantMap objects keyed by
 * name. The methods hold no state of their own, so whatever an answer depends on has to arrive as
 * an argument.
 */
#include "app/ui/export/dialog_rules.hpp"

#include "app/ui/export/dialog_layout.hpp"

namespace vantrel::ui::export_ {
namespace {

// fromStdString reads the bytes as UTF-8, so the text passed in has to be in that encoding.
QString text(const std::string& s) { return QString::fromStdString(s); }

// Fills SizeChoice by position: the order must follow its members, and a swap of the two ints
// would still compile.
SizeChoice choice(bool resize, bool keep_proportions, int width, int height) {
    return {resize, keep_proportions, width, height};
}

// The keys are what scripts read. Renaming one gives undefined in QML, with no compile error.
QVariantMap box_map(const Box& b) {
    return {{QStringLiteral("x"), b.x}, {QStringLiteral("y"), b.y}, {QStringLiteral("width"), b.width},
            {QStringLiteral("height"), b.height}};
}

}  // namespace

QVariantMap ExportDialogRules::output_size(int photo_width, int photo_height, bool resize, bool keep_proportions,
                                           int width, int height) const {
    // Inside the method the plain name output_size finds the method itself and hides the free
    // function, hence the export_:: here and in the other forwards that share a name.
    const auto out = export_::output_size(photo_width, photo_height, choice(resize, keep_proportions, width, height));
    return {{QStringLiteral("width"), out.width}, {QStringLiteral("height"), out.height}};
}

QString ExportDialogRules::title(bool batch, int count) const { return text(dialog_title(batch, count)); }

QString ExportDialogRules::summary(bool batch, int photo_width, int photo_height, bool resize, bool keep_proportions,
                                   int width, int height, int format, int space) const {
    return text(export_::summary(batch, photo_width, photo_height, choice(resize, keep_proportions, width, height),
                                 format, space));
}

int ExportDialogRules::estimate_quality(double quality) const { return export_::estimate_quality(quality); }

QVariantMap ExportDialogRules::panel(double available_width, double available_height) const {
    // One call gives the panel's box and both inner widths, so QML reads all of them from the same
    // available size.
    const auto p = place_panel(available_width, available_height);
    return {{QStringLiteral("x"), p.x},
            {QStringLiteral("y"), p.y},
            {QStringLiteral("width"), p.width},
            {QStringLiteral("height"), p.height},
            {QStringLiteral("options_width"), p.options_width},
            {QStringLiteral("left_width"), p.left_width}};
}

double ExportDialogRules::options_header_height(double title_height) const {
    return export_::options_header_height(title_height);
}
double ExportDialogRules::footer_height(double estimate_height) const { return export_::footer_height(estimate_height); }
double ExportDialogRules::photos_header_height(double text_column_height) const {
    return export_::photos_header_height(text_column_height);
}
// Four doubles in a row: the compiler can't notice swapped arguments, so keep the order the same
// here, in the forward and in QML.
double ExportDialogRules::content_row_height(double panel_height, double photos_header, double options_header,
                                             double footer) const {
    return export_::content_row_height(panel_height, photos_header, options_header, footer);
}

QVariantMap ExportDialogRules::piece_area(double column_width, double row_height, double photos_header) const {
    return box_map(export_::piece_area(column_width, row_height, photos_header));
}

double ExportDialogRules::scroll_area_height(double row_height, double options_header, double footer) const {
    return export_::scroll_area_height(row_height, options_header, footer);
}
double ExportDialogRules::scroll_area_width(double column_width, double panel_min_width, double panel_max_width) const {
    return export_::scroll_area_width(column_width, panel_min_width, panel_max_width);
}
double ExportDialogRules::scroll_content_height(double preferred, double minimum, double maximum) const {
    return export_::scroll_content_height(preferred, minimum, maximum);
}

}  // namespace vantrel::ui::export_
