#pragma once
// The develop controls' rules as QML calls them: plain values in, plain values out, so a binding
// that calls one re-evaluates when its inputs change. Numbers read and write with the user's
// locale's decimal separator when it is one ASCII character, else with the point.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::develop {

class DevelopRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The decimal separator taken from the default locale.
    static char decimal_separator();

    // Slider: x of a value on the track area.
    Q_INVOKABLE double position(double value, double width, double minimum, double maximum) const;
    // Slider: the value for a pointer at x, or undefined when nothing may be written.
    Q_INVOKABLE QVariant value_from_x(double x, double width, double minimum, double maximum, double step) const;
    Q_INVOKABLE bool modified(double value, double default_value, double step) const;
    Q_INVOKABLE QString value_text(double value, double minimum, int decimals, const QString& unit,
                                   const QString& value_text) const;
    Q_INVOKABLE QString edit_text(double value, int decimals) const;
    // The committed value of a typed text, or undefined (keep the value). `host_value` is what
    // the host's own conversion made of the text (undefined without one); it is taken only when
    // the text is a number.
    Q_INVOKABLE QVariant commit_text(const QString& text, double minimum, double maximum, double step,
                                     const QVariant& host_value = QVariant()) const;
    // {caption_width, value_x, value_width}
    Q_INVOKABLE QVariantMap header_places(double width, double value_text_width, bool editing) const;
    // {track_y, height}
    Q_INVOKABLE QVariantMap slider_column(double header_height) const;
    // Left edges of the automatic ticks.
    Q_INVOKABLE QVariantList ticks(double minimum, double maximum, double tick_step, bool has_marks,
                                   double width) const;
    // {x, shown} of one explicit mark.
    Q_INVOKABLE QVariantMap mark(double value, double minimum, double maximum, double width) const;

    // Add-mask tile row: {min, preferred, max, stretch} and [{position, size}] from the present
    // tiles' title widths.
    Q_INVOKABLE QVariantMap tile_row_hints(const QVariantList& title_widths) const;
    Q_INVOKABLE QVariantList solve_tile_row(const QVariantList& title_widths, double width) const;
    // {icon_x, icon_y, title_y}
    Q_INVOKABLE QVariantMap tile_column(double tile_width, double title_height) const;
    // {x, y}
    Q_INVOKABLE QVariantMap brush_mode_label_place(double button_width, double text_width, double text_height) const;
    // {width, height}
    Q_INVOKABLE QVariantMap thumbnail_hints(double source_width, double source_height) const;

    // Hue range strip: the hue or range for a pointer at x (undefined on a bar with no room),
    // {centre, left, right} x positions, and what a press at x does: {range_mode, hue} (hue
    // undefined when the centre stays).
    Q_INVOKABLE QVariant strip_hue(double x, double width) const;
    Q_INVOKABLE QVariant strip_range(double x, double width, double hue) const;
    Q_INVOKABLE QVariantMap strip_positions(double width, double hue, double range) const;
    Q_INVOKABLE QVariantMap strip_press(double x, double width, double hue, double range) const;
    Q_INVOKABLE double strip_handle_size(bool pressed, bool range_mode, bool active) const;
    Q_INVOKABLE double strip_marker_width(bool pressed, bool range_mode) const;
    // A Pick button's click on the shared pick mode: {picking, pick_target, turn_on}.
    Q_INVOKABLE QVariantMap pick_step(bool picking, int current_target, int own_target) const;
    // "Red ± 15°" or "All colors".
    Q_INVOKABLE QString color_shift_text(double hue, double range) const;
};

}  // namespace vantrel::ui::develop
