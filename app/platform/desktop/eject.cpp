/*
 * Runs gio with the path as an argument of its own and reads the result from the exit status: zero
 * is success, whatever was printed.
 */
#include "app/platform/desktop/eject.hpp"

#include "app/platform/desktop/child_process.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

namespace vantrel::platform::desktop {

std::expected<void, PlatformError> eject_volume(const std::filesystem::path& path) {
    auto ran = run_capturing({"gio", "mount", "--eject", path.native()}, Capture::standard_error, true);
    if (!ran) return std::unexpected(PlatformError{ran.error().message()});
    if (exited_with_zero(ran->wait_status)) return {};
    const std::string text = base::lossy_utf8(ran->text);
    const std::string_view said = base::trim_white_space(text);
    // What gio wrote to standard error is the best explanation; only when that is blank does the
    // exit status have to serve.
    if (!said.empty()) return std::unexpected(PlatformError{std::string(said)});
    return std::unexpected(PlatformError{fmt::format("the system refused ({})", exit_status_text(ran->wait_status))});
}

}  // namespace vantrel::platform::desktop
