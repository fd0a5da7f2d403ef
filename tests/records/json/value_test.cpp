/*
 * Checks the JSON tree that json::parse builds: the order of its keys, which value a repeated key
 * keeps, and lookups by key and by pointer. Text goes through parse into a Value, which is then
 * read through find, members and at_pointer or written out again and compared with exact text.
 * Each parse result is asserted before it is dereferenced, because ASSERT_TRUE leaves the test on
 * failure. The tests share no state and can run in any order.
 */
#include "records/json/value.hpp"
#include "records/json/writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace json = vantrel_core::json;

namespace value_test {

TEST(Value, KeysSortedByBytesAndLastWins) {
    auto value = json::parse(R"({"b": 1, "a": {"y": true, "x": null}, "ab": [], "b": 2, "é": 0, "Z": 0})");
    ASSERT_TRUE(value) << value.error().message();
    // "Z" is 0x5A, "a" is 0x61 and "é" starts with 0xC3, so the capital comes first and "é" last,
    // unlike in a dictionary.
    EXPECT_EQ(json::to_compact_text(*value), R"({"Z":0,"a":{"x":null,"y":true},"ab":[],"b":2,"é":0})");
    ASSERT_TRUE(value->find("b"));
    EXPECT_EQ(value->find("b")->as_number().u, 2u);
}

TEST(Value, WidenedFloatsAndIntegers) {
    json::Value root = json::Value::object();
    root.set("f", json::Value::f64(static_cast<double>(0.4f)));
    root.set("n", json::Value::i64(-5));
    // The largest unsigned 64-bit value: a detour through a signed integer or a double would
    // change its digits.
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
    // In a pointer ~1 stands for a slash and ~0 for a tilde, so this looks up "a/b" and then "~".
    ASSERT_TRUE(value->at_pointer("/a~1b/~0"));
    EXPECT_EQ(value->at_pointer("/a~1b/~0")->as_number().u, 3u);
    EXPECT_FALSE(value->at_pointer("/steps/1"));
    // Index 1 is past the end of the one-element array; 01 is refused for its leading zero.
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

// Keys in any order, repeated anywhere: the tree holds each key once, sorted, with its last value.
TEST(Value, KeysInAnyOrderMakeOneTree) {
    std::vector<int> numbers(2000);
    for (int i = 0; i < 2000; ++i) numbers[i] = i;
    std::ranges::shuffle(numbers, std::mt19937(7));
    std::string text = "{";
    // Of the 700 keys, 0 to 599 come three times (k, k + 700, k + 1400) and 600 to 699 twice.
    for (int n : numbers) text += "\"k" + std::to_string(n % 700) + "\": " + std::to_string(n) + ",";
    text.back() = '}';
    auto value = json::parse(text);
    ASSERT_TRUE(value) << value.error().message();
    const auto& members = value->members();
    ASSERT_EQ(members.size(), 700u);
    EXPECT_TRUE(std::ranges::is_sorted(members, {}, &json::Value::Member::key));
    for (int k = 0; k < 700; ++k) {
        // The winner is the last in shuffled order, not the largest number.
        int last = -1;
        for (int n : numbers)
            if (n % 700 == k) last = n;
        const json::Value* found = value->find("k" + std::to_string(k));
        ASSERT_TRUE(found) << k;
        EXPECT_EQ(found->as_number().u, static_cast<std::uint64_t>(last)) << k;
    }
    // Nested objects too.
    auto nested = json::parse(R"({"z": {"b": 1, "a": 2, "b": 3}, "a": []})");
    ASSERT_TRUE(nested);
    EXPECT_EQ(json::to_compact_text(*nested), R"({"a":[],"z":{"a":2,"b":3}})");
}

// Read key by key into a sorted list, 250,000 keys in descending order (about 4 MB) took minutes,
// past the test's timeout; sorted once they take a fraction of a second. The benchmark times it.
TEST(Value, ManyKeysInDescendingOrderMakeOneSortedTree) {
    constexpr int keys = 250'000;
    std::string text = "{";
    // Adding 1,000,000 gives each key seven digits, so byte order and number order agree.
    for (int n = keys - 1; n >= 0; --n) text += "\"key" + std::to_string(1'000'000 + n) + "\":" + std::to_string(n) + ",";
    text.back() = '}';
    auto value = json::parse(text);
    ASSERT_TRUE(value) << value.error().message();
    ASSERT_EQ(value->members().size(), static_cast<std::size_t>(keys));
    EXPECT_EQ(value->members().front().key, "key1000000");
    EXPECT_EQ(value->find("key1249999")->as_number().u, 249'999u);
}

}  // namespace value_test
