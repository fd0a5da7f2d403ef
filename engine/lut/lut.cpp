/*
 * Reads .cube text into a Lut. Loading from a path caps the file size and checks the encoding,
 * then hands the text to the parser, which walks it line by line and returns the first error it
 * meets. Keywords and data rows may come in any order, because the number of rows is compared with
 * the declared size only after the last line. The helpers above the parser split lines into words
 * and turn words into numbers, giving nullopt rather than an error so that the parser can word the
 * message.
 */
#include "engine/lut/lut.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/unicode.hpp"

namespace irisel {
namespace {

// Sequence length from the lead byte: 0xE2 shifted right by 4 is 0xE, so 3. A stray continuation
// byte counts as 1, which keeps the caller's loop moving.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Words separated by Unicode white space (the text is valid UTF-8).
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < line.size();) {
        // Clamped to the line's end, since a sequence cut short there would otherwise carry i past
        // it.
        const std::size_t n = std::min(utf8_length(static_cast<unsigned char>(line[i])), line.size() - i);
        const bool space = base::trim_white_space(line.substr(i, n)).empty();
        if (space && start != std::string_view::npos) {
            words.push_back(line.substr(start, i - start));
            start = std::string_view::npos;
        } else if (!space && start == std::string_view::npos) {
            start = i;
        }
        i += n;
    }
    // The last word has no white space after it to close it.
    if (start != std::string_view::npos) words.push_back(line.substr(start));
    return words;
}

