/*
 * Exposes the dialog rules to QML by forwarding each call to the function or constant of the same
 * name in the modal namespace. Enums cross as plain ints, so their numeric values are part of what
 * QML relies on.
 */
#include "app/ui/modal/modal_rules_object.hpp"

#include "app/ui/modal/modal_rules.hpp"


namespace vantrel::ui::modal {

// The namespace picks the constant; the bare name would mean this method.
double ModalRules::prompt_card_width() const { return modal::prompt_card_width; }

double ModalRules::notice_card_width() const { return modal::notice_card_width; }

// Unlike the free function, in_hand has no default here, so QML passes an empty string when no
// photo is in hand.
QString ModalRules::stop_export_message(int exported, const QString& destination, const QString& in_hand) const {
    return modal::stop_export_message(exported, destination, in_hand);
}

QString ModalRules::stop_export_label(int exported, bool delete_ticked) const {
    return modal::stop_export_label(exported, delete_ticked);
}

// The label uses this same rule, so acting on this answer keeps the button's effect in line with
// its text.
bool ModalRules::stop_export_deletes(int exported, bool delete_ticked) const {
    return modal::stop_export_deletes(exported, delete_ticked);
}

QString ModalRules::file_changed_title(int change) const { return modal::file_changed_title(change); }

// change carries a FileChange value as a number.
QString ModalRules::file_changed_message(int change, const QString& file_name) const {
    return modal::file_changed_message(change, file_name);
}

QString ModalRules::crash_report_consent() const { return modal::crash_report_consent(); }

double ModalRules::resize_band() const { return modal::resize_band; }

QVariantList ModalRules::resize_handles(double width, double height) const {
    QVariantList out;
    // The order of modal::resize_handles is kept, and each entry also names its edge by ResizeEdge
    // number.
    for (const ResizeHandle& h : modal::resize_handles(width, height))
        out.push_back(QVariantMap{{"edge", static_cast<int>(h.edge)},
                                  {"x", h.x},
                                  {"y", h.y},
                                  {"width", h.width},
                                  {"height", h.height}});
    return out;
}

}  // namespace vantrel::ui::modal
