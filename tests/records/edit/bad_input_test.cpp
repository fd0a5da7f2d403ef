/*
 * Feeds broken or mistyped JSON to Edit::from_json and checks which error comes back. One table
 * pairs a text with the error kind and the wording without its position; small helpers build the
 * crop and nesting texts that would be tedious to write out. The nesting limit is checked from
 * both sides, with the accepted depth tried after the table. A separate test pins the full message
 * together with its line and column.
 */
#include "records/edit/edit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;
using K = json::ErrorKind;

namespace bad_input_test {

// A document that must be refused, with the error it must give. Kind and wording are compared
// separately because one kind covers several wordings: InvalidValue stands both for an integer out
// of range and for a number too large for f32.
struct BadInput {
    std::string text;
    // InvalidValue means the right sort of token with a value out of range, InvalidType the wrong
    // sort. For a u8, 256 is InvalidValue but 2.0 is InvalidType, and so is 1e2, which is read as
    // the float 100.0 although it is whole. 18446744073709551616 is 2^64, one more than a u64 can
    // hold, so it too is read as a float and reported as a type error.
    K kind;
    std::string what;  // the message without its position; empty: not checked
};

// The crop keys except straighten, without braces, so that a row can leave straighten out to get
// the missing field error or append keys of its own after it.
const std::string full_crop = R"("rect": [0, 0, 1, 1], "image": [1, 1], "aspect": 0, "locked": true, "portrait": false, "quarter": 0)";

// Adds the missing straighten key and the enclosing objects, which makes a crop with nothing left
// out. A non-empty extra has to begin with its own comma. The table calls this twice in a row,
// once to edit and once to find the offset; that works because equal arguments give equal text.
// The replaced lengths must match the searched text: "aspect": 0 is 11 characters with its quotes,
// "quarter": 0 is 12.
std::string crop_with(const std::string& extra) { return "{\"crop\": {" + full_crop + ", \"straighten\": 0" + extra + "}}"; }
// The object itself is a level, so the depth is arrays + 1: nest(2) gives {"x": [[]]}, three
// levels deep. The count must not be negative, since the cast to size_t would wrap it to a huge
// length.
std::string nest(int arrays) {
    return "{\"x\": " + std::string(static_cast<std::size_t>(arrays), '[') + std::string(static_cast<std::size_t>(arrays), ']') + "}";
}

// Parsing stops at the first error in text order, and the expected results depend on that. A crop
// with a one-element image and most keys absent reports the image length, not a missing field,
// because missing keys only show at the closing brace. A second image key is a duplicate before
// its three elements are looked at. In the row with rating 255 the error belongs to flag, which
// shows that 255 itself is accepted.
TEST(EditJson, BadInputs) {
    // Records may also be written as arrays in field order. Too few elements give "invalid
    // length", but one too many gives "trailing characters", because the reader takes the number
    // it needs and then wants the closing bracket: a vignette_frame of three is a length error,
    // one of five is not. An enumeration written as an object holds a single variant, so a second
    // key is "expected value", and content given to a variant that takes none is "expected unit".
    const BadInput cases[] = {
        // The top level.
        {"", K::UnexpectedEnd, "unexpected end of input"},
        {"null", K::InvalidType, "invalid type: null, expected struct Edit"},
        {"5", K::InvalidType, "invalid type: integer `5`, expected struct Edit"},
        {"\"edit\"", K::InvalidType, "invalid type: string \"edit\", expected struct Edit"},
        {"{} {}", K::TrailingCharacters, "trailing characters"},
        {"{\"rating\": 1,}", K::TrailingComma, "trailing comma"},
        {"[null, null, {}, false, null, {}, {}, null, null, {" + full_crop + ", \"straighten\": 0}, [], [], 0, \"none\", null, 1]",
         K::TrailingCharacters, "trailing characters"},
        // Null where no optional value is held.
        {R"({"crop": null})", K::InvalidType, "invalid type: null, expected struct Crop"},
        {R"({"bloom": null})", K::InvalidType, "invalid type: null, expected struct BloomParameters"},
        {R"({"lens": null})", K::InvalidType, "invalid type: null, expected struct LensEdit"},
        {R"({"develop": null})", K::InvalidType, "invalid type: null, expected struct DevelopParameters"},
        {R"({"bloom": 1})", K::InvalidType, "invalid type: integer `1`, expected struct BloomParameters"},
        {R"({"noise": "x"})", K::InvalidType, "invalid type: string \"x\", expected struct NoiseParameters"},
        {R"({"masks": null})", K::InvalidType, "invalid type: null, expected a sequence"},
        {R"({"spots": {}})", K::InvalidType, "invalid type: map, expected a sequence"},
        {R"({"develop": {"exposure": null}})", K::InvalidType, "invalid type: null, expected f32"},
        {R"({"develop": {"exposure": "1"}})", K::InvalidType, "invalid type: string \"1\", expected f32"},
        {R"({"develop": {"tone_curve": null}})", K::InvalidType, "invalid type: null, expected struct ToneCurve"},
        {R"({"develop": {"tone_curve": {"master": {}}}})", K::InvalidType, "invalid type: map, expected a sequence"},
        {R"({"develop": {"color_bands": null}})", K::InvalidType, "invalid type: null, expected struct ColorBands"},
        {R"({"preset_copy": {"film": 3}})", K::InvalidType, "invalid type: integer `3`, expected a string"},
        {R"({"color_shift": 1})", K::InvalidType, "invalid type: integer `1`, expected a boolean"},
        {R"({"color_shift": "true"})", K::InvalidType, "invalid type: string \"true\", expected a boolean"},
        // Repeated keys, even with equal values.
        {R"({"preset": "a", "preset": "a"})", K::DuplicateField, "duplicate field `preset`"},
        {R"({"develop": {"tint": 1, "tint": 2}})", K::DuplicateField, "duplicate field `tint`"},
        {R"({"sharpening": {"radius": 1, "radius": 1}})", K::DuplicateField, "duplicate field `radius`"},
        {R"({"develop": {"tone_curve": {"red": [], "red": []}}})", K::DuplicateField, "duplicate field `red`"},
        // Fixed-length arrays and pairs.
        {R"({"develop": {"vignette_frame": null}})", K::InvalidType, "invalid type: null, expected an array of length 4"},
        {R"({"develop": {"vignette_frame": [0, 0, 1]}})", K::InvalidLength, "invalid length 3, expected an array of length 4"},
        {R"({"develop": {"vignette_frame": [0, 0, 1, 1, 1]}})", K::TrailingCharacters, "trailing characters"},
        {R"({"develop": {"vignette_frame": [0, 0, 1, 1,]}})", K::TrailingComma, "trailing comma"},
        {R"({"develop": {"color_bands": {"hue": [0, 0, 0, 0, 0, 0, 0]}}})", K::InvalidLength, "invalid length 7, expected an array of length 8"},
        {R"({"develop": {"color_bands": {"hue": [0, 0, 0, 0, 0, 0, 0, 0, 0]}}})", K::TrailingCharacters, "trailing characters"},
        {R"({"develop": {"tone_curve": {"master": [[0.5]]}}})", K::InvalidLength, "invalid length 1, expected an array of length 2"},
        {R"({"develop": {"tone_curve": {"master": [{"x": 0, "y": 0}]}}})", K::InvalidType, "invalid type: map, expected an array of length 2"},
        {R"({"develop": {"tone_curve": {"master": [[0.5, null]]}}})", K::InvalidType, "invalid type: null, expected f32"},
        {R"({"develop": {"tone_curve": [[], [], [], [], []]}})", K::TrailingCharacters, "trailing characters"},
        {R"({"develop": [0, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, 0, 0, 0, [0, 0, 1, 1], 0, 0, 0, 0]})", K::TrailingCharacters, "trailing characters"},
        {R"({"sharpening": [1, 2, 3, 4, 5]})", K::TrailingCharacters, "trailing characters"},
        {R"({"spots": [{"center": [0.5]}]})", K::InvalidLength, "invalid length 1, expected an array of length 2"},
        {"{\"crop\": {" + full_crop + ", \"straighten\": 0, \"image\": [1, 1, 1]}}", K::DuplicateField, "duplicate field `image`"},
        {R"({"crop": {"image": [1], "rect": [0, 0, 1, 1]}})", K::InvalidLength, "invalid length 1, expected a tuple of size 2"},
        {R"({"crop": {"image": [1, 1, 1]}})", K::TrailingCharacters, "trailing characters"},
        // Records with required keys.
        {R"({"crop": {}})", K::MissingField, "missing field `rect`"},
        {"{\"crop\": {" + full_crop + "}}", K::MissingField, "missing field `straighten`"},
        {R"({"crop": {"aspect": 0}})", K::MissingField, "missing field `rect`"},
        {R"({"crop": {"rect": {"x0": 0, "y0": 0, "x1": 1}}})", K::MissingField, "missing field `y1`"},
        {R"({"crop": {"rect": [0, 0, 1]}})", K::InvalidLength, "invalid length 3, expected struct Rect with 4 elements"},
        {R"({"crop": [[0, 0, 1, 1], [1, 1], 0]})", K::InvalidLength, "invalid length 3, expected struct Crop with 7 elements"},
        // Integer kinds.
        {R"({"rating": 255, "flag": 1})", K::ExpectedValue, "expected value"},
        {R"({"rating": 256})", K::InvalidValue, "invalid value: integer `256`, expected u8"},
        {R"({"rating": -1})", K::InvalidValue, "invalid value: integer `-1`, expected u8"},
        {R"({"rating": 2.0})", K::InvalidType, "invalid type: floating point `2.0`, expected u8"},
        {R"({"rating": 1e2})", K::InvalidType, "invalid type: floating point `100.0`, expected u8"},
        {R"({"rating": "2"})", K::InvalidType, "invalid type: string \"2\", expected u8"},
        {R"({"rating": 18446744073709551616})", K::InvalidType, "invalid type: floating point `1.8446744073709552e+19`, expected u8"},
        {crop_with("").replace(crop_with("").find("\"aspect\": 0"), 11, "\"aspect\": -1"), K::InvalidValue, "invalid value: integer `-1`, expected usize"},
        {crop_with("").replace(crop_with("").find("\"aspect\": 0"), 11, "\"aspect\": 1.5"), K::InvalidType, "invalid type: floating point `1.5`, expected usize"},
        {crop_with("").replace(crop_with("").find("\"quarter\": 0"), 12, "\"quarter\": 256"), K::InvalidValue, "invalid value: integer `256`, expected u8"},
        {crop_with("").replace(crop_with("").find("\"quarter\": 0"), 12, "\"quarter\": 1.0"), K::InvalidType, "invalid type: floating point `1.0`, expected u8"},
        // Enumerations.
        {R"({"flag": "maybe"})", K::UnknownVariant, "unknown variant `maybe`, expected one of `none`, `pick`, `reject`"},
        {R"({"flag": "Pick"})", K::UnknownVariant, "unknown variant `Pick`, expected one of `none`, `pick`, `reject`"},
        {R"({"flag": null})", K::ExpectedValue, "expected value"},
        {R"({"flag": {}})", K::ExpectedValue, "expected value"},
        {R"({"flag": {"pick": 1}})", K::InvalidType, "invalid type: integer `1`, expected unit"},
        {R"({"flag": {"pick": null, "none": null}})", K::ExpectedValue, "expected value"},
        {R"({"raw_engine": "other"})", K::UnknownVariant, "unknown variant `other`, expected `brisco` or `apple`"},
        {R"({"white_balance": "preset"})", K::InvalidType, "invalid type: unit variant, expected newtype variant"},
        {R"({"white_balance": "daylight"})", K::UnknownVariant, "unknown variant `daylight`, expected one of `as_shot`, `auto`, `custom`, `preset`"},
        {R"({"white_balance": {"preset": 5}})", K::InvalidType, "invalid type: integer `5`, expected a string"},
        {R"({"white_balance": {"auto": null, "custom": null}})", K::ExpectedValue, "expected value"},
        {R"({"white_balance": true})", K::ExpectedValue, "expected value"},
        {R"({"spots": [{"mode": "Heal"}]})", K::UnknownVariant, "unknown variant `Heal`, expected `heal` or `clone`"},
        {R"({"spots": [{"mode": {"clone": 1}}]})", K::InvalidType, "invalid type: integer `1`, expected unit"},
        // Numbers beyond the 32-bit range could never be written back.
        {R"({"bloom": {"radius": -1e39}})", K::InvalidValue, "invalid value: floating point `-1e+39`, expected a finite f32"},
        // Nesting: the edit object plus 126 arrays is 127 levels (read), 127 arrays is one too many.
        {nest(127), K::NestingTooDeep, "nesting too deep"},
        // Syntax inside skipped values still counts.
        {R"({"unknown": [1, 2,]})", K::TrailingComma, "trailing comma"},
        {R"({"unknown": {"a" 1}})", K::ExpectedColon, "expected `:`"},
        {R"({"unknown": 01})", K::InvalidNumber, "invalid number"},
        {R"({"preset": "\q"})", K::InvalidEscape, "invalid escape"},
    };
    for (const BadInput& c : cases) {
        // Rows have no name, so the text itself identifies a failing one.
        SCOPED_TRACE(c.text);
        auto e = edit::Edit::from_json(c.text);
        // The error can only be read after a refusal. An accepted text ends the whole test here,
        // leaving the later rows untried.
        ASSERT_FALSE(e);
        // On a mismatch the full message is printed, as it includes the position that what()
        // leaves out.
        EXPECT_EQ(e.error().kind(), c.kind) << e.error().message();
        EXPECT_EQ(e.error().what(), c.what);
        // Lines count from 1, so even the empty text has to report a line.
        EXPECT_GT(e.error().line(), 0u);
    }
    // The accepting side of the limit, 127 levels. Without it, a reader that refused far shallower
    // nesting would still pass the nest(127) row.
    EXPECT_TRUE(edit::Edit::from_json(nest(126)));
}

TEST(EditJson, ErrorsCarryTheirPosition) {
    auto e = edit::Edit::from_json("{\n  \"develop\": {\n    \"exposure\": true\n  }\n}");
    ASSERT_FALSE(e);
    // The position points at the start of the offending value, counted from 1. On the third line
    // come four spaces, ten characters of quoted key, a colon and a space, so the t of true is
    // column 17.
    EXPECT_EQ(e.error().message(), "invalid type: boolean `true`, expected f32 at line 3 column 17");
    EXPECT_EQ(e.error().line(), 3u);
    EXPECT_EQ(e.error().column(), 17u);
}

}  // namespace bad_input_test
