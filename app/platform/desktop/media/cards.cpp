/*
 * Filters the remembered folders against the volumes on demand: each call of next() goes on where
 * the last one stopped. The object holds only spans, so both arrays must outlive it.
 */
#include "app/platform/desktop/media/cards.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

namespace vantrel::media {
namespace {

std::vector<std::filesystem::path> components(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> out;
    for (const auto& part : path) {
        // A trailing separator yields an empty last part. "/media//a/./" and "/media/a" both
        // become "/", "media", "a"; ".." is kept, as nothing is resolved on disk.
        if (part.empty()) continue;
        if (part == "." && !out.empty()) continue;
        out.push_back(part);
    }
    return out;
}

}  // namespace

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b) {
    return components(a) == components(b);
}

std::optional<platform::Volume> CardCandidates::next() {
    while (at_ < remembered_.size()) {
        // The index moves on before the checks, so a skipped folder isn't looked at again.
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

}  // namespace vantrel::media
