/*
 * Gathers candidate places and gives each a kind. volume_sources reads the environment and the
 * account into a plain struct, and list_volumes works from that struct and the disk alone. The
 * result keeps the order home, mounted volumes, root.
 */
#include "app/platform/desktop/volumes.hpp"

#include "app/platform/desktop/media/has_dcim.hpp"
#include "base/files.hpp"
#include "base/unicode.hpp"
#include "core/os/mounts.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrel::platform::desktop {
namespace {

constexpr std::uint64_t kMountTableLimit = 16u << 20;

// Folders directly inside one mount folder that may be a volume; symbolic links don't count.
void add_mounted(const std::filesystem::path& folder, std::vector<std::filesystem::path>& out) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // When reading breaks off, the folders found so far stay in the list.
        if (ec) return;
        const auto& entry = *it;
        std::error_code type_ec;
        // The type is read without following links. An entry whose type can't be read is skipped
        // and the listing goes on.
        if (entry.symlink_status(type_ec).type() != std::filesystem::file_type::directory || type_ec) continue;
        const std::string name = entry.path().filename().native();
        if (!base::is_valid_utf8(name) || name.starts_with('.') || name == "Recovery") continue;
        out.push_back(entry.path());
    }
}

// The mount table is read again for every volume, as the kernel's view may change meanwhile.
bool on_network(const std::filesystem::path& mounts_file, const std::filesystem::path& path) {
    // With an unreadable mount table the place is treated as a local one.
    auto table = base::read_file(mounts_file, kMountTableLimit);
    if (!table) return false;
    return vantrel_core::os::is_network_path_in(*table, path);
}

// The name goes into a path: one component or nothing.
bool is_one_component(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           base::is_valid_utf8(name);
}

std::string account_name() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no limit; the buffer then gets 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when there is no such account and leaves found null, so both are
    // tested. pw_name points into buffer, and the returned string is a copy that outlives it.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

}  // namespace

std::string mount_user(const char* user_variable) {
    // USER="../x" contains a slash and would lead out of the mount folder, so the account's name
    // is tried instead.
    if (user_variable && is_one_component(user_variable)) return user_variable;
    std::string name = account_name();
    return is_one_component(name) ? name : std::string();
}

VolumeSources volume_sources() {
    VolumeSources sources;
    if (const char* home = std::getenv("HOME"))
        sources.home = home;
    else if (const char* profile = std::getenv("USERPROFILE"))
        sources.home = profile;
    sources.user = mount_user(std::getenv("USER"));
    return sources;
}

std::vector<Volume> list_volumes(const VolumeSources& sources) {
    std::vector<std::filesystem::path> candidates;
    if (sources.home) candidates.push_back(*sources.home);
    // "/media/" and "ana" give "/media/ana"; with an empty user it is "/media/" itself whose
    // folders are listed.
    for (const auto& parent : sources.mount_parents) add_mounted(std::filesystem::path(parent + sources.user), candidates);
    const std::size_t root_index = candidates.size();
    candidates.push_back(sources.root);

    std::vector<Volume> out;
    out.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& path = candidates[i];
        // The network test comes first to keep the DCIM probe off network file systems, where a
        // disk access can hang while the server is away. The root is recognised by its index and
        // isn't probed either.
        if (on_network(sources.mounts_file, path))
            out.push_back({path, volume_kind::network});
        else if (i == root_index)
            out.push_back({path, volume_kind::folder});
        else
            out.push_back(media::has_dcim(path, true));
    }
    return out;
}

}  // namespace vantrel::platform::desktop
