#pragma once
// Memory cards: the library's remembered folders beside the volumes. What a card holds is listed
// by the image input side (io/import/card_files.hpp), for every view of the card alike.
#include "app/platform/platform.hpp"
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace vantrel::media {

// Yields each remembered folder that still exists and equals no volume's path (compared by
// components), as a folder volume.
class CardCandidates {
public:
    CardCandidates(std::span<const std::filesystem::path> remembered, std::span<const platform::Volume> volumes)
        : remembered_(remembered), volumes_(volumes) {}
    std::optional<platform::Volume> next();

private:
    std::span<const std::filesystem::path> remembered_;
    std::span<const platform::Volume> volumes_;
    std::size_t at_ = 0;
};

CardCandidates add_card_candidate(std::span<const std::filesystem::path> remembered,
                                  std::span<const platform::Volume> volumes);

// Whether two paths name the same place by their components: repeated and trailing
// separators don't count.
bool same_components(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vantrel::media
