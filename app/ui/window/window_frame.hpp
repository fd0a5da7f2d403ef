/*
 * Offers QML a set of writable inputs and read-only results, the latter grouped under three change
 * signals for flags, places and layout. An input's change signal runs `recompute()`, which
 * evaluates the rules, compares the outcome with the copies kept from the last run and emits for
 * the groups that differ. Flag getters evaluate their expressions from the inputs on each read,
 * while the places and most sizes are read from the stored copies.
 */
#pragma once
// The main window's frame rules as one QML object: the window feeds it the inputs (sizes,
// insets, chrome flags, photo and folder state, the filmstrip's slide) and binds its regions,
// places and flags to the results, which frame_layout.hpp computes.
#include "app/ui/globals/property.hpp"
#include "app/ui/window/frame_layout.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace vantrel::ui {

// Declares a computed result: read-only, notified with its group when that group changes.
#define VANTREL_FRAME_RESULT(Type, name, signal, expression)              \
    Q_PROPERTY(Type name READ name NOTIFY signal)                         \
public:                                                                   \
    Type name() const { return expression; }                              \
                                                                          \
private:

// A result has to name the signal that is emitted when its value moves, since that signal is what
// makes QML read it again. One that reads an input directly, as the minimum sizes do, also needs
// that input in the comparison made by `recompute()`, or its bindings would keep an old value.
class WindowFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Inputs.
    VANTREL_UI_PROPERTY(double, window_width)
    VANTREL_UI_PROPERTY(double, window_height)
    VANTREL_UI_PROPERTY(double, safe_top)
    VANTREL_UI_PROPERTY(double, safe_bottom)
    VANTREL_UI_PROPERTY(double, safe_left)
    VANTREL_UI_PROPERTY(double, safe_right)
    VANTREL_UI_PROPERTY(bool, use_menu_bar)
    VANTREL_UI_PROPERTY(bool, native_menu_bar)
    VANTREL_UI_PROPERTY(double, menu_bar_minimum_height)
    VANTREL_UI_PROPERTY(bool, use_system_frame)
    VANTREL_UI_PROPERTY(bool, show_status_bar)
    VANTREL_UI_PROPERTY(bool, window_maximized)
    VANTREL_UI_PROPERTY(bool, window_full_screen)
    VANTREL_UI_PROPERTY(double, window_radius)
    VANTREL_UI_PROPERTY(int, photo_state)
    VANTREL_UI_PROPERTY(QString, activity_text)
    VANTREL_UI_PROPERTY(QString, folder)
    VANTREL_UI_PROPERTY(bool, editor_showing)
    VANTREL_UI_PROPERTY(int, photo_rows)
    VANTREL_UI_PROPERTY(double, filmstrip_slide)
    VANTREL_UI_PROPERTY(bool, hide_filmstrip)
    VANTREL_UI_PROPERTY(bool, hide_develop_panel)
    VANTREL_UI_PROPERTY(bool, export_running)
    VANTREL_UI_PROPERTY(bool, tool_options_cap)
    VANTREL_UI_PROPERTY(double, tool_options_height)

    // Derived flags.
    VANTREL_FRAME_RESULT(bool, photo_editable, flags_changed, window::photo_editable(photo_state_, activity_text_.isEmpty()))
    VANTREL_FRAME_RESULT(bool, photo_ready, flags_changed, photo_state_ == 3)
    VANTREL_FRAME_RESULT(bool, has_preview, flags_changed, photo_state_ >= 2)
    VANTREL_FRAME_RESULT(bool, folder_open, flags_changed, !folder_.isEmpty())
    VANTREL_FRAME_RESULT(bool, filmstrip_available, flags_changed, window::filmstrip_available(folder_open(), editor_showing_, photo_rows_))
    VANTREL_FRAME_RESULT(double, filmstrip_reveal, flags_changed, window::filmstrip_reveal(filmstrip_slide_, filmstrip_available()))
    // The seven places.
    VANTREL_FRAME_RESULT(bool, menu_bar_place, places_changed, places_[0])
    VANTREL_FRAME_RESULT(bool, status_bar_slot_place, places_changed, places_[1])
    VANTREL_FRAME_RESULT(bool, filmstrip_place, places_changed, places_[2])
    VANTREL_FRAME_RESULT(bool, activity_place, places_changed, places_[3])
    VANTREL_FRAME_RESULT(bool, foot_bar_place, places_changed, places_[4])
    VANTREL_FRAME_RESULT(bool, export_status_place, places_changed, places_[5])
    VANTREL_FRAME_RESULT(bool, edge_areas_place, places_changed, places_[6])
    // Sizes.
    VANTREL_FRAME_RESULT(double, minimum_width, layout_changed, window::window_minimum_size(use_system_frame_).width)
    VANTREL_FRAME_RESULT(double, minimum_height, layout_changed, window::window_minimum_size(use_system_frame_).height)
    VANTREL_FRAME_RESULT(double, menu_bar_row_height, layout_changed, layout_.menu_bar_row_height)
    VANTREL_FRAME_RESULT(double, window_body_height, layout_changed, layout_.window_body_height)
    VANTREL_FRAME_RESULT(double, title_bar_y, layout_changed, layout_.title_bar_y)
    VANTREL_FRAME_RESULT(double, content_y, layout_changed, layout_.content_y)
    VANTREL_FRAME_RESULT(double, content_width, layout_changed, layout_.content_width)
    VANTREL_FRAME_RESULT(double, body_height, layout_changed, layout_.body_height)
    VANTREL_FRAME_RESULT(double, foot_bar_y, layout_changed, layout_.foot_bar_y)
    VANTREL_FRAME_RESULT(double, bottom_band_height, layout_changed, layout_.bottom_band_height)
    VANTREL_FRAME_RESULT(double, develop_panel_width, layout_changed, layout_.develop_panel_width)
    VANTREL_FRAME_RESULT(bool, develop_panel_shown, layout_changed, layout_.develop_panel_shown)
    VANTREL_FRAME_RESULT(double, tool_panel_height, layout_changed, layout_.tool_panel_height)
    VANTREL_FRAME_RESULT(double, viewport_width, layout_changed, layout_.viewport_width)
    VANTREL_FRAME_RESULT(double, viewport_height, layout_changed, layout_.viewport_height)
    VANTREL_FRAME_RESULT(double, viewport_right_inset, layout_changed, layout_.viewport_right_inset)
    VANTREL_FRAME_RESULT(double, viewport_bottom_inset, layout_changed, layout_.viewport_bottom_inset)
    VANTREL_FRAME_RESULT(double, develop_panel_x, layout_changed, layout_.develop_panel_x)
    VANTREL_FRAME_RESULT(double, develop_panel_y, layout_changed, layout_.develop_panel_y)

