#include "records/edit/history/step.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;
using K = json::ErrorKind;

namespace step_json_test {

// Uses EXPECT and not ASSERT because the function returns a value. A failed write is therefore
// recorded, and the text of whatever reached the list is still returned.
std::string stored_text(const std::vector<edit::Step>& steps) {
    std::vector<json::Value> values;
    EXPECT_TRUE(edit::Step::to_value(steps, values));
    return json::to_compact_text(json::Value(std::move(values)));
}

// Can fail at two stages, and both errors come back in the same Result: a syntax error from the
// parser, or a wrong shape from Step::from_json. Text that is not valid JSON never reaches the
// second stage.
json::Result<std::vector<edit::Step>> read_text(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return std::unexpected(value.error());
    return edit::Step::from_json(std::move(*value));
}

// Holds values that make the written form easy to tell apart. 0.1f and 0.4f have no exact binary
// form, so their widened digits show in the text, and the mask carries one stroke and one fill so
// that both kinds of paint are written. The exact strings in the first test depend on these
// numbers, so change them together.
edit::Step sample_step() {
    edit::Step s;
    s.at = 1700000000123;
    s.label = "Exposure +0.50";
    s.edit.develop.exposure = 0.1f;
    s.edit.rating = 4;
    edit::Mask m;
    m.id = 7;
    m.opacity = 0.4f;
    m.shape.value = edit::MaskShape::Linear{{0.25f, 0.5f}, {0.75f, 0.5f}};
    // Paint operations are held through shared pointers to const, so copying a mask copies the
    // pointers and not the strokes. SharedPaintIsCopiedPerOccurrence builds on this.
    m.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{edit::Stroke{0.1f, 0.5f, 1.0f, false, {{1, 2}}}}));
    // The result of Fill::make is dereferenced without a check, so the size and the bytes must be
    // ones it accepts: 2 by 1 pixels and two bytes.
    m.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(2, 1, {0, 255})}));
    s.edit.masks.push_back(m);
    s.merge_key = "exposure";
    return s;
}

TEST(StepValue, EnvelopeSortedKeysAndWidenedFloats) {
    const edit::Step step = sample_step();
    const std::string text = stored_text({step});
    // rfind with position 0 can match only at the start, so this is a prefix test. A float is
    // written with the digits of its 64-bit value, which is why 0.4f appears as
    // 0.4000000059604645.
    EXPECT_EQ(text.rfind(R"([{"at":1700000000123,"edit":{"bloom":{"amount":0.0,"radius":0.4000000059604645,"threshold":0.75},"color_shift":false,"crop":)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("exposure":0.10000000149011612)"), std::string::npos);
    EXPECT_NE(text.find(R"("masks":[{"adjust":{"brightness":0.0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("id":7,"invert":false,"kind":"brush","name":"","opacity":0.4000000059604645,"paint":[{"erase":false,"flow":1.0,"hardness":0.5,"op":"stroke","points":"AQACAA==","radius":0.10000000149011612},{"op":"fill","png":")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("size":[2,1]}],"shape":{"end":[0.75,0.5],"start":[0.25,0.5],"type":"linear"},"visible":true}])"), std::string::npos);
    // The keys of a step are sorted, so label comes last and is followed at once by the closing
    // brackets. A stored merge_key would sort after label and break this match.
    EXPECT_NE(text.find(R"("preset":null,"preset_copy":null,"rating":4,"raw_engine":null,"sharpening":null,"spots":[],"white_balance":null},"label":"Exposure +0.50"}])"),
              std::string::npos)
        << text;

    auto back = read_text(text);
    ASSERT_TRUE(back) << back.error().message();
    ASSERT_EQ(back->size(), 1u);
    // The original has a merge_key and the step read back has none, yet they compare equal, so
    // equality of steps leaves that field out.
    EXPECT_EQ((*back)[0], step);
    EXPECT_FALSE((*back)[0].merge_key);
    // Exact comparison is right here: every float fits a double without loss, so narrowing the
    // widened number gives the same float again.
    EXPECT_EQ((*back)[0].edit.develop.exposure, 0.1f);

    // The same edit as pretty text reads back to the same edit.
    auto pretty = step.edit.to_pretty_json();
    ASSERT_TRUE(pretty);
    EXPECT_EQ(*edit::Edit::from_json(*pretty), (*back)[0].edit);
}

