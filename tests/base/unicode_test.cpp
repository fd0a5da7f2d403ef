/*
 * Checks trimming of Unicode white space, UTF-8 validation, replacement of broken bytes, and
 * excerpts cut to a number of characters.
 */
#include "base/unicode.hpp"

#include <gtest/gtest.h>

TEST(Unicode, TrimsEveryWhiteSpaceCharacter) {
    // Some literals are split because a hex escape takes in every hex digit after it: \x80
    // followed directly by 12 would be read as one escape.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  1080 ", "1080"},
        {"\t\n\v\f\r1080\xc2\x85", "1080"},
        {"\xc2\xa0\xe1\x9a\x80\xe2\x80\x80\xe2\x80\x8a" "12\xe2\x80\xa8\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\x9f\xe3\x80\x80", "12"},
        {"1 2", "1 2"},
        {"\xe2\x80\x8b" "1", "\xe2\x80\x8b" "1"},  // zero-width space is not White_Space
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::trim_white_space(c.in), c.out) << c.in;
}

TEST(Unicode, ValidityAndLossyDecoding) {
    EXPECT_TRUE(base::is_valid_utf8("1080\xc3\x97" "1350"));
    EXPECT_FALSE(base::is_valid_utf8("\xff"));
    EXPECT_FALSE(base::is_valid_utf8("\xed\xa0\x80"));  // surrogate
    // Faults after, inside and across runs of eight ASCII bytes.
    for (const std::string bad : {"\xff", "\xed\xa0\x80", "\xc3", "\xe2\x82", "\xc0\xaf"})
        for (std::size_t at = 0; at < 18; ++at) {
            // Moving the start from 0 to 17 passes two borders of eight: at 7, a two-byte fault
            // covers bytes 7 and 8. At 0, 5, 10 and 15 nothing follows the fault, so the text ends
            // in it.
            const std::string text = std::string(at, 'a') + bad + std::string(at % 5, 'b');
            EXPECT_FALSE(base::is_valid_utf8(text)) << at;
            EXPECT_TRUE(base::is_valid_utf8(std::string(at, 'a') + "\xc3\xa9\xe2\x82\xac" + std::string(at % 9, 'b'))) << at;
        }
    EXPECT_FALSE(base::is_valid_utf8("\xc0\xaf"));      // overlong
    EXPECT_FALSE(base::is_valid_utf8("\xe2\x82"));      // truncated
    EXPECT_EQ(base::lossy_utf8("a\xffz"), "a\xef\xbf\xbdz");
    // Both bytes of the cut-off sequence become a single replacement character.
    EXPECT_EQ(base::lossy_utf8("a\xe2\x82z"), "a\xef\xbf\xbdz");
}

TEST(Unicode, ExcerptsCutAtACharacter) {
    // The maximum counts characters, and the ellipsis comes on top of it.
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {"short", 5, "short"},
        {"longer", 5, "longe…"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9…"},  // never half a character
        {"a\xff" "bc", 3, "a\xef\xbf\xbd" "b…"},
        {"", 0, ""},
        {"x", 0, "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(base::excerpt(c.in, c.max), c.out) << c.in;
}
