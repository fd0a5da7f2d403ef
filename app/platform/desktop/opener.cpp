/*
 * Passes a path or a link to xdg-open as one argument and returns at once. The caller gets no
 * result, so a failure shows only in the log.
 */
#include "app/platform/desktop/opener.hpp"

#include "app/platform/desktop/child_process.hpp"
#include "app/platform/desktop/folders.hpp"
#include "base/log.hpp"

#include <string>
#include <system_error>

namespace vantrel::platform::desktop {
namespace {

constexpr const char* kTarget = "vantrel::platform::desktop";

}  // namespace

void open_path(const std::filesystem::path& path) {
    std::error_code ec;
    // With /home/ana as the current folder, "-x" becomes "/home/ana/-x". The file needn't exist,
    // and links aren't resolved.
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        base::log::warn(kTarget, "Couldn't show {}: {}", path_display(path), base::os_error_text(ec.value()));
        return;
    }
    auto started = spawn_unwaited({"xdg-open", absolute.native()});
    if (!started) base::log::warn(kTarget, "Couldn't show {}: {}", path_display(path), started.error().message());
}

void open_link(std::string_view text) {
    // Unlike a path, a link can't be given a prefix without changing its meaning.
    if (text.starts_with('-')) {
        base::log::warn(kTarget, "Couldn't open {}: {}", text, "a link can't start with \"-\"");
        return;
    }
    auto started = spawn_unwaited({"xdg-open", std::string(text)});
    if (!started) base::log::warn(kTarget, "Couldn't open {}: {}", text, started.error().message());
}

}  // namespace vantrel::platform::desktop
