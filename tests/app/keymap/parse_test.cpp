/*
 * Runs parse_chord over a table of token lists and compares each outcome with an expected chord or
 * an exact error text. A row that holds a chord must parse to an equal one; a row without must
 * fail with its text. The expected chords start from a plain KeyChord and get flags switched on,
 * so a flag a row leaves alone is expected to keep its default.
 */
#include "app/keymap/parse.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

#include <vector>

namespace parse_test {

using namespace vantrel;
using namespace vantrel::keymap;

struct TokenCase {
    std::vector<std::string_view> tokens;
    std::optional<KeyChord> chord;  // expected chord, or none for a failure
    // Read only when chord is empty; rows that expect a chord put "" here and it isn't compared.
    std::string_view error;
};

KeyChord key(std::string k) { return KeyChord{std::move(k)}; }
// Works on its own copy of c and hands it back. The lambdas in the table capture nothing, which is
// what lets them convert to this plain function pointer.
KeyChord with(KeyChord c, void (*f)(KeyChord&)) {
    f(c);
    return c;
}

class ParseChord : public testing::TestWithParam<TokenCase> {};

TEST_P(ParseChord, Case) {
    const auto& c = GetParam();
    auto chord = parse_chord(c.tokens);
    if (c.chord) {
        ASSERT_TRUE(chord) << chord.error().text;
        EXPECT_EQ(*chord, *c.chord);
    } else {
        // Stops the case here if the parse succeeded, so error() is read only from a failure.
        ASSERT_FALSE(chord);
        EXPECT_EQ(chord.error().text, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseChord,
    testing::Values(
        TokenCase{{"Alt", "Alt?", "A"}, std::nullopt, "Alt and Alt? cannot be combined"},
        TokenCase{{"Alt?", "Alt", "A"}, std::nullopt, "Alt and Alt? cannot be combined"},
        TokenCase{{"Shift?", "Shift", "A"}, std::nullopt, "Shift and Shift? cannot be combined"},
        TokenCase{{"Shift", "Shift?"}, std::nullopt, "Shift and Shift? cannot be combined"},
        TokenCase{{"Control"}, std::nullopt, "no key found (only modifiers)"},
        TokenCase{{}, KeyChord{}, ""},
        TokenCase{{"", ""}, KeyChord{}, ""},
        TokenCase{{"Control", "A", "B"}, std::nullopt, "multiple non-modifier keys found"},
        TokenCase{{"Shift", "Plus"}, std::nullopt,
                  "Key bindings involving Plus ignore Shift to support different keyboard layouts; remove Shift"},
        TokenCase{{"Plus"}, with(key("+"), [](KeyChord& c) { c.shift_optional = true; }), ""},
        TokenCase{{"Digit1"}, with(key("1"), [](KeyChord& c) { c.shift_optional = true; }), ""},
        TokenCase{{"QuestionMark"}, with(key("?"), [](KeyChord& c) { c.shift_optional = true; }), ""},
        TokenCase{{"A"}, key("a"), ""},
        TokenCase{{"a"}, key("a"), ""},
        TokenCase{{"\u00c9"}, std::nullopt, "key string must be lowercase, use \"\u00e9\" instead"},
        TokenCase{{"\u00e9"}, key("\u00e9"), ""},
        TokenCase{{"e\u0301"}, key("e\u0301"), ""},  // one grapheme of two code points
        TokenCase{{"Foo"}, std::nullopt, "key string must be a single grapheme cluster, got: Foo"},
        TokenCase{{"Shift?", "Alt?", "{"},
                  with(key("{"), [](KeyChord& c) { c.shift_optional = c.alt_optional = true; }), ""},
        TokenCase{{"Shift", "{"}, with(key("{"), [](KeyChord& c) { c.shift = true; }), ""},
        TokenCase{{"Control", "Shift", "Alt", "Meta", "Z"},
                  with(key("z"), [](KeyChord& c) { c.control = c.shift = c.alt = c.meta = true; }), ""},
        TokenCase{{"Escape"}, key("\x1b"), ""},
        TokenCase{{"Return"}, key("\n"), ""},
        TokenCase{{"Shift", "Return"}, with(key("\n"), [](KeyChord& c) { c.shift = true; }), ""},
        TokenCase{{"F12"}, key("\uE02B"), ""},
        TokenCase{{"Control", "Comma"},
                  with(key(","), [](KeyChord& c) { c.control = c.shift_optional = true; }), ""}),
    [](const auto& info) {
        // GoogleTest wants distinct names of letters, digits and underscores, which tokens such as
        // "Alt?" or "{" aren't, so the joined tokens go through case_name together with the row's
        // index.
        std::string tokens;
        for (std::string_view token : info.param.tokens) tokens += std::string(token) + " ";
        return test_support::case_name(info.index, tokens);
    });

}  // namespace parse_test
