#pragma once
// An error message box with one OK button: the start-up failures the user must see. Waits
// until it is dismissed. There is no portal offering a message box, so `zenity` shows it;
// without zenity the title and text go to standard error.
#include <string_view>

namespace vantrel::platform::desktop {

void show_error(std::string_view title, std::string_view text);

}  // namespace vantrel::platform::desktop
