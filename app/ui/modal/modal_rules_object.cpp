#include "app/ui/modal/modal_rules_object.hpp"

#include "app/ui/modal/modal_rules.hpp"

#include <vector>

namespace vantrel::ui::modal {

QVariantMap ModalRules::card(double area_width, double area_height, double widest, const QVariantList& rows) const {
    std::vector<double> heights;
    heights.reserve(rows.size());
    for (const QVariant& row : rows) heights.push_back(row.toDouble());
    const CardGeometry g = place_card(area_width, area_height, widest, card_height(heights));
    return {{"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}, {"inner_width", g.inner_width}};
}

double ModalRules::button_row_height(double tallest_button) const { return modal::button_row_height(tallest_button); }

QString ModalRules::stop_export_message(int exported, const QString& destination) const {
    return modal::stop_export_message(exported, destination);
}

QString ModalRules::stop_export_label(int exported, bool delete_ticked) const {
    return modal::stop_export_label(exported, delete_ticked);
}

bool ModalRules::stop_export_deletes(int exported, bool delete_ticked) const {
    return modal::stop_export_deletes(exported, delete_ticked);
}

QString ModalRules::file_changed_title(int change) const { return modal::file_changed_title(change); }

QString ModalRules::file_changed_message(int change, const QString& file_name) const {
    return modal::file_changed_message(change, file_name);
}

QString ModalRules::crash_report_consent() const { return modal::crash_report_consent(); }

QVariantList ModalRules::resize_handles(double width, double height) const {
    QVariantList out;
    for (const ResizeHandle& h : modal::resize_handles(width, height))
        out.push_back(QVariantMap{{"edge", static_cast<int>(h.edge)},
                                  {"x", h.x},
                                  {"y", h.y},
                                  {"width", h.width},
                                  {"height", h.height}});
    return out;
}

}  // namespace vantrel::ui::modal
