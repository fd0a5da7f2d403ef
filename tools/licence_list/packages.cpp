/*
 * Builds an index of dpkg's database in memory and answers which package holds a path. Loading
 * reads the status file before the file lists, because a list is kept only if its package was
 * already indexed; so each name stored with a path is also a key in the package map. Lookups don't
 * change the index: they compare path text first and ask the file system only when that finds
 * nothing.
 */
#include "tools/licence_list/packages.hpp"

#include <array>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace licence_list {
namespace {

// The machine's library folders, in the loader's order.
constexpr std::array<std::string_view, 6> kLibraryFolders{
    "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"};

// "libc6:amd64" names the package libc6.
std::string package_of_list(const std::filesystem::path& list) {
    // Only the last extension goes, so "python3.11.list" gives "python3.11" with its dot intact.
    std::string name = list.stem().string();
    if (const auto colon = name.find(':'); colon != std::string::npos) name.erase(colon);
    return name;
}

// dpkg's "Status: want flag state": every state but these two leaves the package's files on disk
// (a package unpacked but not configured yet, or waiting for a trigger, is as good as installed).
bool files_on_disk(std::string_view status) {
    // "Status: deinstall ok config-files" gives "config-files". Without a space, rfind returns
    // npos, which plus 1 wraps to 0 and takes the whole text.
    const std::string_view state = status.substr(status.rfind(' ') + 1);
    return state != "not-installed" && state != "config-files";
}

}  // namespace

std::expected<PackageIndex, std::string> PackageIndex::load(const std::filesystem::path& status,
                                                            const std::filesystem::path& info) {
    PackageIndex index;
    std::ifstream in(status);
    if (!in) return std::unexpected("cannot read " + status.string());
    Package current;
    bool on_disk = false;
    // Ends a stanza and resets both variables, so that no field leaks into the next one. Further
    // blank lines do nothing, as the name is then empty.
    const auto flush = [&] {
        if (!current.name.empty() && on_disk) {
            if (current.source.empty()) current.source = current.name;
            // Stanzas that share a name, as with two architectures of one package, leave the last
            // one read.
            index.packages_[current.name] = current;
        }
        current = {};
        on_disk = false;
    };
    std::string line;
    while (std::getline(in, line)) {
        // Continuation lines in the status file begin with a space, so they match none of these
        // prefixes.
        if (line.empty()) flush();
        else if (line.starts_with("Package: ")) current.name = line.substr(9);
        else if (line.starts_with("Version: ")) current.version = line.substr(9);
        else if (line.starts_with("Status: ")) on_disk = files_on_disk(line);
        else if (line.starts_with("Source: ")) {
            // "Source: libzip (1.7.3-1)": the name before the source's own version.
            current.source = line.substr(8);
            if (const auto space = current.source.find(' '); space != std::string::npos) current.source.erase(space);
        }
    }
    // The last stanza may end at the end of the file with no blank line after it.
    flush();

    std::error_code error;
    // With an error code, a folder that can't be opened sets `error` instead of throwing, and the
    // check after the loop reports it.
    for (std::filesystem::directory_iterator it(info, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".list") continue;
        const std::string name = package_of_list(it->path());
        // The list of a package removed but for its configuration names files that are gone.
        if (!index.packages_.contains(name)) continue;
        std::ifstream list(it->path());
        // Lists name folders too, and many packages share "/usr"; emplace keeps the first owner
        // met.
        while (std::getline(list, line))
            if (!line.empty()) index.files_.emplace(line, name);
    }
    if (error) return std::unexpected("cannot list " + info.string() + ": " + error.message());
    return index;
}

std::optional<Package> PackageIndex::package(const std::string& name) const {
    const auto it = packages_.find(name);
    if (it == packages_.end()) return std::nullopt;
    return it->second;
}

std::optional<Package> PackageIndex::owner_as_written(const std::filesystem::path& file) const {
    // Resolves "." and ".." in the text alone, without touching the disk or following links.
    const std::string text = file.lexically_normal().string();
    std::vector<std::string> tries{text};
    // A merged /usr: /lib/x is /usr/lib/x, and the database may name either.
    if (text.starts_with("/usr/lib/")) tries.push_back(text.substr(4));
    else if (text.starts_with("/lib/") || text.starts_with("/lib64/")) tries.push_back("/usr" + text);
    for (const auto& path : tries)
        if (const auto it = files_.find(path); it != files_.end()) return package(it->second);
    return std::nullopt;
}

std::optional<Package> PackageIndex::owner(const std::filesystem::path& file) const {
    if (auto found = owner_as_written(file)) return found;
    std::error_code error;
    // canonical needs the file to exist; a missing one sets `error` and has no owner.
    const auto real = std::filesystem::canonical(file, error);
    if (!error) return owner_as_written(real);
    return std::nullopt;
}

// The first pass tries every folder against the index alone, so a recorded path in a later folder
// beats an unrecorded link in an earlier one. The second follows links that exist on disk but that
// no package lists.
std::optional<Package> PackageIndex::library_owner(const std::string& soname) const {
    for (const auto folder : kLibraryFolders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / soname;
        if (auto found = owner_as_written(candidate)) return found;
    }
    for (const auto folder : kLibraryFolders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / soname;
        std::error_code error;
        if (std::filesystem::exists(candidate, error))
            if (auto found = owner(candidate)) return found;
    }
    return std::nullopt;
}

// "1:1.2.11.dfsg-2+deb11u2" loses "1:", then "-2+deb11u2", then ".dfsg", leaving "1.2.11". The
// revision starts at the last dash, since the upstream part may contain dashes itself.
std::string upstream_version(std::string version) {
    if (auto colon = version.find(':'); colon != std::string::npos) version.erase(0, colon + 1);
    if (auto dash = version.rfind('-'); dash != std::string::npos) version.erase(dash);
    if (auto cut = version.find_first_of("+~"); cut != std::string::npos) version.erase(cut);
    // Runs last because the suffix is matched only at the very end, once the revision is gone.
    for (std::string_view repack : {".dfsg", ".ds"})
        if (version.ends_with(repack)) version.erase(version.size() - repack.size());
    return version;
}

}  // namespace licence_list
