#pragma once
// The main window's frame arithmetic: how the window column divides the height, how much room
// the develop panel and the filmstrip band take from the canvas, which of the window's own
// places exist, and the flags derived from the open photo and folder. Lengths are logical pixels.
#include <array>
#include <string>
#include <string_view>

#include "app/ui/globals/chrome_colours.hpp"

namespace vantrel::ui::window {

struct SafeArea {
    float top = 0, bottom = 0, left = 0, right = 0;
};

struct FrameInputs {
    float window_width = 0;
    float window_height = 0;
    SafeArea safe_area;
    bool menu_bar_row = false;          // the in-window menu bar exists
    float menu_bar_minimum_height = 0;  // its own minimum height
    bool foot_bar = false;              // the foot bar exists
    int photo_state = 0;                // 0 none, 1 loading, 2 preview shown, 3 ready
    bool hide_develop_panel = false;
    float filmstrip_reveal = 0;         // 0 to 1
    bool tool_options_cap = false;      // the crop tool or spot removal is open
    float tool_options_height = 0;      // preferred height of that tool's options
};

struct FrameLayout {
    float menu_bar_row_height = 0;
    float window_body_height = 0;
    float title_bar_y = 0;  // in the window body
    float content_y = 0;    // in the window body
    float content_width = 0;
    float body_height = 0;  // the height the column gives the content area
    float foot_bar_y = 0;   // in the window body
    float bottom_band_height = 0;
    float develop_panel_width = 0;
    bool develop_panel_shown = false;
    float tool_panel_height = 0;
    float viewport_width = 0;
    float viewport_height = 0;
    float viewport_right_inset = 0;
    float viewport_bottom_inset = 0;
    float develop_panel_x = 0;  // the develop box, in content-area coordinates
    float develop_panel_y = 0;
    friend bool operator==(const FrameLayout&, const FrameLayout&) = default;
};

inline constexpr float title_bar_height = 48;
inline constexpr float foot_bar_height = 26;
inline constexpr float menu_bar_row_minimum = 40;
inline constexpr float filmstrip_band_height = 88;
inline constexpr float develop_panel_room = 324;  // the panel and its two 12 px margins
inline constexpr float develop_panel_box_width = 300;
inline constexpr float develop_panel_margin = 12;
inline constexpr float histogram_width = 240;
inline constexpr float histogram_height = 84;

FrameLayout frame_layout(const FrameInputs& in);

struct PlaceInputs {
    bool use_menu_bar = false;
    bool native_menu_bar = false;  // the windowing system offers its own menu bar
    bool use_system_frame = false;
    bool show_status_bar = false;
    bool window_maximized = false;
    bool window_full_screen = false;
    bool hide_filmstrip = false;
    bool export_running = false;
    float window_radius = 0;
    float filmstrip_reveal = 0;
    bool activity_text_empty = true;
};

// Whether each of the window's seven places (menu bar, rounded background, filmstrip, panel
// notice, status bar, export card, resize edges) holds an instance. The edges are left out while
// a menu bar or the system frame is used and while the window fills the screen (maximized or
// full screen), where there is no border to drag.
std::array<bool, 7> place_conditions(const PlaceInputs& in);

bool photo_editable(int photo_state, bool activity_text_empty);
bool filmstrip_available(bool folder_open, bool editor_showing, int photo_rows);
// The reveal jumps to 0 when the filmstrip is not available, and to the slide's value when it is.
float filmstrip_reveal(float slide, bool available);
float bottom_band_height(float bottom_inset, float reveal);

struct WindowSize {
    float width = 0, height = 0;
};
WindowSize window_minimum_size(bool use_system_frame);
inline constexpr WindowSize window_preferred_size{1360, 860};
// Transparent while a rounded background paints it, else the window background.
globals::Rgba window_background(float window_radius);

// "VANTReL", or the file name unchanged followed by " — VANTReL".
std::string window_title(std::string_view photo_name);
// The file name without its last extension; a name with no dot, or whose last dot is its first
// character, stays whole.
std::string photo_stem(std::string_view file_name);
// Narrower than 1050 logical pixels.
bool narrow_window(float device_width, float scale_factor);
// A logical length in device pixels, rounded with halves away from zero.
int device_pixels(float logical, float scale_factor);

}  // namespace vantrel::ui::window
