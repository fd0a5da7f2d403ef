#pragma once
// The widget kit's rules as QML calls them: box layouts, button rows, the segmented control's
// sizes, label hints, the tooltip card's size and place and the spinner's angle. Plain values in,
// plain JS objects out, so a binding that calls one re-evaluates when its inputs change.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::widgets {

class WidgetRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // cells: [{min, preferred, max, stretch, visible}] (missing keys: 0, 0, unbounded, 0, true);
    // box: {padding_start, padding_end, spacing, alignment: "stretch"|"start"|"center"|"end"}.
    // Returns {min, preferred, max, stretch}.
    Q_INVOKABLE QVariantMap box_hints(const QVariantList& cells, const QVariantMap& box) const;
    // Returns [{position, size}] per cell.
    Q_INVOKABLE QVariantList solve_box(const QVariantList& cells, const QVariantMap& box, double size) const;

    // The push buttons' look and content row: {height, radius, font_size, font_weight, indicator,
    // indicator_y, spinner_x, icon_x, label_x, label_width, min_width, preferred_width}.
    Q_INVOKABLE QVariantMap button_row(bool has_icon, double label_width, double width, double height) const;
    Q_INVOKABLE QVariantMap primary_button_row(bool has_icon, bool busy, bool large, bool compact,
                                               double label_width, double width) const;

    // segments: [{label_width, label_height, swatch, trailing_width, trailing_height}] (no
    // trailing_width: no trailing text). Returns {min_width, preferred_width, min_height,
    // preferred_height, segments: [{x, width, swatch_x, label_x, label_width, trailing_x,
    // trailing_width}]}.
    Q_INVOKABLE QVariantMap segmented_control(const QVariantList& segments, double width) const;

    // {width, height}: the stable label's size from its visible text's and its weight-600 copy's.
    Q_INVOKABLE QVariantMap stable_label_size(double visible_width, double visible_height,
                                              double sizing_width, double sizing_height) const;
    Q_INVOKABLE double key_cap_width(double text_width) const;

    Q_INVOKABLE QVariantMap tooltip_card_size(double text_width, double text_height,
                                              double key_cap_width, bool has_key_cap) const;
    Q_INVOKABLE QVariantMap place_tooltip_card(double anchor_x, double anchor_y, double anchor_width,
                                               double anchor_height, double card_width,
                                               double card_height, double window_width,
                                               double window_height) const;

    // The on/off switch with a label `label_width` × `label_height` in a switch `width` wide:
    // {min_width, preferred_width, min_height, preferred_height, label_x, label_width, knob_on,
    // knob_off}.
    Q_INVOKABLE QVariantMap switch_row(double label_width, double label_height, double width) const;

    Q_INVOKABLE double spinner_angle(double clock_ms) const;

    // The overlay scroll bar for a list `visible_height` tall over `content_height` of content at
    // `offset` (0 at the top, negative scrolled down): {range, handle_length, handle_travel,
    // handle_offset, shown, draggable}.
    Q_INVOKABLE QVariantMap scroll_bar(double visible_height, double content_height, double offset) const;
    // The content offset after a drag of the track by `moved` px from a press at `start_offset`;
    // `start_offset` itself when the bar can't be dragged.
    Q_INVOKABLE double scroll_bar_drag(double visible_height, double content_height, double start_offset,
                                       double moved) const;

    // The dropdown popup list over `options` (a JS array, string list or one-role model): the
    // stacked rows' height, and the popup's (rows plus frame padding, at most 320).
    Q_INVOKABLE double dropdown_content_height(const QVariant& options) const;
    Q_INVOKABLE double dropdown_popup_height(const QVariant& options) const;

    // The stepped slider `width` wide over `option_count` options: {track_length, steps: [x]}.
    Q_INVOKABLE QVariantMap step_slider(double width, int option_count) const;
    Q_INVOKABLE int step_at(double width, int option_count, double pointer_x) const;
    // The option a release at `pointer_x` chooses while the host holds `value`; -1 for none.
    Q_INVOKABLE int step_chosen(double width, int option_count, double pointer_x, int value) const;

    // The progress lines' numbers: the fraction a bar fills, "37 %", done / total and "120 / 300".
    Q_INVOKABLE double drawn_fraction(double progress) const;
    Q_INVOKABLE QString percent_text(double fraction) const;
    Q_INVOKABLE double count_fraction(int done, int total) const;
    Q_INVOKABLE QString count_text(int done, int total) const;
};

}  // namespace vantrel::ui::widgets
