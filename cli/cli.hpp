#pragma once
// The parsed command line of tavik: exactly one subcommand record.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavik {

// A value of an enumerated option as the user types it, with the help text the long help shows.
struct PossibleValue {
    std::string_view name;
    std::string_view help;
};

enum class RawEngine { brisco, apple };
enum class Space { srgb, display_p3 };
enum class Sharpen { off, low, standard, high };
enum class Metadata { all, copyright, none };

// The possible values of each enumeration, in declared order; index = enumerator value.
template <class E>
struct Choices;
template <>
struct Choices<RawEngine> {
    static constexpr std::array<PossibleValue, 2> values{{{"brisco", ""}, {"apple", ""}}};
};
template <>
struct Choices<Space> {
    static constexpr std::array<PossibleValue, 2> values{{{"srgb", ""}, {"display-p3", ""}}};
};
template <>
struct Choices<Sharpen> {
    static constexpr std::array<PossibleValue, 4> values{{{"off", ""}, {"low", ""}, {"standard", ""}, {"high", ""}}};
};
template <>
struct Choices<Metadata> {
    static constexpr std::array<PossibleValue, 3> values{{
        {"all", "Camera, lens, shooting settings, dates, location, artist and copyright"},
        {"copyright", "Only the artist and copyright"},
        {"none", ""},
    }};
};

template <class E>
constexpr std::string_view name(E value) {
    return Choices<E>::values[static_cast<std::size_t>(value)].name;
}

// Exact match, letter case included.
template <class E>
constexpr std::optional<E> choice_named(std::string_view text) {
    for (std::size_t i = 0; i < Choices<E>::values.size(); ++i)
        if (Choices<E>::values[i].name == text) return static_cast<E>(i);
    return std::nullopt;
}

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Benchmark {
    friend bool operator==(const Benchmark&, const Benchmark&) = default;
};

struct Template {
    friend bool operator==(const Template&, const Template&) = default;
};

// Defaults come from the command-line declaration, not from here.
struct Apply {
    std::filesystem::path input;
    std::filesystem::path output;
    std::optional<std::filesystem::path> edit;
    std::optional<std::filesystem::path> luts;
    bool no_camera_look{};
    std::optional<std::string> default_preset;
    bool no_defect_fix{};
    RawEngine raw_engine{};
    Space space{};
    std::uint8_t quality{};
    std::optional<std::uint32_t> long_edge;
    std::optional<Size> size;
    std::optional<std::string> watermark_text;
    std::optional<std::filesystem::path> watermark_graphic;
    Sharpen sharpen{};
    Metadata metadata{};
    bool no_location{};
    std::optional<std::string> artist;
    std::optional<std::string> copyright;

    friend bool operator==(const Apply&, const Apply&) = default;
};

using Cli = std::variant<Benchmark, Apply, Template>;

}  // namespace tavik
