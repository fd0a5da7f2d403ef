/*
 * Answers questions about one camera definition by turning its raw lists into checked sensor
 * layouts and levels. An absent level list gives an empty optional, so callers can tell "not
 * defined" from a list whose length is wrong, which is an error.
 */
#include "brisco/camera/camera.hpp"

#include <algorithm>

namespace brisco {

bool Camera::has_hint(std::string_view name) const { return std::ranges::find(hints, name) != hints.end(); }

BriscoResult<CfaConfig> Camera::cfa() const {
    const auto& p = color_pattern;
    // The colour count excludes 2 x 2 patterns of one or two colours; a 6 x 6 pattern is accepted
    // by its size alone.
    const bool bayer = p.width == 2 && p.height == 2 && Cfa::color_count(p) > 2;
    const bool xtrans = p.width == 6 && p.height == 6;
    if (!bayer && !xtrans) return std::unexpected(BriscoError::decoder_failed("not implemented"));
    return CfaConfig{p, plane_color, xtrans};
}

BriscoResult<std::optional<Blacklevel>> Camera::black_level(std::size_t cpp) const {
    if (!blackpoint) return std::nullopt;
    const auto& v = *blackpoint;
    if (v.empty()) return std::unexpected(BriscoError::decoder_failed("Invalid blacklevel data"));
    if (v.size() == 1) {
        // One value applies everywhere: it is repeated for each of the cpp samples over a 1 x 1
        // pattern.
        std::vector<std::uint32_t> levels(cpp, v[0]);
        return Blacklevel::create(levels, 1, 1, cpp);
    }
    // Otherwise one level per sample and pattern position is needed: a 2 x 2 pattern with cpp 1
    // takes exactly 4 values.
    if (v.size() != cpp * color_pattern.width * color_pattern.height)
        return std::unexpected(BriscoError::decoder_failed("Invalid blacklevel data"));
    return Blacklevel::create(v, color_pattern.width, color_pattern.height, cpp);
}

BriscoResult<std::optional<WhiteLevel>> Camera::white_level(std::size_t cpp) const {
    if (!whitepoint) return std::nullopt;
    const auto& v = *whitepoint;
    if (v.empty()) return std::unexpected(BriscoError::decoder_failed("Invalid whitelevel data"));
    // A single value is repeated for every sample; a longer list must have exactly cpp values, as
    // white levels don't vary by pattern position.
    if (v.size() == 1) return WhiteLevel{std::vector<std::uint32_t>(cpp, v[0])};
    if (v.size() != cpp) return std::unexpected(BriscoError::decoder_failed("Invalid whitelevel data"));
    return WhiteLevel{v};
}

}  // namespace brisco
