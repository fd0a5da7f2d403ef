/*
 * Builds a camera definition purely from a DNG's tags, so that decoding doesn't depend on a
 * catalog entry. Names come from the first root directory, while geometry, filter pattern and bit
 * depth come from the raw directory. The active area is worked out first, because its corner is
 * the origin of the default crop and also decides the phase of the filter pattern. The colour
 * matrices are read from the root directories at the end.
 */
#include "brisco/camera/dng.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/dng/helpers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace brisco::decoders::dng {
namespace {

constexpr std::uint16_t PHOTOMETRIC = 262;
constexpr std::uint16_t DEFAULT_CROP_ORIGIN = 50719;
constexpr std::uint16_t DEFAULT_CROP_SIZE = 50720;

constexpr std::uint32_t LINEAR_RAW = 34892;

// The first text of an ASCII entry without trailing white space; empty otherwise.
std::string text_of(const Ifd& ifd, std::uint16_t tag) {
    const auto* e = ifd.get_entry(tag);
    if (!e) return {};
    auto text = e->value.as_string();
    if (!text) return {};
    std::string s(*text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// Maps a CFAPattern colour code to the letter Cfa::parse reads: bytes 0, 1, 1, 2 become "RGGB".
// Codes above 5 become '?', which leaves the verdict on them to the parser.
char letter(std::uint8_t colour) {
    static constexpr char letters[] = "RGBCMY";
    return colour < 6 ? letters[colour] : '?';
}

}  // namespace

BriscoResult<Camera> camera_from_tags(std::span<const Ifd> root_ifds, const Ifd& raw, std::uint32_t width,
                                      std::uint32_t height) {
    Camera camera;
    camera.mode = "dng";
    if (!root_ifds.empty()) {
        camera.make = text_of(root_ifds.front(), MAKE);
        camera.model = text_of(root_ifds.front(), MODEL);
    }
    // The clean names start as the file's own text; DngDecoder replaces them when the catalog
    // knows the camera.
    camera.clean_make = camera.make;
    camera.clean_model = camera.model;

    const auto* photometric = raw.get_entry(PHOTOMETRIC);
    if (!photometric) return std::unexpected(BriscoError::missing_tag("PhotometricInt"));

    // ActiveArea is top, left, bottom, right; the camera keeps margins (left, top, right, bottom).
    std::uint64_t area_left = 0, area_top = 0;
    // An entry with fewer than four values is treated like a missing one: the camera keeps its
    // default area and the corner stays at 0, 0.
    if (const auto* a = raw.get_entry(ACTIVE_AREA); a && a->value.count() >= 4) {
        const std::uint64_t top = a->value.force_u32(0), left = a->value.force_u32(1);
        const std::uint64_t bottom = a->value.force_u32(2), right = a->value.force_u32(3);
        if (left > right || top > bottom || right > width || bottom > height)
            return std::unexpected(BriscoError::decoder_failed(fmt::format(
                "DNG: ActiveArea {}, {}, {}, {} (top, left, bottom, right) does not fit a {} x {} image", top, left,
                bottom, right, width, height)));
        // The bounds check above keeps these unsigned subtractions from wrapping. In a 4032 x 3020
        // image, the tag 10, 20, 3010, 4020 gives the margins 20, 10, 12, 10.
        camera.active_area = std::array<std::uint64_t, 4>{left, top, width - right, height - bottom};
        area_left = left;
        area_top = top;
    }

    // The default crop is measured from the active area's corner; a crop reaching past the image
    // is cut at its edges.
    const auto* origin = raw.get_entry(DEFAULT_CROP_ORIGIN);
    const auto* size = raw.get_entry(DEFAULT_CROP_SIZE);
    if (origin && size && origin->value.count() >= 2 && size->value.count() >= 2) {
        // The sums are 64-bit, so two large 32-bit tag values can't wrap before the cut. With an
        // active area starting at 20, an origin of 8 and a size of 4000 in a width of 4032, left
        // is 28, right is 4028 and the right margin is 4.
        const std::uint64_t left = std::min<std::uint64_t>(area_left + origin->value.force_u32(0), width);
        const std::uint64_t top = std::min<std::uint64_t>(area_top + origin->value.force_u32(1), height);
        const std::uint64_t right = std::min<std::uint64_t>(left + size->value.force_u32(0), width);
        const std::uint64_t bottom = std::min<std::uint64_t>(top + size->value.force_u32(1), height);
        camera.crop_area = std::array<std::uint64_t, 4>{left, top, width - right, height - bottom};
    }

    // Linear raw data has no filter mosaic, so CFAPattern is required for the other
    // interpretations only.
    if (photometric->value.force_u32(0) != LINEAR_RAW) {
        const auto* pattern = raw.get_entry(CFA_PATTERN);
        if (!pattern) return std::unexpected(BriscoError::missing_tag("CFAPattern"));
        std::string text;
        for (std::uint64_t i = 0; i < pattern->value.count(); ++i) text.push_back(letter(pattern->value.force_u8(i)));
        auto cfa = Cfa::parse(text);
        if (!cfa) return std::unexpected(cfa.error());
        if (!cfa->is_empty()) {
            // The tag's pattern starts at the active area's corner. The shift takes the remainder
            // by the pattern size, since whole repeats change nothing: a left edge of 21 with a
            // pattern 2 wide shifts by 1.
            auto shifted = Cfa::shift(*cfa, area_left % cfa->width, area_top % cfa->height);
            if (!shifted) return std::unexpected(shifted.error());
            camera.color_pattern = std::move(*shifted);
        }
    }

    // Both calls fill the same color_matrix, each pairing an illuminant tag with its matrix tag.
    read_color_matrix(root_ifds, camera.color_matrix, CALIBRATION_ILLUMINANT_1, COLOR_MATRIX_1);
    read_color_matrix(root_ifds, camera.color_matrix, CALIBRATION_ILLUMINANT_2, COLOR_MATRIX_2);

    // With a linearisation table the depth is set to 16 whatever BitsPerSample says, since that
    // tag describes the stored codes and not the table's output.
    if (raw.has_entry(LINEARIZATION_TABLE)) camera.real_bps = 16;
    else if (const auto* bps = raw.get_entry(BITS_PER_SAMPLE)) camera.real_bps = bps->value.force_u32(0);
    return camera;
}

}  // namespace brisco::decoders::dng
