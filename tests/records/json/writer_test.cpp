/*
 * Checks the text that json::Writer produces, both kept whole in text() and handed to a sink in
 * pieces. Shared helpers write the same document through differently set up writers, so that
 * layouts, or a whole and a piecewise result, can be compared. Escaping is checked against a plain
 * reference that works byte by byte. The writer also reports through first_unreadable the path of
 * the first value that JSON can't carry. With a sink, finish() has to come after the last value
 * and before the joined text is compared.
 */
#include "records/json/writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace json = vantrel_core::json;

namespace writer_test {

// The sample mixes filled and empty containers, at the top and nested, because empty ones stay on
// one line even in the pretty layout. The calls must stay balanced, with a key before each value
// in an object.
void write_sample(json::Writer& out) {
    out.begin_object();
    out.key("a");
    out.value_f32(1.0f);
    out.key("pair");
    out.begin_array();
    out.value_f32(0.5f);
    out.value_f32(2.0f);
    out.end_array();
    out.key("empty");
    out.begin_array();
    out.end_array();
    out.key("nested");
    out.begin_object();
    out.key("none");
    out.begin_object();
    out.end_object();
    out.key("n");
    out.value_null();
    out.end_object();
    out.key("list");
    out.begin_array();
    out.begin_object();
    out.key("x");
    out.value_u64(3);
    out.end_object();
    out.end_array();
    out.end_object();
}

TEST(Writer, PrettyLayout) {
    json::Writer out(json::Style::Pretty);
    write_sample(out);
    EXPECT_EQ(out.text(), R"({
  "a": 1.0,
  "pair": [
    0.5,
    2.0
  ],
  "empty": [],
  "nested": {
    "none": {},
    "n": null
  },
  "list": [
    {
      "x": 3
    }
  ]
})");
}

TEST(Writer, CompactLayout) {
    json::Writer out(json::Style::Compact);
    write_sample(out);
    EXPECT_EQ(out.text(), R"({"a":1.0,"pair":[0.5,2.0],"empty":[],"nested":{"none":{},"n":null},"list":[{"x":3}]})");
    EXPECT_FALSE(out.first_unreadable());
}

TEST(Writer, StringEscapes) {
    json::Writer out(json::Style::Compact);
    out.value_string("q\" b\\ \b\t\n\f\r \x01\x1f / é ✓");
    EXPECT_EQ(out.text(), "\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f / é ✓\"");
}

TEST(Writer, NotesWhereANonFiniteNumberWent) {
    json::Writer out(json::Style::Compact);
    out.begin_object();
    out.key("ok");
    out.value_f32(1.0f);
    out.key("frame");
    out.begin_array();
    out.value_f32(0.0f);
    out.value_f32(std::numeric_limits<float>::quiet_NaN());
    out.value_f32(std::numeric_limits<float>::infinity());
    out.end_array();
    out.end_object();
    EXPECT_EQ(out.text(), R"({"ok":1.0,"frame":[0.0,null,null]})");
    ASSERT_TRUE(out.first_unreadable());
    // The path joins the key and the array index with a dot. NaN sits at index 1; the infinity at
    // index 2 is also written as null but doesn't replace the first finding.
    EXPECT_EQ(*out.first_unreadable(), "frame.1");
}

TEST(Writer, Integers) {
    json::Writer out(json::Style::Compact);
    out.begin_array();
    out.value_u64(std::numeric_limits<std::uint64_t>::max());
    out.value_i64(std::numeric_limits<std::int64_t>::min());
    out.value_bool(true);
    out.end_array();
    EXPECT_EQ(out.text(), "[18446744073709551615,-9223372036854775808,true]");
}

// The escapes one character at a time, as the writer always wrote them.
std::string escaped_by_char(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below; as unsigned they are copied as they are.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\b') out += "\\b";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\f') out += "\\f";
        else if (c == '\r') out += "\\r";
        else if (u < 0x20) out += std::string("\\u00") + hex[u >> 4] + hex[u & 0xF];
        else out += c;
    }
    return out + "\"";
}

// Not valid UTF-8 as a whole, so it serves only the comparison of escapes, where bytes from 0x80
// up must come through unchanged.
std::string every_byte() {
    std::string text;
    for (int i = 0; i < 256; ++i) text += static_cast<char>(i);
    return text;
}

std::string long_base64() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // 37 is odd, so each run of 64 steps visits all 64 letters once, and i / 64 shifts the next
    // run by one. With the padding the text is 200,002 bytes, none needing an escape.
    for (std::size_t i = 0; i < 200'000; ++i) text += alphabet[(i * 37 + i / 64) % 64];
    return text + "==";
}

