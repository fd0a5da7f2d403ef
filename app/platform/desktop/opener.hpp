#pragma once
// The desktop's opener, xdg-open: started, never waited for. A failure to start it is logged.
#include <filesystem>
#include <string_view>

namespace vantrel::platform::desktop {

// The path is made absolute first, so that xdg-open never reads it as an option.
void open_path(const std::filesystem::path& path);
// A text that starts with "-" is refused: xdg-open would read it as an option.
void open_link(std::string_view text);

}  // namespace vantrel::platform::desktop
