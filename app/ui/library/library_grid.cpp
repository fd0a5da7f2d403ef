/*
 * Turns QML calls into grid arithmetic: each geometry method builds a GridMetrics from the view
 * width, size step and layout flag, hands it to a free function and returns a number or a map. No
 * geometry is kept between calls, so calls that should agree must be given the same three values.
 * Only press changes state, through the click rule it shares with a running clock.
 */
#include "app/ui/library/library_grid.hpp"

namespace vantrel::ui::library {

// The clock has to run before the first press, since elapsed() has no meaning on a timer that was
// never started.
LibraryGrid::LibraryGrid(QObject* parent) : QObject(parent) { clock_.start(); }

QVariantMap LibraryGrid::metrics(double view_width, int size_step, bool wide_layout) const {
    const GridMetrics m = grid_metrics(view_width, size_step, wide_layout);
    return {{"columns", m.columns}, {"cell", m.cell}, {"row_height", m.row_height}, {"padding", kGridPadding}};
}

double LibraryGrid::content_height(double view_width, int size_step, bool wide_layout, int count,
                                   double bottom_margin) const {
    return grid_content_height(count, grid_metrics(view_width, size_step, wide_layout), bottom_margin);
}

QVariantMap LibraryGrid::visible_range(double view_width, int size_step, bool wide_layout, double offset,
                                       double height, int count) const {
    // The library:: prefix is needed, because inside the class the member of the same name hides
    // the free function.
    const VisibleRange r =
        library::visible_range(offset, height, count, grid_metrics(view_width, size_step, wide_layout));
    return {{"first", r.first}, {"end", r.end}};
}

double LibraryGrid::clamp_offset(double view_width, int size_step, bool wide_layout, double offset, double height,
                                 int count, double bottom_margin) const {
    return library::clamp_offset(offset, height, count, grid_metrics(view_width, size_step, wide_layout), bottom_margin);
}

double LibraryGrid::offset_showing(double view_width, int size_step, bool wide_layout, int index, double offset,
                                   double height, int count, double bottom_margin) const {
    return library::offset_showing(index, offset, height, count, grid_metrics(view_width, size_step, wide_layout),
                                   bottom_margin);
}

double LibraryGrid::offset_after_relayout(double offset, double height, int count, int current, double width_before,
                                          int step_before, bool wide_before, double width_after, int step_after,
                                          bool wide_after, double bottom_margin) const {
    // Both sets of metrics are built here, so the caller must still have the old width, step and
    // layout when it calls.
    return library::offset_after_relayout(offset, height, count, current,
                                          grid_metrics(width_before, step_before, wide_before),
                                          grid_metrics(width_after, step_after, wide_after), bottom_margin);
}

QVariantMap LibraryGrid::press(int index, int modifiers, bool toggle_control, bool toggle_shift, bool range_control,
                               bool range_shift) {
    // Only the Control and Shift bits of the Qt modifier mask count; with Alt alone held, both
    // flags are false.
    const ClickResult r = clicks_.press(index, (modifiers & Qt::ControlModifier) != 0,
                                        (modifiers & Qt::ShiftModifier) != 0, {toggle_control, toggle_shift},
                                        {range_control, range_shift}, static_cast<double>(clock_.elapsed()));
    // QML gets the action as a word, so these three strings must stay as the QML compares them.
    const char* action = r.action == ClickAction::open ? "open" : r.action == ClickAction::modify ? "modify" : "select";
    return {{"action", QString::fromLatin1(action)}, {"toggle", r.toggle}, {"extend", r.extend}};
}

}  // namespace vantrel::ui::library
