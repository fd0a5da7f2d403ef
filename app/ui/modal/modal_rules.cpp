/*
 * Builds the dialogs' texts from plain state and divides the window's edge into resize handles.
 * The stop-export label asks stop_export_deletes, so the button mentions deletion exactly when
 * that rule allows it. resize_edge_at searches the rectangles from resize_handles, so hit testing
 * and the handles given out cannot drift apart.
 */
#include "app/ui/modal/modal_rules.hpp"

namespace vantrel::ui::modal {

QString stop_export_message(int exported, const QString& destination, const QString& in_hand) {
    QString text = QStringLiteral("Paused. ");
    // Zero takes the plural, "0 photos".
    text += exported == 1 ? QStringLiteral("1 photo") : QString::number(exported) + QStringLiteral(" photos");
    text += QStringLiteral(" exported so far");
    if (!destination.isEmpty()) text += QStringLiteral(" to ") + destination;
    text += QLatin1Char('.');
    // With one photo exported to "Trips" and "a.jpg" in hand the text is "Paused. 1 photo exported
    // so far to Trips. a.jpg is still being exported: stopping now leaves it out."
    if (!in_hand.isEmpty()) text += QStringLiteral(" ") + in_hand + QStringLiteral(" is still being exported: stopping now leaves it out.");
    return text;
}

bool stop_export_deletes(int exported, bool delete_ticked) { return delete_ticked && exported > 0; }

QString stop_export_label(int exported, bool delete_ticked) {
    // A tick with nothing exported still reads "Stop export", since there is nothing to delete.
    if (!stop_export_deletes(exported, delete_ticked)) return QStringLiteral("Stop export");
    if (exported == 1) return QStringLiteral("Stop and delete 1 photo");
    return QStringLiteral("Stop and delete %1 photos").arg(exported);
}

QString file_changed_title(int change) {
    // Any value other than changed, none included, gets the missing-file wording. The message
    // tests the same value, so title and text match.
    return change == static_cast<int>(FileChange::changed) ? QStringLiteral("File changed on disk")
                                                           : QStringLiteral("File no longer available");
}

QString file_changed_message(int change, const QString& file_name) {
    if (change == static_cast<int>(FileChange::changed))
        return QStringLiteral("Another app changed ") + file_name +
               QStringLiteral(". Reload it to work on the new version; your edits are kept.");
    // The name is joined on, not put in through arg(), so a "%1" within a file name stays as it
    // is.
    return file_name + QStringLiteral(" was moved, deleted or its drive removed. Your edits are kept and "
                                      "apply again when the photo is opened.");
}

QString crash_report_consent() {
    return QStringLiteral(
        "When VANTReL crashes or runs into an error, a report helps fix it: what went wrong, the version, "
        "your system and GPU, and for a crash a snapshot of the app's memory at that moment. No photos, file "
        "names or personal data are sent on purpose; reports are only used to fix problems.\n"
        "You can change this in Settings \u203a About.");
}

std::array<ResizeHandle, 8> resize_handles(double width, double height) {
    // In an 800 by 600 frame the top band runs from x 5 to 795 and the right band from y 5 to 595,
    // with 5 by 5 corners filling the rest.
    const double b = resize_band;
    return {{
        {ResizeEdge::top, b, 0, width - 2 * b, b},
        {ResizeEdge::bottom, b, height - b, width - 2 * b, b},
        {ResizeEdge::right, width - b, b, b, height - 2 * b},
        {ResizeEdge::left, 0, b, b, height - 2 * b},
        {ResizeEdge::top_right, width - b, 0, b, b},
        {ResizeEdge::top_left, 0, 0, b, b},
        {ResizeEdge::bottom_right, width - b, height - b, b, b},
        {ResizeEdge::bottom_left, 0, height - b, b, b},
    }};
}

std::optional<ResizeEdge> resize_edge_at(double width, double height, double x, double y) {
    // Left and top borders count as inside, right and bottom ones do not, so neighbouring handles
    // never share a point. In an 800 wide frame (795, 0) is top_right, and x = 800 hits nothing.
    for (const ResizeHandle& h : resize_handles(width, height))
        if (x >= h.x && x < h.x + h.width && y >= h.y && y < h.y + h.height) return h.edge;
    return std::nullopt;
}

}  // namespace vantrel::ui::modal
