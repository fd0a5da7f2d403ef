#include "records/json/value.hpp"
#include "records/json/writer.hpp"

#include <gtest/gtest.h>

namespace json = vantrel_core::json;

namespace value_test {

TEST(Value, KeysSortedByBytesAndLastWins) {
    auto value = json::parse(R"({"b": 1, "a": {"y": true, "x": null}, "ab": [], "b": 2, "é": 0, "Z": 0})");
    ASSERT_TRUE(value) << value.error().message();
    EXPECT_EQ(json::to_compact_text(*value), R"({"Z":0,"a":{"x":null,"y":true},"ab":[],"b":2,"é":0})");
    ASSERT_TRUE(value->find("b"));
    EXPECT_EQ(value->find("b")->as_number().u, 2u);
}

TEST(Value, WidenedFloatsAndIntegers) {
    json::Value root = json::Value::object();
    root.set("f", json::Value::f64(static_cast<double>(0.4f)));
    root.set("n", json::Value::i64(-5));
    root.set("u", json::Value::u64(18446744073709551615u));
    root.set("s", json::Value("text"));
    EXPECT_EQ(json::to_compact_text(root), R"({"f":0.4000000059604645,"n":-5,"s":"text","u":18446744073709551615})");
    auto back = json::parse(json::to_compact_text(root));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, root);
    EXPECT_EQ(back->find("f")->as_number().to_f32(), 0.4f);
}

TEST(Value, Pointer) {
    auto value = json::parse(R"({"steps": [{"edit": {"masks": [1, 2]}}], "a/b": {"~": 3}})");
    ASSERT_TRUE(value);
    const json::Value* masks = value->at_pointer("/steps/0/edit/masks");
    ASSERT_TRUE(masks);
    EXPECT_EQ(masks->as_array().size(), 2u);
    ASSERT_TRUE(value->at_pointer("/a~1b/~0"));
    EXPECT_EQ(value->at_pointer("/a~1b/~0")->as_number().u, 3u);
    EXPECT_FALSE(value->at_pointer("/steps/1"));
    EXPECT_FALSE(value->at_pointer("/steps/01"));
    EXPECT_FALSE(value->at_pointer("/nothing"));
    EXPECT_EQ(value->at_pointer(""), &*value);
}

TEST(Value, PrettyTextOfATree) {
    auto value = json::parse(R"({"list": [1.5, "x"], "empty": {}})");
    ASSERT_TRUE(value);
    json::Writer out(json::Style::Pretty);
    json::write_value(out, *value);
    EXPECT_EQ(out.text(), "{\n  \"empty\": {},\n  \"list\": [\n    1.5,\n    \"x\"\n  ]\n}");
}

}  // namespace value_test
