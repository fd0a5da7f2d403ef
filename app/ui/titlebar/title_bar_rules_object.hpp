#pragma once
// The title bar's rules as QML calls them.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::titlebar {

class TitleBarRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // inputs: {traffic_lights, hide_window_buttons, compact, photo_bar, history, update,
    // photo_bar_preferred, photo_bar_min, update_preferred, export_min, export_preferred}.
    // Returns [{position, size}] for the eleven cells, left to right.
    Q_INVOKABLE QVariantList bar_row(const QVariantMap& inputs, double width) const;
    // The same inputs; {min_width, preferred_width, max_width, min_height, preferred_height,
    // max_height} the bar reports to the main window (an unbounded maximum is infinity).
    Q_INVOKABLE QVariantMap bar_limits(const QVariantMap& inputs) const;
    Q_INVOKABLE QVariantMap photo_bar_hints(double title_column_width, bool photo_controls) const;

    Q_INVOKABLE int hovered_star(const QVariantList& star_hover) const;
    Q_INVOKABLE int shown_rating(int hovered, bool enabled, int rating) const;
    Q_INVOKABLE int star_click(int rating, int star) const;
    Q_INVOKABLE QString star_tooltip(int rating, int star) const;
    Q_INVOKABLE int flag_click(int flag, int f) const;
    Q_INVOKABLE QString flag_colour(int flag, int f, bool hovered, bool enabled) const;
    Q_INVOKABLE QString flag_tooltip(int flag, int f, const QString& label) const;
    Q_INVOKABLE QString flag_shortcut(int flag, int f, const QString& keys) const;

    // {undo, redo, history}
    Q_INVOKABLE QVariantMap history_enabled(bool actions_enabled, bool can_undo, bool can_redo,
                                            bool ready) const;
    // {panel_open, refresh}
    Q_INVOKABLE QVariantMap toggle_history(bool panel_open) const;

    Q_INVOKABLE QString update_message(const QString& version) const;
    // {padding_start, padding_end, min, preferred}
    Q_INVOKABLE QVariantMap update_layout(bool compact, double caption_width) const;
    // {busy, text, tooltip, shortcut, enabled}
    Q_INVOKABLE QVariantMap export_look(const QString& exporting_file, const QString& label,
                                        const QString& keys, bool library_mode, int current_index,
                                        bool actions_enabled) const;
};

}  // namespace vantrel::ui::titlebar
