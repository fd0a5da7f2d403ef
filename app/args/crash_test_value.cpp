/*
 * Turns the value of the crash-test option into a CrashTest, or into an error text that lists the
 * possible values and may add the closest one. A value that equals none of the names goes to
 * suggestion, which scores it against each candidate with jaro. The UTF-8 check has to come first,
 * because code_points decodes without checking.
 */
#include "app/args/crash_test_value.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <vector>

#include "base/unicode.hpp"

namespace vantrel::args {
namespace {

// Code points of valid UTF-8.
std::u32string code_points(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte. For the bytes C3 A9 the length is 2,
        // so 0xC3 & 0x1F gives 3, and 3 << 6 | 0x29 gives U+00E9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

}  // namespace

double jaro(std::string_view a_text, std::string_view b_text) {
    const std::u32string a = code_points(a_text);
    const std::u32string b = code_points(b_text);
    if (a.empty() && b.empty()) return 1.0;
    if (a.empty() || b.empty()) return 0.0;
    // Equal characters match only when their positions differ by at most this window; "pnic" and
    // "panic" give 5 / 2 - 1 = 1. The test for zero keeps the unsigned subtraction from wrapping
    // for texts of one character.
    const std::size_t window = std::max(a.size(), b.size()) / 2 > 0 ? std::max(a.size(), b.size()) / 2 - 1 : 0;

    std::vector<bool> a_matched(a.size()), b_matched(b.size());
    std::size_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t from = i > window ? i - window : 0;
        const std::size_t to = std::min(b.size(), i + window + 1);
        for (std::size_t j = from; j < to; ++j) {
            // A character of b is used up by its first match, so a repeated letter in a cannot
            // count it twice.
            if (b_matched[j] || a[i] != b[j]) continue;
            a_matched[i] = b_matched[j] = true;
            ++matches;
            break;
        }
    }
    if (matches == 0) return 0.0;

    // Walks the matched characters of both texts in order and counts the places where they differ;
    // a swapped pair counts twice, hence the halving below. "pnaic" and "panic" differ in two
    // places, so t is 1 and the result is (1 + 1 + 4/5) / 3, about 0.93.
    std::size_t half_transpositions = 0;
    for (std::size_t i = 0, j = 0; i < a.size(); ++i) {
        if (!a_matched[i]) continue;
        while (!b_matched[j]) ++j;
        if (a[i] != b[j]) ++half_transpositions;
        ++j;
    }
    const double m = static_cast<double>(matches);
    const double t = static_cast<double>(half_transpositions / 2);
    return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) + (m - t) / m) / 3.0;
}

std::optional<std::string_view> suggestion(std::string_view value) {
    std::optional<std::string_view> best;
    double best_similarity = 0.7;
    for (std::string_view candidate : crash_test_values) {
        const double similarity = jaro(value, candidate);
        // Later values win ties.
        if (similarity > 0.7 && similarity >= best_similarity) {
            best = candidate;
            best_similarity = similarity;
        }
    }
    return best;
}

std::expected<CrashTest, std::string> parse_crash_test(std::string_view value) {
    if (!base::is_valid_utf8(value)) return std::unexpected(std::string("invalid UTF-8 was detected"));
    // Must keep the order of crash_test_values, since an index found there selects the entry here.
    constexpr std::array<CrashTest, 3> tests{CrashTest::Panic, CrashTest::Error, CrashTest::Native};
    for (std::size_t i = 0; i < crash_test_values.size(); ++i)
        if (value == crash_test_values[i]) return tests[i];
    std::string message = fmt::format("invalid value '{}' [possible values: {}]", value, fmt::join(crash_test_values, ", "));
    if (auto similar = suggestion(value)) message += fmt::format("; a similar value exists: '{}'", *similar);
    return std::unexpected(std::move(message));
}

}  // namespace vantrel::args