// Texts whose every piece, cut at `step` bytes but never inside a character, is UTF-8.
const std::vector<std::string>& texts() {
    // Built on the first call and kept, so the returned reference stays valid. The last text is
    // given its length because a plain literal would end at the zero byte.
    static const std::vector<std::string> all = {
        "", "plain", "q\" b\\ \b\t\n\f\r \x01\x1f / \x7f", "é ✓ 𝄞 and more é", long_base64(),
        std::string(70'000, '"'), std::string("a\0b", 3),
    };
    return all;
}

// The pieces are views into `text`, which must outlive them, and `step` must be at least 1 for the
// loop to advance. An empty text gives no pieces.
std::vector<std::string_view> cut(std::string_view text, std::size_t step) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        // The cut moves forward over UTF-8 continuation bytes (10xxxxxx). With a step of 1, "é"
        // (C3 A9) first ends at 1, sees A9 and moves to 2, so a piece can be slightly longer than
        // `step`.
        std::size_t end = std::min(text.size(), at + step);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        pieces.push_back(text.substr(at, end - at));
        at = end;
    }
    return pieces;
}

void write_document(json::Writer& out, const std::string& text, std::size_t step) {
    out.begin_object();
    out.key("whole");
    out.value_string(text);
    out.key("list");
    out.begin_array();
    // A value on each side of the string in pieces shows that the commas around it are right.
    out.value_u64(7);
    out.value_string_pieces([&](const json::TextSink& take) {
        for (const auto piece : cut(text, step)) take(piece);
    });
    out.value_null();
    out.end_array();
    // The text also serves as a key. Forty bytes split no character here: the longer texts are
    // plain ASCII and the one with accents is shorter than that.
    out.key(text.substr(0, 40));
    out.value_f32(0.25f);
    out.end_object();
}

TEST(Writer, EscapesAsOneCharacterAtATime) {
    for (const std::string& text : {every_byte(), long_base64(), std::string("\"\"\\x\n\ny\x1f")}) {
        std::string out;
        json::append_string(out, text);
        EXPECT_EQ(out, escaped_by_char(text));
    }
}

// A string given in pieces is written as the same string given whole, escapes included.
TEST(Writer, StringInPiecesIsTheWholeString) {
    for (const std::string& text : texts())
        for (const std::size_t step : {1u, 3u, 64u, 100'000u}) {
            // Names the text and step in a failure message, since the same checks run for many
            // pairs.
            SCOPED_TRACE(testing::Message() << text.substr(0, 20) << " in pieces of " << step);
            json::Writer whole(json::Style::Compact);
            whole.value_string(text);
            json::Writer pieces(json::Style::Compact);
            pieces.value_string_pieces([&](const json::TextSink& take) {
                for (const auto piece : cut(text, step)) take(piece);
            });
            EXPECT_EQ(pieces.text(), whole.text());
            EXPECT_FALSE(pieces.first_unreadable());
        }
    json::Writer out(json::Style::Compact);
    out.begin_array();
    // 0xC3 opens a two-byte character that never gets its second byte. The byte is still written,
    // but the string's place, index 0 of the array, is noted as unreadable.
    out.value_string_pieces([](const json::TextSink& take) {
        take("ok ");
        take("\xC3");  // half of a character
    });
    out.end_array();
    EXPECT_EQ(out.text(), "[\"ok \xC3\"]");
    ASSERT_TRUE(out.first_unreadable());
    EXPECT_EQ(*out.first_unreadable(), "0");
}

// With a sink the text comes in pieces, cut anywhere, that join to the text written whole; a
// string given in pieces is handed on as it comes, never held whole.
TEST(Writer, SinkGetsTheWholeTextInPieces) {
    for (const auto style : {json::Style::Compact, json::Style::Pretty})
        for (const std::string& text : texts())
            for (const std::size_t piece : {1u, 7u, 64u, 65'536u}) {
                SCOPED_TRACE(testing::Message() << text.substr(0, 20) << " flushed at " << piece);
                json::Writer whole(style);
                write_document(whole, text, 1000);
                std::string joined;
                std::size_t count = 0;
                json::Writer out(style, [&](std::string_view p) {
                    joined += p;
                    ++count;
                }, piece);
                // Both writers get the same calls with the same 1000-byte cuts, so only the flush
                // size can make a difference.
                write_document(out, text, 1000);
                // Hands on what is still below the flush size; without it the end of the document
                // would be missing from `joined`.
                out.finish();
                EXPECT_EQ(joined, whole.text());
                EXPECT_TRUE(out.text().empty());
                // The whole copy of a long text comes at once, its copy in pieces after it.
                if (text.size() > 100'000 && piece == 65'536u) {
                    // One call for the whole copy and at least three for the copy in pieces, as
                    // 200,002 / 65,536 is just over 3.
                    EXPECT_GE(count, 4u);
                }
            }
}

TEST(Writer, SinkHoldsLittleMoreThanAPiece) {
    const std::string text = long_base64();
    std::size_t largest = 0;
    std::string joined;
    json::Writer out(json::Style::Compact, [&](std::string_view p) {
        joined += p;
        largest = std::max(largest, p.size());
    }, 4096);
    out.begin_array();
    out.value_string_pieces([&](const json::TextSink& take) {
        for (const auto piece : cut(text, 1000)) take(piece);
    });
    out.end_array();
    out.finish();
    EXPECT_EQ(joined, "[\"" + text + "\"]");
    // A buffer one byte short of the limit can take one more piece before it is flushed: 4095 +
    // 1000 = 5095. The bound relies on base64 needing no escapes, which would make a piece grow.
    EXPECT_LE(largest, 4096u + 1000u);
}

}  // namespace writer_test
