/*
 * Tests the JSON text reader both through json::parse, which builds a whole value, and by calling
 * TextReader step by step. A reader moves forward through its text: begin_object or begin_array
 * opens a level, next_key or next_element moves on to the next entry, and finish checks that
 * nothing is left over. The tests hold the different ways of consuming a string, reading, skipping
 * and viewing, to the same errors at the same columns.
 */
#include "records/json/text_reader.hpp"
#include "records/json/value.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace json = vantrel_core::json;

namespace reader_test {

// Lines and columns count from 1. When the text ends too early, the column is one past the last
// character.
struct SyntaxCase {
    std::string text;
    json::ErrorKind kind;
    std::size_t line;
    std::size_t column;
};

TEST(TextReader, SyntaxErrorsWithPositions) {
    // In `{"a" 1}` the error is at the 1, column 6, where a colon should be. A bad number or word
    // is reported where it starts, a bad escape at the character after the backslash, and a byte
    // that is not UTF-8 at the opening quote. `nul` could still become null, so it counts as cut
    // short, while `nulx` is wrong from column 1.
    const SyntaxCase cases[] = {
        {"", json::ErrorKind::UnexpectedEnd, 1, 1},
        {"  ", json::ErrorKind::UnexpectedEnd, 1, 3},
        {"{", json::ErrorKind::UnexpectedEnd, 1, 2},
        {"{\"a\" 1}", json::ErrorKind::ExpectedColon, 1, 6},
        {"{\"a\": 1 \"b\": 2}", json::ErrorKind::ExpectedCommaOrEnd, 1, 9},
        {"[1 2]", json::ErrorKind::ExpectedCommaOrEnd, 1, 4},
        {"{\"a\": 1,}", json::ErrorKind::TrailingComma, 1, 9},
        {"[1,\n 2,\n]", json::ErrorKind::TrailingComma, 3, 1},
        {"{1: 2}", json::ErrorKind::KeyMustBeString, 1, 2},
        {"{\"a\": 01}", json::ErrorKind::InvalidNumber, 1, 7},
        {"{\"a\": -}", json::ErrorKind::InvalidNumber, 1, 7},
        {"{\"a\": \"\\x\"}", json::ErrorKind::InvalidEscape, 1, 9},
        {"\"\\ud800\"", json::ErrorKind::InvalidUnicode, 1, 7},
        {"\"a\nb\"", json::ErrorKind::ControlCharacter, 1, 3},
        {"\"\xff\"", json::ErrorKind::InvalidUtf8, 1, 1},
        {"{} x", json::ErrorKind::TrailingCharacters, 1, 4},
        {"nul", json::ErrorKind::UnexpectedEnd, 1, 4},
        {"nulx", json::ErrorKind::ExpectedValue, 1, 1},
        {"@", json::ErrorKind::ExpectedValue, 1, 1},
        {"[\"unterminated", json::ErrorKind::UnexpectedEnd, 1, 15},
    };
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto value = json::parse(c.text);
        ASSERT_FALSE(value);
        EXPECT_EQ(value.error().kind(), c.kind) << value.error().message();
        EXPECT_EQ(value.error().line(), c.line) << value.error().message();
        EXPECT_EQ(value.error().column(), c.column) << value.error().message();
    }
}

TEST(TextReader, NestingLimit) {
    // 127 open levels are accepted and 128 are refused.
    const std::string ok = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(json::parse(ok));
    const std::string deep = std::string(128, '[') + std::string(128, ']');
    auto value = json::parse(deep);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().kind(), json::ErrorKind::NestingTooDeep);
    // Skipped values count as well.
    const std::string text = "{\"x\": " + std::string(127, '[') + std::string(127, ']') + "}";
    json::TextReader in(text);
    ASSERT_TRUE(in.begin_object());
    std::string key;
    ASSERT_TRUE(in.next_key(key));
    auto skipped = in.skip_value();
    ASSERT_FALSE(skipped);
    EXPECT_EQ(skipped.error().kind(), json::ErrorKind::NestingTooDeep);
}

TEST(TextReader, ALimitOfItsOwnLetsValuesNestDeeper) {
    // Skipped and read, past the default limit, without recursion however deep.
    const std::string deep = "{\"x\": " + std::string(200000, '[') + "{\"y\":\"z\"}" + std::string(200000, ']') + "}";
    json::TextReader in(deep, SIZE_MAX);
    ASSERT_TRUE(in.begin_object());
    std::string key;
    // The result has two layers: whether reading worked, and inside it whether there was another
    // key. The star takes the inner answer, which turns false at the end of the object below.
    ASSERT_TRUE(*in.next_key(key));
    EXPECT_TRUE(in.skip_value());
    EXPECT_FALSE(*in.next_key(key));
    EXPECT_TRUE(in.finish());
    // A limit of its own is kept like the default.
    const std::string three = std::string(3, '[') + std::string(3, ']');
    EXPECT_TRUE(json::TextReader(three, 3).skip_value());
    auto refused = json::TextReader(three, 2).skip_value();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), json::ErrorKind::NestingTooDeep);
    // With a limit of 2 the third bracket is the one refused, and the error points at it.
    EXPECT_EQ(refused.error().column(), 3u);
}

