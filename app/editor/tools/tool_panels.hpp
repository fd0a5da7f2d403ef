#pragma once
// The editor view's switches and texts kept in line with the editor: Show Original, the activity
// text over the photo (and what switching Show Original on closes) and the crop overlay's
// scroll gestures.
#include "app/editor/editor.hpp"

#include <optional>
#include <string>

namespace vantrel::editor {

// What the activity text is made from.
struct ActivityFacts {
    bool show_original = false;
    bool photo_open = false;    // a photo path is known
    int load_state = 0;         // the window's photo_state: 0 while nothing loads
    bool stored = false;        // the photo's stored edit is known (it finished loading)
    std::string photo_name;
    std::optional<float> lut_download;  // progress fraction while LUTs download
    std::optional<std::string> camera_make;
    bool decode_failed = false;  // the full decode failed; the embedded preview stays shown, read-only
};

// "Displaying original", "Couldn't develop the RAW file", "Developing {}…", "Downloading {} film
// simulations… {}%" or empty.
std::string activity_text(const ActivityFacts& facts);
// Whether that text stands for work under way (a spinner goes with it).
bool activity_busy(const ActivityFacts& facts);

// Writes the activity text; switching Show Original on closes the crop tool (keeping the crop as
// it is) and ends a mask handle drag.
void sync_tool_panels(Editor& editor, ui::MainWindowRoot& window);

// Show Original on or off (always off without a photo); nothing when it already is.
void set_show_original(Editor& editor, ui::MainWindowRoot& window, bool on);

// A wheel or touchpad gesture over the crop overlay: a pan by the delta, else a zoom by
// 1.004^dy about the pointer.
void forward_scroll(ui::MainWindowRoot& window, float dx, float dy, float x, float y, bool pan);

}  // namespace vantrel::editor
