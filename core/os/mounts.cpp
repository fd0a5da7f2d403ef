/*
 * Decides whether a path is on a network mount by matching it against the kernel's mount table.
 * The table is read whole and split into lines and fields; escapes are decoded only after that
 * split, so a mount point with a space in it stays one field. Path and mount points are then
 * compared by component, and the type of the deepest match is looked up in a fixed list. Nothing
 * is kept between calls, and a table that can't be read gives false.
 */
#include "core/os/mounts.hpp"

#include "base/unicode.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

namespace vantrel_core::os {
namespace {

constexpr std::array<std::string_view, 6> network_types = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
// The mount table is a few kilobytes; anything near this is not one.
constexpr std::size_t table_limit = 16u << 20;

bool is_octal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes a space as \040, a tab as \011, a line break as \012 and a backslash as \134.
std::string decode_mount_point(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size();) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) && is_octal(field[i + 2]) &&
            is_octal(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Three octal digits reach 511, more than a byte holds: \040 gives 4 * 8 = 32, a
            // space, while \400 would be 256 and stays as written.
            if (value <= 255) {
                out.push_back(static_cast<char>(value));
                // Skipping the whole escape keeps its result from being decoded again: \134040
                // becomes a backslash followed by 040, not a space.
                i += 4;
                continue;
            }
        }
        out.push_back(field[i]);
        ++i;
    }
    return base::lossy_utf8(out);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_space(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Whole components: the root as one, then the names between separators ("." and empty ones
// dropped).
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    if (!path.empty() && path.front() == '/') out.push_back("/");
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t end = std::min(path.find('/', i), path.size());
        const std::string_view part = path.substr(i, end - i);
        // The root's own separator leaves an empty part here, so "/" gives one component and
        // "/mnt//a/." gives "/", "mnt", "a".
        if (!part.empty() && part != ".") out.push_back(part);
        i = end + 1;
    }
    return out;
}

bool holds(const std::vector<std::string_view>& mount, const std::vector<std::string_view>& path) {
    // An empty mount point would otherwise match every path.
    if (mount.empty() || mount.size() > path.size()) return false;
    for (std::size_t i = 0; i < mount.size(); ++i)
        if (mount[i] != path[i]) return false;
    return true;
}

std::optional<std::string> read_mount_table() {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    std::array<char, 8192> chunk{};
    // The last, partly filled chunk makes read() fail, so gcount() is what still gets its bytes
    // appended.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > table_limit) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

std::vector<MountEntry> parse_mount_table(std::string_view table) {
    std::vector<MountEntry> out;
    std::size_t i = 0;
    while (i < table.size()) {
        std::size_t end = table.find('\n', i);
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(i, end - i);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        i = end + 1;
        const auto f = fields(line);
        // The mount point and type are the second and third fields; a line without both is
        // skipped.
        if (f.size() < 3) continue;
        out.push_back(MountEntry{decode_mount_point(f[1]), std::string(f[2])});
    }
    return out;
}

bool is_network_path_in(std::string_view table, const std::filesystem::path& path) {
    const std::string& native = path.native();
    if (native.empty() || native.front() != '/') return false;
    const auto wanted = components(native);
    const MountEntry* best = nullptr;
    std::size_t best_depth = 0;
    const auto entries = parse_mount_table(table);
    for (const MountEntry& entry : entries) {
        const auto mount = components(entry.mount_point);
        if (!holds(mount, wanted)) continue;
        // For /mnt/nas/a, a mount at /mnt/nas (depth 3) beats / (depth 1). At equal depth the
        // later line wins, as a later mount covers an earlier one on the same folder.
        if (!best || mount.size() >= best_depth) {
            best = &entry;
            best_depth = mount.size();
        }
    }
    if (!best) return false;
    for (std::string_view type : network_types)
        if (best->fs_type == type) return true;
    return false;
}

bool is_network_path(const std::filesystem::path& path) {
    const auto table = read_mount_table();
    if (!table || !base::is_valid_utf8(*table)) return false;
    return is_network_path_in(*table, path);
}

}  // namespace vantrel_core::os
