/*
 * Pins down how the masks of an edit are read from JSON: the forms that are accepted, the defaults
 * for what is left out, and the exact error for what is refused. Lists go through two routes,
 * straight from text with Edit::from_json, or parsed into a json value first and then handed to
 * edit_from_value. The routes agree on much but differ in some errors and on repeated keys, so
 * each has its own table of cases.
 */
#include "records/edit/edit.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value.hpp"

#include <gtest/gtest.h>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;
using K = json::ErrorKind;

namespace {

// Wraps a JSON list as the only key of an edit, so every other field takes its default and an
// error can come only from the masks.
json::Result<edit::Edit> masks(const std::string& list) { return edit::Edit::from_json("{\"masks\": " + list + "}"); }

// Reads a single mask from its JSON text. A refusal is recorded as a test failure and a default
// mask is returned, so the caller's checks go on without touching a missing value.
edit::Mask one_mask(const std::string& mask) {
    auto e = masks("[" + mask + "]");
    EXPECT_TRUE(e) << (e ? "" : e.error().message());
    if (!e || e->masks.size() != 1) return {};
    return e->masks[0];
}

TEST(MaskJson, EmptyObjectIsTheDefaultMask) {
    const edit::Mask m = one_mask("{}");
    EXPECT_EQ(m, edit::Mask{});
    EXPECT_EQ(m.kind, edit::MaskKind::Brush);
    EXPECT_TRUE(m.visible);
    EXPECT_TRUE(m.shape.is_empty());
    EXPECT_TRUE(m.adjust.color_shift);
    EXPECT_EQ(m.adjust.hue_center, 29.0f);
    edit::Edit e;
    e.masks.push_back(m);
    // Both searches must stop at the same position, which means the long text starts right at the
    // first "masks" key. This fixes the order of the keys, the compact spacing and the way floats
    // are written (1.0, not 1), up to the first adjustment.
    EXPECT_EQ(e.to_compact_json().find(R"("masks":[{"id":0,"name":"","kind":"brush","visible":true,"invert":false,"opacity":1.0,"shape":{"type":"empty"},"adjust":{"exposure":0.0,)"),
              e.to_compact_json().find("\"masks\""));
}

TEST(MaskJson, ShapesInEveryForm) {
    // The type tag may come first or last among the keys. In the array form it must lead, followed
    // by the fields in the order center, radius, rotation, feather. The integer 1 is accepted for
    // a float.
    const edit::Mask first = one_mask(R"({"shape": {"type": "radial", "center": [0.5, 0.25], "radius": [0.1, 0.2], "rotation": 1, "feather": 0.5}})");
    const edit::Mask last = one_mask(R"({"shape": {"center": [0.5, 0.25], "radius": [0.1, 0.2], "rotation": 1, "feather": 0.5, "type": "radial"}})");
    const edit::Mask array = one_mask(R"({"shape": ["radial", [0.5, 0.25], [0.1, 0.2], 1, 0.5]})");
    EXPECT_EQ(first, last);
    EXPECT_EQ(first, array);
    const auto* radial = std::get_if<edit::MaskShape::Radial>(&first.shape.value);
    ASSERT_TRUE(radial);
    EXPECT_EQ(radial->rotation, 1.0f);
    EXPECT_EQ(radial->radius[1], 0.2f);

    // An unknown key such as "extra" is skipped along with its value.
    const edit::Mask linear = one_mask(R"({"shape": {"type": "linear", "start": [1, 0], "end": [0, 1], "extra": {}}})");
    const auto* l = std::get_if<edit::MaskShape::Linear>(&linear.shape.value);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->start, (edit::Pair{1.0f, 0.0f}));
    // An empty shape has no fields, so "start" is ignored here even though [1] would be refused as
    // the start of a linear shape.
    EXPECT_TRUE(one_mask(R"({"shape": {"type": "empty", "start": [1]}})").shape.is_empty());
    EXPECT_TRUE(std::holds_alternative<edit::MaskShape::Whole>(one_mask(R"({"shape": ["whole"]})").shape.value));

