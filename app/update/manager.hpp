#pragma once
// What this copy needs to update itself: the feed, the update folder, the AppImage it replaces
// and the key releases must be signed with.
#include "app/net/http.hpp"
#include "app/update/package_check.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::update {

inline constexpr std::string_view kLogTarget = "vantrel::update";
inline constexpr const char* kBuiltInFeed = "https://download.vantrel.app/updates";

struct Manager {
    std::string feed_url;
    std::filesystem::path update_dir;
    std::filesystem::path appimage;
    PublicKey key{};
    std::string installed_version;
    net::ClientOptions client;

    std::filesystem::path ready_file() const { return update_dir / "ready.json"; }
};

// From VANTREL_UPDATE_URL (blank: none, silently), the AppImage we run from (its folder must be
// writable) and the configuration folder. Logs "Updates from …" or "No updates: …".
std::optional<Manager> open_manager(const PublicKey& key);

}  // namespace vantrel::update
