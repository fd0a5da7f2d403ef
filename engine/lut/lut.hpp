#pragma once
// 3D colour lookup tables from .cube files: the film looks the develop pass applies.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.hpp"

namespace irisel {

// The encoding a table expects of its input; the caller chooses it, the file doesn't say.
enum class LutInput : std::uint32_t {
    FLog2FGamut = 0,  // F-Gamut primaries with the F-Log2 curve
    Srgb = 1,         // display-referred sRGB
};

class Lut {
public:
    static constexpr std::uint32_t kMinSize = 2;
    static constexpr std::uint32_t kMaxSize = 256;
    // A size-256 table written out generously stays below this.
    static constexpr std::uint64_t kMaxFileBytes = 768ull << 20;
    // A table's lines hold three numbers, a title or a comment; a longer line is refused before
    // it is split into words. Error texts quote at most kQuotedCharacters of a line.
    static constexpr std::size_t kMaxLineBytes = 16u << 10;
    static constexpr std::size_t kQuotedCharacters = 40;

    std::string title;
    std::vector<float> data;  // size³ × (r, g, b); red index fastest, then green, then blue
    std::uint32_t size = 0;
    LutInput input = LutInput::FLog2FGamut;

    static std::expected<Lut, LutError> from_file(const std::filesystem::path& path, LutInput input);
    // The path names the file in errors and gives the default title.
    static std::expected<Lut, LutError> parse(std::string_view text, LutInput input, const std::filesystem::path& path);
};

}  // namespace irisel
