// The in-place reader of our lines takes JSON as a JSON reader would, one level deep.
#include "store/catalog/flat_json.hpp"

#include <gtest/gtest.h>

using namespace vantrel_store::catalog;

// The top level must be an object or an array, so a lone string is refused although it is valid
// JSON. Half a surrogate pair, a raw control character and a byte that isn't UTF-8 are refused
// too. The last case closes one array too few, so its brace arrives while an array is still open.
TEST(FlatJson, ReadsWhatJsonIsAndNothingElse) {
    const std::pair<std::string, bool> cases[] = {
        {R"({"a":"x\"y\\z\/\b\f\n\r\t"})", true},
        {R"({"a":"\u00e9\u20ac\ud83d\ude00"})", true},
        {R"({"a":"\ud83d"})", false},
        {R"({"a":"\ude00"})", false},
        {"{\"a\":\"\x01\"}", false},
        {R"({"a":"\x"})", false},
        {R"({"a":1,})", false},
        {R"({"a":01})", false},
        {R"({"a":-})", false},
        {R"({"a":1.})", false},
        {R"({"a":1e})", false},
        {R"({"a":-0.5e+3})", true},
        {R"({"a":{"b":[1,{"c":null}],"d":true},"e":[]})", true},
        {R"({"a":{"b":[1,]}})", false},
        {R"({"a":{"b" 1}})", false},
        {R"({"a":[1 2]})", false},
        {R"({"a":tru})", false},
        {R"( ["x", 1] )", true},
        {R"("x")", false},
        {R"({"a":1} x)", false},
        {R"({"a":"unended)", false},
        {"{\"a\":\"\xff\"}", false},
        // Nested as deep as a damaged line may, read without recursion.
        {std::string(200000, '[') + std::string(200000, ']'), true},
        {"{\"a\":" + std::string(200000, '[') + std::string(199999, ']') + "}", false},
    };
    // The text is cut to 80 bytes so that a failure in a nested case doesn't print 400000
    // brackets.
    for (const auto& [text, usable] : cases)
        EXPECT_EQ(flat_json::read(text).has_value(), usable) << text.substr(0, 80);
}

TEST(FlatJson, TakesStringsUnescapedAndNumbersAsTheyAre) {
    auto top = flat_json::read(
        R"({"s":"a\u00e9\ud83d\ude00\"","i":-9223372036854775808,"u":18446744073709551615,"big":18446744073709551616,)"
        R"("f":1.5,"o":{"k":[1]},"s":"last"})");
    ASSERT_TRUE(top) << top.error().full();
    // Both members named s are counted, since the reader keeps repeats in order and leaves the
    // choice to find.
    ASSERT_EQ(top->members.size(), 7u);
    EXPECT_EQ(top->members[0].value.text, "a\xc3\xa9\xf0\x9f\x98\x80\"");
    EXPECT_EQ(top->find("s")->text, "last");  // the last of a key, as a tree keeps it
    EXPECT_EQ(top->find("i")->int64(), INT64_MIN);
    // The value is over INT64_MAX, so int64 gives nothing instead of wrapping to -1.
    EXPECT_FALSE(top->find("u")->int64());
    EXPECT_EQ(top->find("u")->uint64(), UINT64_MAX);
    // One more than UINT64_MAX fits neither integer type, so it is kept as a floating number and
    // not refused.
    EXPECT_EQ(top->find("big")->kind, flat_json::Value::Kind::floating);
    EXPECT_EQ(top->find("f")->kind, flat_json::Value::Kind::floating);
    // A nested value stays as its source text, since only the top level is taken apart.
    EXPECT_EQ(top->find("o")->raw, R"({"k":[1]})");
    EXPECT_EQ(top->find("missing"), nullptr);
}