    // A kind may also be written as a map with one key and a null value. The id is the largest
    // 64-bit unsigned number, which a signed integer or a double couldn't hold exactly. The
    // opacity of 2.0 is read as it stands, not clamped.
    const edit::Mask kinds = one_mask(R"({"kind": {"background": null}, "id": 18446744073709551615, "opacity": 2.0})");
    EXPECT_EQ(kinds.kind, edit::MaskKind::Background);
    EXPECT_EQ(kinds.id, 18446744073709551615u);
    EXPECT_EQ(kinds.opacity, 2.0f);

    // An array may stop early: these 11 values end at color_shift, and the fields after it, such
    // as hue_range, keep their defaults.
    const edit::Mask adjust = one_mask(R"({"adjust": [0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, false]})");
    EXPECT_EQ(adjust.adjust.exposure, 0.5f);
    EXPECT_FALSE(adjust.adjust.color_shift);
    EXPECT_EQ(adjust.adjust.hue_range, 60.0f);
}

TEST(MaskJson, BadMasks) {
    struct Case {
        const char* list;
        K kind;
        const char* what;
    };
    // Text is read from front to back, so a mask array with a tenth value fails as trailing
    // characters once its nine fields are filled. Shape arrays instead report a length, and it
    // leaves out the tag: "radial" with six values after it gives length 6, expected 4. The number
    // 1e39 is valid JSON but beyond the largest f32, about 3.4e38, so it is refused rather than
    // turned into infinity.
    const Case cases[] = {
        {"[null]", K::InvalidType, "invalid type: null, expected struct Mask"},
        {"[[0, \"\", \"brush\", true, false, 1, {\"type\": \"empty\"}, {}, [], 1]]", K::TrailingCharacters, "trailing characters"},
        {R"([{"shape": {}}])", K::MissingField, "missing field `type`"},
        {R"([{"shape": "empty"}])", K::InvalidType, "invalid type: string \"empty\", expected internally tagged enum MaskShape"},
        {R"([{"shape": {"type": "Linear"}}])", K::UnknownVariant, "unknown variant `Linear`, expected one of `empty`, `whole`, `linear`, `radial`"},
        {R"([{"shape": {"type": 2}}])", K::InvalidType, "invalid type: integer `2`, expected variant identifier"},
        {R"([{"shape": {"type": "empty", "type": "empty"}}])", K::DuplicateField, "duplicate field `type`"},
        {R"([{"shape": {"type": "linear"}}])", K::MissingField, "missing field `start`"},
        {R"([{"shape": {"type": "linear", "start": [0, 0]}}])", K::MissingField, "missing field `end`"},
        {R"([{"shape": {"type": "radial", "center": [0, 0], "radius": [1, 1], "rotation": 0}}])", K::MissingField, "missing field `feather`"},
        {R"([{"shape": {"type": "linear", "start": [1], "end": [0, 0]}}])", K::InvalidLength, "invalid length 1, expected an array of length 2"},
        {R"([{"shape": {"type": "linear", "start": [1, 2, 3], "end": [0, 0]}}])", K::InvalidLength, "invalid length 3, expected 2 elements in sequence"},
        {R"([{"shape": {"type": "linear", "start": [1, null], "end": [0, 0]}}])", K::InvalidType, "invalid type: null, expected f32"},
        {R"([{"shape": {"type": "linear", "start": [1e39, 0], "end": [0, 0]}}])", K::InvalidValue, "invalid value: floating point `1e+39`, expected a finite f32"},
        {R"([{"shape": []}])", K::MissingField, "missing field `type`"},
        {R"([{"shape": ["empty", [0, 0]]}])", K::InvalidLength, "invalid length 1, expected 0 elements in sequence"},
        {R"([{"shape": ["linear", [0, 0]]}])", K::InvalidLength, "invalid length 1, expected struct variant MaskShape::Linear with 2 elements"},
        {R"([{"shape": ["radial", [0, 0], [1, 1], 0, 0, 5, 6]}])", K::InvalidLength, "invalid length 6, expected 4 elements in sequence"},
        {R"([{"kind": "Brush"}])", K::UnknownVariant, "unknown variant `Brush`, expected one of `linear`, `radial`, `brush`, `subject`, `background`"},
        {R"([{"kind": 1}])", K::ExpectedValue, "expected value"},
        {R"([{"id": -1}])", K::InvalidValue, "invalid value: integer `-1`, expected u64"},
        {R"([{"id": 1.5}])", K::InvalidType, "invalid type: floating point `1.5`, expected u64"},
        {R"([{"adjust": null}])", K::InvalidType, "invalid type: null, expected struct LocalAdjustments"},
        {R"([{"adjust": {"color_shift": 1}}])", K::InvalidType, "invalid type: integer `1`, expected a boolean"},
        {R"([{"adjust": {"exposure": 1, "exposure": 1}}])", K::DuplicateField, "duplicate field `exposure`"},
        {R"([{"adjust": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0]}])", K::TrailingCharacters, "trailing characters"},
        {R"([{"paint": null}])", K::InvalidType, "invalid type: null, expected a sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto e = masks(c.list);
        // The assertion leaves the whole test, not just this round of the loop, because reading
        // the error of a successful result isn't allowed. Cases after a wrongly accepted list
        // don't run.
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().kind(), c.kind) << e.error().message();
        EXPECT_EQ(e.error().what(), c.what);
    }
}

}  // namespace

