#include "app/settings/keep_aside.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/settings_path.hpp"
#include "base/files.hpp"
#include "base/own_files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/os/config_dir.hpp"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <fmt/format.h>
#include <system_error>

namespace vantrel::settings {
namespace {

constexpr std::string_view target = "vantrel::settings";

std::atomic<bool> saving_off{false};

// The saves asked for, and the last of them written: one written late (on a job thread) is
// dropped once a later one is in the file.
struct WriteOrder {
    std::mutex mutex;
    std::uint64_t asked = 0, written = 0;
};
WriteOrder& write_order() {
    static WriteOrder order;
    return order;
}
std::uint64_t ask_to_write() {
    auto& order = write_order();
    std::scoped_lock lock(order.mutex);
    return ++order.asked;
}

// Whether a save may put its file at the path.
bool regular_or_missing(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

std::string told(const std::filesystem::path& path, const std::string& reason, const std::string& outcome) {
    return fmt::format("The settings in {} can't be read ({}), so VANTReL starts with its default settings. {}",
                       path.string(), reason, outcome);
}

// Whatever becomes of a file that can't be read, it is never written over: kept under another
// name, or left as it is with saving off for the run. `bytes` when they could be read.
std::string keep_unreadable(const std::filesystem::path& path, const std::string& reason,
                            const std::optional<std::string_view>& bytes) {
    base::log::warn(target, "Ignoring unreadable settings in {}: {}", path.string(), reason);
    // A folder, FIFO or device in the file's place isn't touched, and no save replaces it.
    if (!bytes && !regular_or_missing(path))
        return told(path, reason, "It is left as it is, and changed settings aren't saved while it is there.");
    auto kept = bytes ? keep_aside(path, *bytes) : move_aside(path);
    if (kept) {
        base::log::warn(target, "Kept the unreadable settings as {}", kept->string());
        return told(path, reason, fmt::format("The file is kept as {}.", kept->string()));
    }
    base::log::warn(target, "Couldn't keep a copy of the unreadable settings in {}: {}", path.string(),
                    kept.error().full());
    disable_saving();
    return told(path, reason,
                fmt::format("It couldn't be kept under another name ({}), so it is left as it is, and settings "
                            "changed now aren't saved.",
                            kept.error().full()));
}

}  // namespace

void disable_saving() { saving_off.store(true); }
bool saving_disabled() { return saving_off.load(); }

Settings Settings::load(std::optional<std::string>* problem) { return load_from(vantrel_core::os::config_dir(), problem); }

Settings Settings::load_from(const std::optional<std::filesystem::path>& config_folder,
                             std::optional<std::string>* problem) {
    Settings settings;
    std::optional<std::string> unread;
    if (config_folder) {
        const auto path = *config_folder / settings_file_name;
        auto file = base::read_own_file(path, max_settings_bytes);
        if (!file) {
            unread = keep_unreadable(path, file.error().full(), std::nullopt);
        } else if (*file) {
            const std::string& bytes = (*file)->bytes;
            if (!base::is_valid_utf8(bytes)) {
                unread = keep_unreadable(path, "the file is not valid UTF-8", bytes);
            } else if (auto read = from_json(bytes)) {
                settings = std::move(*read);
            } else {
                unread = keep_unreadable(path, read.error().full(), bytes);
            }
        }
    }
    if (problem) *problem = std::move(unread);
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
    write_to(config_folder, ask_to_write());
}

std::function<void()> Settings::save_later() const {
    return [settings = *this, ticket = ask_to_write()] {
        if (!saving_disabled()) settings.write_to(vantrel_core::os::config_dir(), ticket);
    };
}

void Settings::write_to(const std::optional<std::filesystem::path>& config_folder, std::uint64_t ticket) const {
    if (saving_disabled() || !config_folder) return;
    auto& order = write_order();
    std::scoped_lock lock(order.mutex);
    if (order.written > ticket) return;
    order.written = ticket;
    const auto path = *config_folder / settings_file_name;
    auto warn = [&](const std::string& error) {
        base::log::warn(target, "Could not save settings to {}: {}", path.string(), error);
    };
    std::error_code ec;
    std::filesystem::create_directories(*config_folder, ec);
    if (ec) return warn(ec.message());
    if (!regular_or_missing(path)) return warn("not a regular file");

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
