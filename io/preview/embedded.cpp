/*
 * Picks one embedded JPEG of a RAW file and returns its bytes, size and orientation. If the file
 * head names a JPEG, that one is used; otherwise the container kind decides which walker gathers
 * candidates. Each candidate is probed for its size with a short read, and only the chosen one is
 * read in full.
 */
#include "io/preview/embedded.hpp"

#include "io/metadata/read.hpp"
#include "io/preview/candidates.hpp"
#include "vendors/fujifilm/file_head.hpp"

#include <algorithm>
#include <cstring>

namespace vantrel_io::preview {
namespace {

constexpr std::uint64_t probe_length = 65'536;

struct Probed {
    Candidate candidate;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t long_side() const { return std::max(width, height); }
};

std::uint16_t orientation_of(std::span<const std::uint8_t> jpeg) {
    const auto orientation = metadata::read_orientation(jpeg);
    // Clamped before narrowing: 65537 would otherwise wrap to 1 and pass for a valid orientation.
    // A missing one counts as 1, upright.
    return orientation ? static_cast<std::uint16_t>(std::min<std::uint32_t>(*orientation, 0xFFFF)) : 1;
}

}  // namespace

std::optional<EmbeddedJpeg> embedded_jpeg(const std::filesystem::path& path, std::uint32_t min_long_side) {
    // A RAF names its one embedded JPEG in its header.
    if (auto jpeg = vantrel_vendors::fujifilm::read_file_head(path, std::nullopt)) {
        const auto size = jpeg_size(*jpeg);
        if (!size) return std::nullopt;
        const std::uint16_t orientation = orientation_of(*jpeg);
        return EmbeddedJpeg{std::move(*jpeg), size->first, size->second, orientation};
    }

    const auto file = PreviewFile::open(path);
    if (!file) return std::nullopt;
    const auto head = read_at(*file, 0, 12);
    if (!head) return std::nullopt;
    Found found;
    // An ISO-BMFF file starts with a 4-byte box size and then "ftyp"; anything else is tried as
    // TIFF.
    if (std::memcmp(head->data() + 4, "ftyp", 4) == 0) {
        found = bmff_candidates(*file);
    } else {
        auto tiff = tiff_candidates(*file);
        if (!tiff) return std::nullopt;
        found = std::move(*tiff);
    }

    std::vector<Probed> kept;
    for (const Candidate& c : found.candidates) {
        // Two bytes would hold no more than the start marker.
        if (c.length <= 2) continue;
        const auto probe = read_at(*file, c.offset, std::min(c.length, probe_length));
        if (!probe) continue;
        if (const auto size = jpeg_size(*probe)) kept.push_back({c, size->first, size->second});
    }
    if (kept.empty()) return std::nullopt;
    // Ascending, so the first fit is the smallest that suffices; equal sizes keep the order in
    // which they were found.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Probed& a, const Probed& b) { return a.long_side() < b.long_side(); });
    const auto fit = std::find_if(kept.begin(), kept.end(),
                                  [&](const Probed& p) { return p.long_side() >= min_long_side; });
    // With long sides 160, 1620 and 6000, a minimum of 1000 picks 1620, and 8000 falls back to the
    // largest, 6000.
    const Probed& chosen = fit != kept.end() ? *fit : kept.back();

    auto bytes = read_at(*file, chosen.candidate.offset, chosen.candidate.length);
    if (!bytes) return std::nullopt;
    // Here the orientation comes from the container, not from the JPEG's own Exif.
    return EmbeddedJpeg{std::move(*bytes), chosen.width, chosen.height, found.orientation};
}

}  // namespace vantrel_io::preview
