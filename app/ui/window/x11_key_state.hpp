#pragma once
// Whether a key is still down on the X server: X11 repeats a held key as release and press
// pairs, and the toolkit tells such a release apart only when the press has already arrived.
// The server's own key state does not flicker with the repeats, so it settles the question.
#include <cstdint>

namespace vantrel::ui::window {

// True when the application runs on X11 and the server holds the key (its X key code, as the
// toolkit's native scan code gives it) down now; false elsewhere and on any failure.
bool x11_key_still_down(std::uint32_t key_code);

}  // namespace vantrel::ui::window
