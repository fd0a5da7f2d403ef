/*
 * Passes QML's arguments to the watermark layout functions and packs the structs they return into
 * maps that QML reads by key. The arithmetic stays in those functions; what is decided here is how
 * a missing height and a missing list entry are read. The methods are const and hold no state.
 */
#include "app/ui/export/watermark_rules.hpp"

#include "app/ui/export/watermark_layout.hpp"

#include <vector>

namespace vantrel::ui::export_ {
namespace {

// Shared by the three stack methods, so their maps agree on these keys. Renaming one here breaks
// the QML that reads it.
QVariantMap stack_map(const Stack& s) {
    QVariantList ys;
    for (double y : s.ys) ys.push_back(y);
    return {{QStringLiteral("ys"), ys}, {QStringLiteral("height"), s.height}};
}

}  // namespace

QVariantMap WatermarkRules::options_stack(const QVariantList& heights) const {
    std::vector<double> h;
    for (const auto& v : heights) h.push_back(v.isValid() && !v.isNull() ? v.toDouble() : -1.0);
    return stack_map(watermark_stack(h));
}

QVariantMap WatermarkRules::text_stack(double slider_height) const { return stack_map(text_options_stack(slider_height)); }

QVariantMap WatermarkRules::placement_stack(double size_height, double opacity_height, double inset_height,
                                            double label_height) const {
    // The namespace must be written out, since inside the class the bare name finds this method
    // instead of the free function.
    auto out = stack_map(export_::placement_stack(size_height, opacity_height, inset_height, label_height));
    // Comes from the same function that sized the stack's last row, so the two can't disagree.
    out.insert(QStringLiteral("row_height"), position_row_height(label_height));
    return out;
}

QVariantMap WatermarkRules::pair_row(double width, double left_min, double right_min) const {
    const auto p = export_::pair_row(width, left_min, right_min);
    return {{QStringLiteral("left_width"), p.left_width}, {QStringLiteral("right_x"), p.right_x},
            {QStringLiteral("right_width"), p.right_width}};
}

QVariantMap WatermarkRules::graphic_row(double width, double column_preferred, bool has_button,
                                        double button_preferred) const {
    const auto r = export_::graphic_row(width, column_preferred, has_button, button_preferred);
    // Without a button the two button keys are still present, both 0.
    return {{QStringLiteral("icon_x"), r.icon_x},           {QStringLiteral("column_x"), r.column_x},
            {QStringLiteral("column_width"), r.column_width}, {QStringLiteral("button_x"), r.button_x},
            {QStringLiteral("button_width"), r.button_width}};
}

QVariantMap WatermarkRules::anchor_cell(int anchor) const {
    const auto c = export_::anchor_cell(anchor);
    return {{QStringLiteral("x"), c.x}, {QStringLiteral("y"), c.y}};
}

double WatermarkRules::dot_offset(double size) const { return export_::dot_offset(size); }

QString WatermarkRules::entry(const QVariantList& names, int index) const {
    // Indexes such as -1 end here, because names[index] must not be given a position outside the
    // list.
    if (index < 0 || index >= names.size()) return {};
    return names[index].toString();
}

}  // namespace vantrel::ui::export_