namespace {

// Takes the same list by the other route. A syntax error from the parser is passed on in the same
// result type, and the parsed value is moved into the reader, so it mustn't be used afterwards.
json::Result<edit::Edit> masks_as_value(const std::string& list) {
    auto value = json::parse("{\"masks\": " + list + "}");
    if (!value) return std::unexpected(value.error());
    return edit::edit_from_value(std::move(*value));
}

// Where a history value reads masks differently from stored text.
TEST(MaskJson, MasksInAHistoryValue) {
    struct Case {
        const char* list;
        K kind;
        const char* what;
    };
    // A value is complete before it is read, so errors can describe the whole of it: the
    // ten-element mask array now reports its length instead of trailing characters, and a kind of
    // 1 is named as an integer where text gives only "expected value".
    const Case cases[] = {
        {"[null]", K::InvalidType, "invalid type: null, expected struct Mask"},
        {R"([{"kind": 1}])", K::InvalidType, "invalid type: integer `1`, expected string or map"},
        {R"([{"kind": {"brush": null, "radial": null}}])", K::InvalidValue, "invalid value: map, expected map with a single key"},
        {"[[0, \"\", \"brush\", true, false, 1, {\"type\": \"empty\"}, {}, [], 1]]", K::InvalidLength, "invalid length 10, expected fewer elements in array"},
        {R"([{"shape": {"type": "radial", "center": [0, 0], "radius": [1, 1], "rotation": 0}}])", K::MissingField, "missing field `feather`"},
        {R"([{"shape": 3}])", K::InvalidType, "invalid type: integer `3`, expected internally tagged enum MaskShape"},
        {R"([{"paint": null}])", K::InvalidType, "invalid type: null, expected a sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto e = masks_as_value(c.list);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().kind(), c.kind) << e.error().message();
        EXPECT_EQ(e.error().what(), c.what);
    }
    // A repeated shape tag cannot fail in a value: the last one counts.
    auto twice = masks_as_value(R"([{"shape": {"type": "empty", "type": "whole"}}])");
    // From text, a second tag is refused as a duplicate field even when both say "empty". Here
    // "whole" has replaced "empty" by the time the shape is read.
    ASSERT_TRUE(twice) << twice.error().message();
    EXPECT_TRUE(std::holds_alternative<edit::MaskShape::Whole>(twice->masks[0].shape.value));
}

}  // namespace