public:
    // Connects the inputs and runs the first computation, so the getters already answer for the
    // default inputs before QML sets a property.
    explicit WindowFrame(QObject* parent = nullptr);

    // "VANTReL", or the name followed by " — VANTReL".
    Q_INVOKABLE QString title(const QString& photo_name) const;

Q_SIGNALS:
    // Each emitted only when one of its results really changed; a place's instance can change
    // an input (the menu bar's height) without re-evaluating the places.
    void flags_changed();
    // Shared by the seven places: when one of them flips, bindings on all seven are evaluated
    // again.
    void places_changed();
    // Follows each flags_changed as well, even when `layout_` compares equal: switching the system
    // frame changes the minimum sizes, which are not read from `layout_`.
    void layout_changed();

private:
    // Looked up through the meta-object by the text "recompute()", so it has to remain a slot of
    // this name without parameters; the compiler would not notice a rename.
    Q_SLOT void recompute();

    // The outcome of the last `frame_layout()` call: the geometry getters read it, and the next
    // run compares against it.
    window::FrameLayout layout_;
    // Indexed in the order of the place results above, 0 for the menu bar to 6 for the edge areas.
    // `recompute()` also picks entries 0 and 4 by number for the layout, so a new order has to be
    // carried through there too.
    std::array<bool, 7> places_{};
    // Kept for comparison alone, as the flag getters do not read it. It holds the five boolean
    // flags followed by `use_system_frame_`.
    std::array<bool, 6> flags_{};
    // The filmstrip's reveal at the last run, also kept just for comparison. While the strip
    // slides, each new value emits flags_changed and, with it, layout_changed.
    double reveal_ = 0;
};

}  // namespace vantrel::ui