TEST(StepValue, ListsAndTimes) {
    EXPECT_EQ(stored_text({}), "[]");
    EXPECT_TRUE(read_text("[]")->empty());

    edit::Step before;
    // Times are signed, so one below zero has to survive the trip as well.
    before.at = -5;
    before.label = "Opened";
    edit::Step plain;
    plain.label = "Saved edit";
    const std::string text = stored_text({before, plain});
    EXPECT_EQ(text.rfind(R"([{"at":-5,"edit":{)", 0), 0u);
    auto back = read_text(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].at, -5);
    EXPECT_EQ((*back)[1].label, "Saved edit");
    // Guards the unit: a clock that counted in seconds would give a number far below this bound.
    // It also needs the machine's clock to be roughly right.
    EXPECT_GT(edit::now_in_milliseconds(), 1600000000000);
}

TEST(StepValue, SharedPaintIsCopiedPerOccurrence) {
    edit::Step a = sample_step();
    // push_back of an element of the same vector is allowed by the standard library, even when the
    // vector has to grow. The two masks now point at the same two paint operations, and the copy
    // in b brings the number of uses of each to four.
    a.edit.masks.push_back(a.edit.masks[0]);
    edit::Step b = a;
    std::vector<json::Value> values;
    ASSERT_TRUE(edit::Step::to_value(std::vector<edit::Step>{a, b}, values));
    ASSERT_EQ(values.size(), 2u);
    for (const auto& step : values) {
        // The path goes through nested objects by key. The result is a pointer, so it is checked
        // before the masks are read.
        const auto* masks = step.at_pointer("/edit/masks");
        ASSERT_TRUE(masks);
        ASSERT_EQ(masks->as_array().size(), 2u);
        for (const auto& m : masks->as_array()) {
            const auto& paint = m.find("paint")->as_array();
            // A writer that moved a shared operation into the first place it is used, or wrote it
            // only once, would leave a later mask short of its two entries.
            ASSERT_EQ(paint.size(), 2u);
            EXPECT_EQ(paint[0].find("op")->as_string(), "stroke");
            EXPECT_EQ(paint[1].find("op")->as_string(), "fill");
        }
    }
}

// Writing a step does not fail on NaN, unlike edit_to_value, which refuses such an edit. The
// number ends up as null in the text, and null is not accepted where a float is expected, so the
// loss shows only on reading.
TEST(StepValue, NonFiniteNumbersWriteButNeverRead) {
    edit::Step s;
    s.label = "x";
    s.edit.develop.tint = std::nanf("");
    std::vector<json::Value> values;
    // A span over one object passes a single step without building a vector.
    ASSERT_TRUE(edit::Step::to_value(std::span<const edit::Step>(&s, 1), values));
    const std::string text = json::to_compact_text(json::Value(std::move(values)));
    EXPECT_NE(text.find(R"("tint":null)"), std::string::npos);
    auto back = read_text(text);
    ASSERT_FALSE(back);
    EXPECT_EQ(back.error().what(), "invalid type: null, expected f32");
}

