/*
 * Derives the flags, places and layout from the current inputs and announces the groups that
 * moved. The places come before the layout, because the layout takes the menu bar and foot bar
 * places as inputs. Change signals of the inputs lead back into `recompute()`, which therefore
 * runs in full for each of them.
 */
#include "app/ui/window/window_frame.hpp"

#include "app/ui/window/recompute_on_change.hpp"

namespace vantrel::ui {

WindowFrame::WindowFrame(QObject* parent) : QObject(parent) {
    // Every input's change signal recomputes all results.
    recompute_on_change(*this, staticMetaObject);
    // No input has signalled yet, so this first run fills the results for the default values.
    recompute();
}

void WindowFrame::recompute() {
    window::PlaceInputs places;
    places.use_menu_bar = use_menu_bar_;
    places.native_menu_bar = native_menu_bar_;
    places.use_system_frame = use_system_frame_;
    places.show_status_bar = show_status_bar_;
    places.window_maximized = window_maximized_;
    places.window_full_screen = window_full_screen_;
    places.hide_filmstrip = hide_filmstrip_;
    places.export_running = export_running_;
    places.window_radius = static_cast<float>(window_radius_);
    places.filmstrip_reveal = static_cast<float>(filmstrip_reveal());
    places.activity_text_empty = activity_text_.isEmpty();
    const auto new_places = window::place_conditions(places);
    // The sixth entry is an input, not a flag: the minimum sizes read it directly, so its change
    // has to count as a move.
    const std::array<bool, 6> new_flags{photo_editable(), photo_ready(), has_preview(), folder_open(),
                                        filmstrip_available(), use_system_frame_};
    const double new_reveal = filmstrip_reveal();

    window::FrameInputs in;
    in.window_width = static_cast<float>(window_width_);
    in.window_height = static_cast<float>(window_height_);
    in.safe_area = {static_cast<float>(safe_top_), static_cast<float>(safe_bottom_), static_cast<float>(safe_left_),
                    static_cast<float>(safe_right_)};
    in.menu_bar_row = new_places[0];
    in.menu_bar_minimum_height = static_cast<float>(menu_bar_minimum_height_);
    in.foot_bar = new_places[4];
    in.photo_state = photo_state_;
    in.hide_develop_panel = hide_develop_panel_;
    in.filmstrip_reveal = static_cast<float>(filmstrip_reveal());
    in.tool_options_cap = tool_options_cap_;
    in.tool_options_height = static_cast<float>(tool_options_height_);
    const window::FrameLayout new_layout = window::frame_layout(in);

    const bool flags_moved = new_flags != flags_ || !(new_reveal == reveal_);
    const bool places_moved = new_places != places_;
    const bool layout_moved = !(new_layout == layout_) || flags_moved;
    // Everything is stored before the first emit, since a handler may write an input and re-enter
    // this function; the nested run then compares against the current results, and the getters
    // already return them.
    flags_ = new_flags;
    reveal_ = new_reveal;
    places_ = new_places;
    layout_ = new_layout;
    if (flags_moved) emit flags_changed();
    if (places_moved) emit places_changed();
    if (layout_moved) emit layout_changed();
}

QString WindowFrame::title(const QString& photo_name) const {
    return QString::fromStdString(window::window_title(photo_name.toStdString()));
}

}  // namespace vantrel::ui
