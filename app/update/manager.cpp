/*
 * Collects what a copy needs to update itself, or gives none. open_manager chooses the feed, and
 * make_manager tests the requirements in turn and returns the first unmet one as an error, which
 * is logged as the reason.
 */
#include "app/update/manager.hpp"

#include "app/platform/desktop/own_appimage.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/os/config_dir.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>

namespace vantrel::update {
namespace {


base::Result<Manager> make_manager(std::string feed, const PublicKey& key) {
    if (auto ok = net::check_url(feed); !ok) return base::fail("the update feed must use https", ok.error());
    const auto appimage = platform::desktop::own_appimage();
    if (!appimage) return base::fail("not running from an AppImage");
    const std::filesystem::path image(*appimage);
    // A bare file name has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = image.parent_path().empty() ? "." : image.parent_path();
    // The folder matters rather than the image file, because the helper creates its staged copy
    // there and renames it over the image.
    if (::access(folder.c_str(), W_OK) != 0) return base::fail(fmt::format("{} is not writable", folder.string()));
    const auto config = vantrel_core::os::config_dir();
    if (!config) return base::fail("there is no configuration folder");
    return Manager{std::move(feed), *config / "updates", image, key, VANTREL_VERSION, {}};
}

}  // namespace

std::optional<Manager> open_manager(const PublicKey& key) {
    std::string feed = kBuiltInFeed;
    // A value that isn't valid UTF-8 is ignored and the built-in feed stays in use, whereas a
    // blank one switches updates off.
    if (const char* value = std::getenv("VANTREL_UPDATE_URL"); value && base::is_valid_utf8(value)) {
        if (base::trim_white_space(value).empty()) return std::nullopt;
        feed = value;
    }
    auto manager = make_manager(feed, key);
    if (!manager) {
        base::log::info(kLogTarget, "No updates: {}", manager.error().full());
        return std::nullopt;
    }
    base::log::info(kLogTarget, "Updates from {} (installed: {})", manager->feed_url, manager->installed_version);
    return std::move(*manager);
}

}  // namespace vantrel::update
