/*
 * Answers path and view questions from the arguments and the file system alone, changing no editor
 * state. The path functions compare against the library's locations, and disk lookups that fail
 * lead to a fallback or a message rather than an exception.
 */
#include "app/editor/navigation/rules.hpp"

#include "base/error.hpp"
#include "base/unicode.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vantrel::editor::navigation {
namespace {

std::optional<std::filesystem::path> resolved(const std::filesystem::path& path) {
    std::error_code error;
    auto out = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> not_a_folder(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows links, so a link to a folder passes.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
    // Kept at once, because the calls below can overwrite errno.
    const int error = errno;
    const std::string shown = base::lossy_utf8(path.native());
    // Something is there, if only a link to nothing: what it is, not that it's gone.
    if (::lstat(path.c_str(), &st) == 0) return shown + " isn't a folder";
    return shown + ": " + base::os_error(error).message();
}

// With a cloud location /home/u/Cloud that links to /mnt/cloud, the folder /mnt/cloud/trip becomes
// /home/u/Cloud/trip. A folder already written under a cloud location returns before anything is
// resolved on disk, and one that can't be resolved comes back as given.
std::filesystem::path written_form(const std::filesystem::path& folder, const std::vector<library::Location>& locations) {
    const auto is_cloud = [](const library::Location& l) { return l.kind == library::kind_cloud; };
    for (const auto& l : locations)
        if (is_cloud(l) && library::within(folder, l.path)) return folder;
    const auto real = resolved(folder);
    if (!real) return folder;
    for (const auto& l : locations) {
        if (!is_cloud(l)) continue;
        const auto real_location = resolved(l.path);
        if (!real_location || !library::within(*real, *real_location)) continue;
        const auto rest = real->lexically_relative(*real_location);
        // The location itself gives "." as the rest; appending that would make a path that
        // compares unequal to the location's own.
        return rest.empty() || rest == "." ? l.path : l.path / rest;
    }
    return folder;
}

std::optional<std::filesystem::path> card_of(const std::filesystem::path& path,
                                             const std::vector<library::Location>& locations) {
    // The first matching card in list order wins.
    for (const auto& l : locations)
        if (l.kind == library::kind_card && library::within(path, l.path)) return l.path;
    return std::nullopt;
}

std::optional<KeepView> keep_view_of(bool editing, bool fit, std::optional<std::pair<std::uint32_t, std::uint32_t>> image,
                                     std::array<float, 2> pan, float zoom, std::array<std::uint32_t, 4> viewport_size) {
    // The image size is divided by below, so a zero side ends here.
    if (!editing || fit || !image || image->first == 0 || image->second == 0) return std::nullopt;
    const auto visible = [&](int axis) {
        const std::uint32_t whole = viewport_size[axis], covered = viewport_size[axis + 2];
        // The last two viewport entries are the covered width and height: 1000 wide with 300
        // covered leaves 700. The test keeps the unsigned subtraction from wrapping, and the
        // result is at least 1.
        return std::max<std::uint32_t>(whole > covered ? whole - covered : 0, 1);
    };
    KeepView keep;
    // The centre is kept as a fraction of the image, so it can be applied to a photo of another
    // size. Pan 100, zoom 2, 700 visible and an image 4000 wide give (100 + 700) / 4000 = 0.2.
    keep.centre_x = (pan[0] + zoom * static_cast<float>(visible(0)) * 0.5f) / static_cast<float>(image->first);
    keep.centre_y = (pan[1] + zoom * static_cast<float>(visible(1)) * 0.5f) / static_cast<float>(image->second);
    keep.width = image->first;
    keep.height = image->second;
    keep.zoom = zoom;
    return keep;
}

}  // namespace vantrel::editor::navigation
