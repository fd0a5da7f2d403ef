#include "app/platform/desktop/media/cards.hpp"

#include "io/file_types.hpp"

#include <array>
#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace vantrel::media {
namespace {

constexpr std::array<std::string_view, 5> kVideoExtensions = {"mov", "mp4", "mts", "m2ts", "avi"};

std::vector<std::filesystem::path> components(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> out;
    for (const auto& part : path) {
        if (part.empty()) continue;
        if (part == "." && !out.empty()) continue;
        out.push_back(part);
    }
    return out;
}

base::Result<std::filesystem::directory_iterator> list(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::unexpected(base::os_error(ec.value()));
    return it;
}

// Moves past the current entry; a listing error ends the listing.
void advance(std::filesystem::directory_iterator& it) {
    std::error_code ec;
    it.increment(ec);
    if (ec) it = std::filesystem::directory_iterator();
}

std::optional<CardFileKind> kind_of(const std::filesystem::path& path) {
    const auto extension = vantrel_io::lower_extension(path);
    if (!extension) return std::nullopt;
    if (vantrel_io::is_raw_extension(path)) return CardFileKind::raw;
    if (vantrel_io::is_image_file(path)) return CardFileKind::image;
    if (std::ranges::find(kVideoExtensions, *extension) != kVideoExtensions.end()) return CardFileKind::video;
    return std::nullopt;
}

}  // namespace

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b) {
    return components(a) == components(b);
}

std::optional<platform::Volume> CardCandidates::next() {
    while (at_ < remembered_.size()) {
        const auto& folder = remembered_[at_++];
        std::error_code ec;
        (void)std::filesystem::status(folder, ec);
        if (ec) continue;
        const bool listed = std::ranges::any_of(volumes_, [&](const platform::Volume& v) { return same_components(v.path, folder); });
        if (listed) continue;
        return platform::Volume{folder, platform::volume_kind::folder};
    }
    return std::nullopt;
}

CardCandidates add_card_candidate(std::span<const std::filesystem::path> remembered,
                                  std::span<const platform::Volume> volumes) {
    return CardCandidates(remembered, volumes);
}

base::Result<CardSubfolders> CardSubfolders::open(const std::filesystem::path& folder) {
    auto it = list(folder);
    if (!it) return std::unexpected(it.error());
    return CardSubfolders(folder, std::move(*it));
}

std::optional<std::filesystem::path> CardSubfolders::next() {
    for (; it_ != std::filesystem::directory_iterator(); advance(it_)) {
        std::filesystem::path path = folder_ / it_->path().filename();
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec) && !ec) {
            advance(it_);
            return path;
        }
    }
    return std::nullopt;
}

base::Result<CardSubfolders> card_subfolders(const std::filesystem::path& folder) { return CardSubfolders::open(folder); }

base::Result<CardPhotos> CardPhotos::open(const std::filesystem::path& folder) {
    auto it = list(folder);
    if (!it) return std::unexpected(it.error());
    return CardPhotos(folder, std::move(*it));
}

std::optional<CardFile> CardPhotos::next() {
    for (; it_ != std::filesystem::directory_iterator(); advance(it_)) {
        std::filesystem::path path = folder_ / it_->path().filename();
        const auto kind = kind_of(path);
        if (!kind) continue;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        CardFile file{std::move(path), std::nullopt, static_cast<std::uint64_t>(st.st_size), *kind};
        if (st.st_mtim.tv_nsec >= 0 && st.st_mtim.tv_nsec < 1'000'000'000)
            file.modified = FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
        advance(it_);
        return file;
    }
    return std::nullopt;
}

base::Result<CardPhotos> collect_card_photos(const std::filesystem::path& folder) { return CardPhotos::open(folder); }

}  // namespace vantrel::media