std::optional<float> parse_float(std::string_view word) {
    // std::from_chars takes no leading plus, so one is dropped: "+1.5" reads as 1.5. "+-1" and
    // "++1" keep theirs and are refused.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+') word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "1.0x" is no number.
    if (end != word.data() + word.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the float range: infinity, or zero when too small.
        double d = 0.0;
        auto [dend, dec] = std::from_chars(word.data(), word.data() + word.size(), d);
        if (dec == std::errc() && dend == word.data() + word.size()) return static_cast<float>(d);
        // Out of range even for a double, so the spelling decides: a minus after the exponent
        // letter means too small. "1e-400" gives 0 and "-1e400" gives negative infinity.
        const bool negative = word[0] == '-';
        const bool tiny = word.find_first_of("eE") != std::string_view::npos &&
                          word.find('-', word.find_first_of("eE")) != std::string_view::npos;
        if (tiny) return negative ? -0.0f : 0.0f;
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> parse_size(std::string_view word) {
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    for (char c : word)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Digits alone can still overflow: "4294967296" doesn't fit 32 bits and gives nullopt.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// A float as a debug list prints it: "1.0", "1.01", "inf", "NaN".
std::string float_text(float v) {
    if (std::isnan(v)) return "NaN";
    std::string s = fmt::format("{}", v);
    // Only bare integers get the suffix: "1" becomes "1.0", while "1e+20" and "inf" already hold
    // one of these characters.
    if (s.find_first_of(".eEin") == std::string::npos) s += ".0";
    return s;
}

std::string default_title(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return {};
    const auto dot = name.rfind('.');
    // Only the last extension goes: "a.b.cube" gives "a.b". A name whose only dot is the first
    // character stays whole.
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return base::lossy_utf8(stem);
}

}  // namespace

std::expected<Lut, LutError> Lut::from_file(const std::filesystem::path& path, LutInput input) {
    auto text = base::read_file(path, kMaxFileBytes);
    if (!text) return std::unexpected(LutError::read(path.string(), text.error()));
    if (!base::is_valid_utf8(*text))
        return std::unexpected(LutError::read(path.string(), base::Error("stream did not contain valid UTF-8")));
    return parse(*text, input, path);
}

std::expected<Lut, LutError> Lut::parse(std::string_view text, LutInput input, const std::filesystem::path& path) {
    auto invalid = [&](std::string message) { return std::unexpected(LutError::invalid(path.string(), std::move(message))); };
    Lut lut;
    lut.input = input;
    lut.title = default_title(path);
    std::optional<std::uint32_t> size;
    std::uint64_t entries = 0;
    constexpr std::uint64_t kMaxEntries = std::uint64_t{kMaxSize} * kMaxSize * kMaxSize;

    auto quoted = [](std::string_view line) { return base::excerpt(line, kQuotedCharacters); };

    std::size_t pos = 0;
    std::uint64_t line_number = 0;
    // With <=, empty text still makes one pass and ends in the missing size error.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        if (raw.size() > kMaxLineBytes)
            return invalid(fmt::format("line {} is longer than {} bytes", line_number, kMaxLineBytes));
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Text handed straight to parse may not be UTF-8; such a line is used untrimmed.
        const std::string_view line = base::is_valid_utf8(raw) ? base::trim_white_space(raw) : raw;
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        const auto words = words_of(line);
        const std::string_view key = words[0];
        if (key == "TITLE") {
            // 5 is the length of "TITLE". An empty quoted title replaces the default one with an
            // empty string.
            std::string_view rest = base::trim_white_space(line.substr(5));
            while (!rest.empty() && rest.front() == '"') rest.remove_prefix(1);
            while (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
            lut.title = std::string(rest);
        } else if (key == "DOMAIN_MIN" || key == "DOMAIN_MAX") {
            // Lut has no field for a domain, so only 0 to 1 is accepted: "DOMAIN_MAX 1 1 1" passes
            // and 255 is refused. NaN fails the comparison below and is refused as well.
            const float expected = key == "DOMAIN_MIN" ? 0.0f : 1.0f;
            std::vector<float> values;
            for (std::size_t i = 1; i < words.size(); ++i)
                if (auto v = parse_float(words[i])) values.push_back(*v);
            bool ok = true;
            for (float v : values) ok = ok && std::fabs(v - expected) <= 1e-6f;
            if (!ok) {
                std::string list = "[";
                for (std::size_t i = 0; i < values.size(); ++i) list += (i ? ", " : "") + float_text(values[i]);
                list += "]";
                return invalid(fmt::format("unsupported {} {}", key, quoted(list)));
            }
        } else if (key == "LUT_3D_SIZE") {
            auto value = words.size() > 1 ? parse_size(words[1]) : std::nullopt;
            if (!value) return invalid("bad LUT_3D_SIZE");
            if (*value < kMinSize || *value > kMaxSize) return invalid(fmt::format("unsupported LUT size {}", *value));
            // A repeated size line replaces the earlier one.
            size = *value;
        } else if (key == "LUT_1D_SIZE") {
            return invalid("1D LUTs are not supported");
        } else {
            // Any other line must be a data row, so an unknown keyword fails at its first word
            // that isn't a number.
            float rgb[3];
            std::size_t count = 0;
            for (const auto word : words) {
                auto v = parse_float(word);
                if (!v) return invalid(fmt::format("unexpected line '{}'", quoted(line)));
                // Extra numbers are counted but not stored, which keeps writes inside rgb and lets
                // the check below see the real count.
                if (count < 3) rgb[count] = *v;
                ++count;
            }
            if (count != 3) return invalid(fmt::format("expected 3 values in '{}'", quoted(line)));
            // Entries beyond the largest table are counted, not kept.
            if (entries < kMaxEntries) lut.data.insert(lut.data.end(), rgb, rgb + 3);
            ++entries;
        }
        if (end == text.size()) break;
    }
    if (!size) return invalid("missing LUT_3D_SIZE");
    // The size is at most 256 here, so the cube is at most 16777216 and can't overflow 32 bits.
    const std::uint32_t expected = *size * *size * *size;
    if (entries != expected) return invalid(fmt::format("expected {} entries, found {}", expected, entries));
    lut.size = *size;
    return lut;
}

}  // namespace irisel
