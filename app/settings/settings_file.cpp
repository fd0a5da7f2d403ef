#include "app/settings/keep_aside.hpp"
#include "app/settings/settings.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/os/config_dir.hpp"

#include <atomic>
#include <system_error>

namespace vantrel::settings {
namespace {

constexpr std::string_view target = "vantrel::settings";
constexpr std::uint64_t max_file_bytes = 16u << 20;

std::atomic<bool> saving_off{false};

// A file we couldn't take is kept beside it before the defaults replace it at the next save.
void keep_unreadable(const std::filesystem::path& path, std::string_view bytes) {
    auto kept = keep_aside(path, bytes);
    if (kept) {
        base::log::warn(target, "Kept the unreadable settings as {}", kept->string());
    } else {
        base::log::warn(target, "Couldn't keep a copy of the unreadable settings in {}: {}", path.string(),
                        kept.error().full());
    }
}

}  // namespace

void disable_saving() { saving_off.store(true); }
bool saving_disabled() { return saving_off.load(); }

Settings Settings::load() { return load_from(vantrel_core::os::config_dir()); }

Settings Settings::load_from(const std::optional<std::filesystem::path>& config_folder) {
    Settings settings;
    if (config_folder) {
        const auto path = *config_folder / "settings.json";
        if (auto bytes = base::read_file(path, max_file_bytes)) {
            if (!base::is_valid_utf8(*bytes)) {
                base::log::warn(target, "Ignoring unreadable settings in {}: {}", path.string(),
                                "the file is not valid UTF-8");
                keep_unreadable(path, *bytes);
            } else if (auto read = from_json(*bytes)) {
                settings = std::move(*read);
            } else {
                base::log::warn(target, "Ignoring unreadable settings in {}: {}", path.string(), read.error().full());
                keep_unreadable(path, *bytes);
            }
        }
    }
    auto& quality = settings.export_options.jpeg_quality;
    if (quality == 0) quality = 1;
    if (quality > 100) quality = 100;
    return settings;
}

void Settings::save() const {
    if (saving_disabled()) return;
    save_to(vantrel_core::os::config_dir());
}

void Settings::save_to(const std::optional<std::filesystem::path>& config_folder) const {
    if (saving_disabled() || !config_folder) return;
    const auto path = *config_folder / "settings.json";
    auto warn = [&](const std::string& error) {
        base::log::warn(target, "Could not save settings to {}: {}", path.string(), error);
    };
    std::error_code ec;
    std::filesystem::create_directories(*config_folder, ec);
    if (ec) return warn(ec.message());

    std::vector<std::string> left_out;
    const Settings stored = storable(&left_out);
    for (const auto& field : left_out)
        base::log::warn(target, "Settings field {} isn't valid UTF-8; saved without it", field);
    auto text = stored.to_json();
    if (!text) return warn(text.error().full());
    // Flushed before the rename, so a power loss leaves the old file or the new one.
    if (auto written = base::write_file_atomic(path, *text); !written) return warn(written.error().full());
}

}  // namespace vantrel::settings