TEST(TextReader, ASkippedStringIsCheckedAsAReadOne) {
    // Mixes good strings with bad ones: a lead byte followed by an escape, a stray continuation
    // byte, an encoded surrogate, an overlong form, half a surrogate pair. `\xff\\x` has two
    // faults, so the two ways must also agree on which one they report.
    const std::string cases[] = {
        R"("plain")", "\"\xc3\xa9\xe2\x82\xac\"", R"("\u00e9\ud83d\ude00")", "\"\xc3\\u00a9\"", "\"\xa9\\n\"",
        "\"a\\n\xc3\"", "\"\xed\xa0\x80\"", "\"\xc0\xaf\"", "\"\xff\\x\"", R"("\ud83d")", "\"a\x01\"", R"("unended)",
        R"("\u12")",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // Each way gets a reader of its own, because reading a string moves the reader past it.
        auto read = json::TextReader(text).read_string();
        auto skipped = json::TextReader(text).skip_value();
        ASSERT_EQ(read.has_value(), skipped.has_value());
        if (read) continue;
        EXPECT_EQ(read.error().kind(), skipped.error().kind());
        EXPECT_EQ(read.error().column(), skipped.error().column());
    }
}

TEST(TextReader, AStringInPlaceIsTheStringRead) {
    const std::string long_plain = "\"" + std::string(1000, 'Q') + "\"";
    // Places the odd byte at different distances from the opening quote, such as after seven,
    // eight or thirteen plain letters, so a scan that took several bytes at a time would have to
    // stop at the right one. `12` is not a string at all and must be refused alike.
    const std::string cases[] = {
        R"("plain")", R"("")", long_plain, "\"" + std::string(13, 'a') + "\\n" + std::string(9, 'b') + "\"",
        "\"\xc3\xa9\xe2\x82\xac\"", R"("\u00e9\ud83d\ude00")", "\"abcdefgh\xa9\"", "\"abcdefg\x01\"", R"("unended)",
        "\"abcdefghijklmno", R"("\u12")", "12", "  \"after white space\"",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        auto read = json::TextReader(text).read_string();
        // Starts with old content to show that none of it gets into the result when the buffer is
        // used for decoding.
        std::string held = "left over";
        json::TextReader in(text);
        auto view = in.read_string_view(held);
        ASSERT_EQ(read.has_value(), view.has_value());
        if (!read) {
            EXPECT_EQ(read.error().kind(), view.error().kind());
            EXPECT_EQ(read.error().column(), view.error().column());
            continue;
        }
        EXPECT_EQ(*view, *read);
        EXPECT_TRUE(in.finish());
    }
    // Plain text is not copied.
    json::TextReader in(long_plain);
    std::string held;
    auto view = in.read_string_view(held);
    ASSERT_TRUE(view);
    // The view begins in the input, right after the opening quote, so it is valid only as long as
    // that text is. A string with escapes differs from its source, so its decoded form needs other
    // storage, and callers must keep the buffer alive too.
    EXPECT_EQ(view->data(), long_plain.data() + 1);
}

TEST(TextReader, StringsDecodeEscapes) {
    auto value = json::parse(R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")");
    ASSERT_TRUE(value) << value.error().message();
    // The last two escapes are a surrogate pair and form one character: d83d and de00 combine to
    // U+1F600, which takes four bytes in UTF-8.
    EXPECT_EQ(value->as_string(), "a\"\\/\b\f\n\r\té\xF0\x9F\x98\x80");
}

TEST(TextReader, ExactArrayEnd) {
    // Both texts go on after two elements, but differently: a third element is reported as
    // trailing characters, and a comma right before the bracket as a trailing comma.
    for (auto [text, kind] : {std::pair{"[1, 2, 3]", json::ErrorKind::TrailingCharacters},
                              std::pair{"[1, 2,]", json::ErrorKind::TrailingComma}}) {
        json::TextReader in(text);
        ASSERT_TRUE(in.begin_array());
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(*in.next_element());
            ASSERT_TRUE(in.read_number());
        }
        // Called only after both elements have been read, because it checks what comes next and
        // does not count them itself.
        auto end = in.end_exact_array(2);
        ASSERT_FALSE(end);
        EXPECT_EQ(end.error().kind(), kind);
    }
}

TEST(TextReader, InvalidTypeNamesWhatItFound) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The description names the kind and, for simple values, the value itself, but arrays and
    // objects only by kind. The position is where the value starts, so the leading space moves
    // `true` to column 2.
    const Case cases[] = {
        {"null", "invalid type: null, expected f32 at line 1 column 1"},
        {" true", "invalid type: boolean `true`, expected f32 at line 1 column 2"},
        {"\"x\"", "invalid type: string \"x\", expected f32 at line 1 column 1"},
        {"2.5", "invalid type: floating point `2.5`, expected f32 at line 1 column 1"},
        {"-3", "invalid type: integer `-3`, expected f32 at line 1 column 1"},
        {"[1]", "invalid type: sequence, expected f32 at line 1 column 1"},
        {"{}", "invalid type: map, expected f32 at line 1 column 1"},
    };
    for (const Case& c : cases) {
        json::TextReader in(c.text);
        EXPECT_EQ(in.invalid_type("f32").message(), c.message);
        // Describing the value reads nothing.
        EXPECT_TRUE(in.skip_value());
        EXPECT_TRUE(in.finish());
    }
}

}  // namespace reader_test