TEST(StepValue, EditKeysAsAValueReadsThem) {
    // The first step has its keys out of order and an unknown key, note, which is ignored. The
    // second is an array, whose entries are taken by position as at, label and edit.
    auto steps = read_text(R"([{"label": "x", "at": 1, "edit": {"flag": {"pick": null}, "raw_engine": null, "white_balance": {"preset": "Daylight"}, "rating": 1, "rating": 3}, "note": [1, {"a": null}]}, [2, "y", {}]])");
    ASSERT_TRUE(steps) << steps.error().message();
    ASSERT_EQ(steps->size(), 2u);
    const edit::Edit& e = (*steps)[0].edit;
    EXPECT_EQ(e.flag, edit::PhotoFlag::Pick);
    EXPECT_FALSE(e.raw_engine);
    EXPECT_EQ(e.white_balance, edit::WhiteBalanceMode::named("Daylight"));
    EXPECT_EQ(e.rating, 3);  // the last repeated key counts
    EXPECT_EQ((*steps)[1].at, 2);
    // An empty edit object is complete: each field that is absent takes its default.
    EXPECT_EQ((*steps)[1].edit, edit::Edit::defaults());
}

TEST(StepValue, BadSteps) {
    struct Case {
        const char* text;
        K kind;
        const char* what;
    };
    // The rows go from the outside in: the list, the step, its own fields, then the edit. When
    // several fields are missing the first is named, so an empty step reports `at`. Whole numbers
    // written with a point or an exponent count as floating point, so 1e3 is refused as 1000.0,
    // and 9223372036854775808 is one more than the largest i64.
    const Case cases[] = {
        {R"({"at": 1})", K::InvalidType, "invalid type: map, expected a sequence"},
        {"null", K::InvalidType, "invalid type: null, expected a sequence"},
        {"[null]", K::InvalidType, "invalid type: null, expected struct Step"},
        {R"(["step"])", K::InvalidType, "invalid type: string \"step\", expected struct Step"},
        {"[{}]", K::MissingField, "missing field `at`"},
        {R"([{"at": 1, "edit": {}}])", K::MissingField, "missing field `label`"},
        {R"([{"at": 1, "label": ""}])", K::MissingField, "missing field `edit`"},
        {R"([[1, "x"]])", K::InvalidLength, "invalid length 2, expected struct Step with 3 elements"},
        {R"([[1, "x", {}, 4]])", K::InvalidLength, "invalid length 4, expected fewer elements in array"},
        {R"([{"at": 1.0, "label": "", "edit": {}}])", K::InvalidType, "invalid type: floating point `1.0`, expected i64"},
        {R"([{"at": 1e3, "label": "", "edit": {}}])", K::InvalidType, "invalid type: floating point `1000.0`, expected i64"},
        {R"([{"at": 9223372036854775808, "label": "", "edit": {}}])", K::InvalidValue, "invalid value: integer `9223372036854775808`, expected i64"},
        {R"([{"at": "1", "label": "", "edit": {}}])", K::InvalidType, "invalid type: string \"1\", expected i64"},
        {R"([{"at": 1, "label": 5, "edit": {}}])", K::InvalidType, "invalid type: integer `5`, expected a string"},
        {R"([{"at": 1, "label": "", "edit": null}])", K::InvalidType, "invalid type: null, expected struct Edit"},
        {R"([{"at": 1, "label": "", "edit": {"flag": null}}])", K::InvalidType, "invalid type: null, expected string or map"},
        {R"([{"at": 1, "label": "", "edit": {"white_balance": {"preset": "a", "auto": null}}}])", K::InvalidValue, "invalid value: map, expected map with a single key"},
        {R"([{"at": 1, "label": "", "edit": {"masks": [{"paint": ["0123456789abcdef"]}]}}])", K::InvalidType, "invalid type: string \"0123456789abcdef\", expected internally tagged enum PaintOp"},
        {R"([{"at": 1, "label": "", "edit": {}}, {"at": 2}])", K::MissingField, "missing field `label`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = read_text(c.text);
        // Has to be fatal, because error() may not be called on a result that holds a value.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind(), c.kind) << r.error().message();
        EXPECT_EQ(r.error().what(), c.what);
        // Shows that the text parsed and that the step reader refused it, since the parser counts
        // lines from 1.
        EXPECT_EQ(r.error().line(), 0u);
    }
}

}  // namespace step_json_test
