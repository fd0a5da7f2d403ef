#include "records/edit/edit.hpp"
#include "records/edit/records_json.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;
using K = json::ErrorKind;

namespace value_family_test {

// A parse failure counts as a test failure of its own, so text passed here must be valid JSON even
// when the edit in it is meant to be refused.
json::Result<edit::Edit> from_stored(std::string_view text) {
    auto value = json::parse(text);
    // The condition is needed because error() may not be called when there is a value.
    EXPECT_TRUE(value) << (value ? "" : value.error().message());
    if (!value) return std::unexpected(value.error());
    return edit::edit_from_value(std::move(*value));
}

TEST(EditValue, KeysSortedAndFloatsWidened) {
    edit::Edit e;
    e.develop.exposure = 0.1f;
    e.bloom.amount = 0.4f;
    auto value = edit::edit_to_value(e);
    ASSERT_TRUE(value);
    const auto& members = value->members();
    // Keys with nothing set are written too, so an edit that is almost all defaults still has its
    // full 15 members. A new field in the edit changes this count.
    ASSERT_EQ(members.size(), 15u);
    EXPECT_EQ(members.front().key, "bloom");
    EXPECT_EQ(members.back().key, "white_balance");
    const std::string text = json::to_compact_text(*value);
    // Only the start of the text is compared. 0.4f shows the digits of its 64-bit value, and whole
    // floats keep a `.0`, which marks them as floating point when they are parsed again.
    EXPECT_EQ(text.rfind(R"({"bloom":{"amount":0.4000000059604645,"radius":0.4000000059604645,"threshold":0.75},"color_shift":false,"crop":{"aspect":0,"image":[1.0,1.0],"locked":true,"portrait":false,"quarter":0,"rect":{"x0":0.0,"x1":1.0,"y0":0.0,"y1":1.0},"straighten":0.0},"develop":{"blue_depth":0.0,)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("exposure":0.10000000149011612)"), std::string::npos);
    auto back = from_stored(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, e);
}

TEST(EditValue, DevelopParametersIntoAnObject) {
    json::Value object = json::Value::object();
    // Puts a string under the key first, so the test shows that to_value replaces what is there
    // and does not keep it or add a second member.
    object.set("develop", json::Value("old"));
    edit::DevelopParameters d;
    d.tint = 0.01f;
    d.to_value(object, "develop");
    ASSERT_EQ(object.find("develop")->kind(), json::Kind::Object);
    EXPECT_EQ(object.find("develop")->members().front().key, "blue_depth");
    auto back = edit::DevelopParameters::from_value(*object.find("develop"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
}

TEST(EditValue, LastRepeatedKeyWins) {
    // Repeats a key at both levels, since the rule has to hold inside nested objects as well: tint
    // ends as 2 and rating as 3.
    auto e = from_stored(R"({"develop": {"tint": 1, "tint": 2}, "rating": 1, "rating": 3})");
    ASSERT_TRUE(e) << e.error().message();
    EXPECT_EQ(e->develop.tint, 2.0f);
    EXPECT_EQ(e->rating, 3);
    // The text route refuses the same repeated key that a tree accepts.
    EXPECT_FALSE(edit::Edit::from_json(R"({"develop": {"tint": 1, "tint": 2}})"));
}

TEST(EditValue, NonFiniteNumbersAreRefused) {
    edit::Edit e;
    e.crop.straighten = std::numeric_limits<float>::quiet_NaN();
    auto value = edit::edit_to_value(e);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().kind(), K::Unwritable);
    // The error names the field by its dotted path from the edit, so the one bad number can be
    // found.
    EXPECT_EQ(value.error().message(), "the edit holds a number that is not finite at `crop.straighten`");
}

TEST(EditValue, TextThatIsNotUtf8IsRefused) {
    edit::Edit e;
    // The byte 0xff occurs nowhere in valid UTF-8. The space after it matters in the source: a hex
    // escape runs on for as long as hex digits follow.
    e.preset = std::string("bad \xff name");
    // The check can be asked for the field by name, and both ways of writing below refuse the same
    // edit.
    EXPECT_EQ(e.unreadable_field(), "preset");
    EXPECT_FALSE(e.to_pretty_json());
    EXPECT_FALSE(edit::edit_to_value(e));
}

TEST(EditValue, BadValues) {
    struct Case {
        const char* text;
        K kind;
        const char* what;
    };
    // The long array fills the 15 fields by position and adds two more, and the error gives the
    // whole length, 17. In the radial shape the leading name is not counted, so six entries report
    // length 5. A choice without data takes null as its content, hence `expected unit`, while
    // `preset` needs content and cannot be a bare string.
    const Case cases[] = {
        {"null", K::InvalidType, "invalid type: null, expected struct Edit"},
        {"[null, null, {}, false, null, {}, {}, null, null, {\"rect\": [0, 0, 1, 1], \"image\": [1, 1], \"aspect\": 0, \"locked\": true, \"portrait\": false, \"quarter\": 0, \"straighten\": 0}, [], [], 0, \"none\", null, 1, 2]",
         K::InvalidLength, "invalid length 17, expected fewer elements in array"},
        {R"({"develop": {"vignette_frame": [0, 0, 1, 1, 1]}})", K::InvalidLength, "invalid length 5, expected fewer elements in array"},
        {R"({"develop": {"tone_curve": {"master": [[0, 0, 0]]}}})", K::InvalidLength, "invalid length 3, expected fewer elements in array"},
        {R"({"flag": null})", K::InvalidType, "invalid type: null, expected string or map"},
        {R"({"flag": 3})", K::InvalidType, "invalid type: integer `3`, expected string or map"},
        {R"({"flag": {"pick": null, "none": null}})", K::InvalidValue, "invalid value: map, expected map with a single key"},
        {R"({"white_balance": {}})", K::InvalidValue, "invalid value: map, expected map with a single key"},
        {R"({"white_balance": {"auto": 1}})", K::InvalidType, "invalid type: integer `1`, expected unit"},
        {R"({"white_balance": "preset"})", K::InvalidType, "invalid type: unit variant, expected newtype variant"},
        {R"({"raw_engine": {"brisco": true}})", K::InvalidType, "invalid type: boolean `true`, expected unit"},
        {R"({"crop": {"rect": [0, 0, 1, 1]}})", K::MissingField, "missing field `image`"},
        {R"({"rating": 2.0})", K::InvalidType, "invalid type: floating point `2.0`, expected u8"},
        {R"({"rating": 256})", K::InvalidValue, "invalid value: integer `256`, expected u8"},
        {R"({"masks": [{"shape": ["radial", [0, 0], [1, 1], 0, 0, 5]}]})", K::InvalidLength, "invalid length 5, expected 4 elements in sequence"},
        {R"({"masks": [{"shape": {"type": "linear", "start": [0, 0]}}]})", K::MissingField, "missing field `end`"},
        {R"({"develop": {"exposure": 1e39}})", K::InvalidValue, "invalid value: floating point `1e+39`, expected a finite f32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto e = from_stored(c.text);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().kind(), c.kind) << e.error().message();
        // message() equals the bare text here because there is no position to add to it.
        EXPECT_EQ(e.error().message(), c.what);
        EXPECT_EQ(e.error().line(), 0u);
    }
}

// The same document read as text and as a value gives the same edit.
TEST(EditValue, BothFamiliesAgree) {
    // Mixes the accepted forms: the crop is an array read by position, the second spot is an array
    // that stops after its first entry, and the flag is a map with a null. In the mask shape,
    // feather comes before type, so a reader must cope with a field it meets before it knows the
    // kind of shape. No key is repeated, because the text route would refuse that.
    const char* text = R"({
        "develop": {"tone_curve": {"master": [[0, 0], [0.5, 0.6], [1, 1]]}, "exposure": 0.1, "vignette_frame": [0, 0, 1, 1]},
        "white_balance": {"preset": "Shade"}, "flag": {"pick": null}, "noise": {},
        "crop": [[0, 0, 6000, 4000], [6000, 4000], 3, false, true, 1, -2.5],
        "masks": [{"kind": "radial", "shape": {"feather": 0.5, "type": "radial", "center": [0.5, 0.5], "radius": [0.2, 0.1], "rotation": 0.3}}],
        "spots": [{"mode": {"clone": null}}, [[0.1, 0.2]]],
        "unknown": {"nested": [1, 2, 3]}
    })";
    auto as_text = edit::Edit::from_json(text);
    ASSERT_TRUE(as_text) << as_text.error().message();
    auto as_value = from_stored(text);
    ASSERT_TRUE(as_value) << as_value.error().message();
    EXPECT_EQ(*as_text, *as_value);
    auto value = edit::edit_to_value(*as_text);
    ASSERT_TRUE(value);
    // Goes once more through writing, so a field that was read by both routes but lost on writing
    // would show up here.
    auto again = from_stored(json::to_compact_text(*value));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *as_text);
}

}  // namespace value_family_test
