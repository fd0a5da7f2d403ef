#pragma once
// A Fujifilm camera's film-simulation recipe, as its maker notes record it.
#include <cstdint>
#include <string_view>

namespace vantrel_vendors::fujifilm {

// The maker's film simulations by code; `legacy` stands for a film mode the table doesn't know.
enum class FilmSimulation : std::uint8_t {
    provia = 0,
    velvia = 1,
    astia = 2,
    classic_chrome = 3,
    reala_ace = 4,
    pro_neg_hi = 5,
    pro_neg_std = 6,
    classic_neg = 7,
    nostalgic_neg = 8,
    eterna = 9,
    eterna_bleach_bypass = 10,
    acros = 11,
    monochrome = 12,
    sepia = 13,
    legacy = 255,
};

inline constexpr std::uint8_t film_count = 14;

// "Provia / Standard" … "Sepia"; "Legacy film mode" for any other code.
std::string_view film_name(FilmSimulation film);
bool is_monochrome(FilmSimulation film);

enum class Strength : std::uint8_t { off = 0, weak = 1, strong = 2 };

inline constexpr std::uint8_t no_monochrome_filter = 255;

struct Recipe {
    std::int32_t wb_red = 0;
    std::int32_t wb_blue = 0;
    std::int32_t color = 0;
    float highlight = 0.0f;
    float shadow = 0.0f;
    std::int32_t clarity = 0;
    std::uint32_t dynamic_range = 100;
    FilmSimulation film = FilmSimulation::provia;
    std::uint8_t monochrome_filter = no_monochrome_filter;
    Strength color_chrome = Strength::off;
    Strength fx_blue = Strength::off;
    Strength grain = Strength::off;
    bool grain_large = false;

    bool operator==(const Recipe&) const = default;
};

}  // namespace vantrel_vendors::fujifilm
