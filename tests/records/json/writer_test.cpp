#include "records/json/writer.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace json = vantrel_core::json;

namespace writer_test {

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

}  // namespace writer_test
