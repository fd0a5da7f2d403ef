/*
 * Checks how an edit is read from JSON and written back: the exact default text, the accepted
 * shorthand forms, and the refusal of numbers that could not be read again. Most tests pass a
 * literal through the read helper and compare fields, then often write the result and look for a
 * piece of the text. The last two cover unreadable values, where the check that only walks the
 * edit and the writer must name the same field path.
 */
#include "records/edit/edit.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/text_reader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;

namespace edit_json_test {

// Binary mode keeps line ends as they are, which an exact comparison needs. A missing file gives
// an empty string and no error, so callers have to check for that.
std::string read_data(const char* name) {
    std::ifstream in(std::string(VANTREL_RECORDS_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// On a failed read the test is marked as failed but goes on with a default edit, so the caller
// never dereferences an error.
edit::Edit read(std::string_view text) {
    auto e = edit::Edit::from_json(text);
    EXPECT_TRUE(e) << (e ? "" : e.error().message());
    return e ? *e : edit::Edit{};
}

TEST(EditJson, DefaultEditPrettyTextIsExact) {
    const std::string golden = read_data("default_edit.json");
    ASSERT_FALSE(golden.empty());
    auto text = edit::Edit::defaults().to_pretty_json();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, golden);
    EXPECT_EQ(read(golden), edit::Edit::defaults());
    // The compact form is the same text without white space.
    std::string squeezed;
    // Spaces inside strings must stay, so each quote flips the state. An escaped quote would flip
    // it wrongly; this works only while the default text has none.
    bool in_string = false;
    for (char c : golden) {
        if (c == '"') in_string = !in_string;
        if (in_string || (c != ' ' && c != '\n')) squeezed += c;
    }
    EXPECT_EQ(edit::Edit::defaults().to_compact_json(), squeezed);
}

TEST(EditJson, EmptyFormsReadAsTheDefaultEdit) {
    for (const char* text : {"{}", "[]", " \t\r\n{ }\n", "{\"preset\": null, \"raw_engine\": null, \"noise\": null}"})
        EXPECT_EQ(read(text), edit::Edit::defaults()) << text;
    EXPECT_FALSE(edit::Edit::defaults().is_edited());
}

// A missing "develop" takes the edit's own default, 209, but an empty one takes the record's
// default, 29. So `{"develop": {}}` differs from the default edit and counts as edited.
TEST(EditJson, TwoHueCentreDefaults) {
    EXPECT_EQ(edit::DevelopParameters::defaults().hue_center, 29.0f);
    EXPECT_EQ(edit::Edit::defaults().develop.hue_center, 209.0f);
    EXPECT_EQ(read("{}").develop.hue_center, 209.0f);
    const edit::Edit with_empty_develop = read(R"({"develop": {}})");
    EXPECT_EQ(with_empty_develop.develop.hue_center, 29.0f);
    EXPECT_EQ(with_empty_develop.develop, edit::DevelopParameters::defaults());
    EXPECT_TRUE(with_empty_develop.is_edited());
    EXPECT_EQ(edit::DevelopParameters::defaults().white_reference, 153.7515411376953f);
}

TEST(EditJson, OwnKeys) {
    edit::Edit expected;
    expected.rating = 5;
    EXPECT_EQ(read(R"({"rating": 5})"), expected);

    // Choices given as an object with a null value read like plain names, and are written back as
    // plain names. Unknown keys are skipped with all that is nested in them.
    const edit::Edit e = read(R"({
        "raw_engine": {"apple": null}, "flag": {"reject": null}, "rating": 255,
        "white_balance": {"auto": null}, "color_shift": true, "preset": "Velvia \"50\"",
        "unknown": {"nested": [1, {"x": [true, null]}], "more": "text"}
    })");
    EXPECT_EQ(e.raw_engine, edit::RawEngine::Apple);
    EXPECT_EQ(e.flag, edit::PhotoFlag::Reject);
    EXPECT_EQ(e.rating, 255);
    ASSERT_TRUE(e.white_balance);
    EXPECT_EQ(e.white_balance->kind, edit::WhiteBalanceMode::Kind::Auto);
    EXPECT_TRUE(e.color_shift);
    EXPECT_EQ(e.preset, "Velvia \"50\"");
    const std::string text = e.to_compact_json();
    EXPECT_NE(text.find(R"("white_balance":"auto")"), std::string::npos);
    EXPECT_NE(text.find(R"("flag":"reject","raw_engine":"apple")"), std::string::npos);

    // A named preset carries a value, so it keeps its object form when written, unlike "auto".
    const edit::Edit named = read(R"({"white_balance": {"preset": "Cloudy"}})");
    ASSERT_TRUE(named.white_balance);
    EXPECT_EQ(*named.white_balance, edit::WhiteBalanceMode::named("Cloudy"));
    auto pretty = named.to_pretty_json();
    ASSERT_TRUE(pretty);
    EXPECT_NE(pretty->find("  \"white_balance\": {\n    \"preset\": \"Cloudy\"\n  },\n"), std::string::npos);
}

TEST(EditJson, HueShiftIsKeptWhileColourShiftIsOff) {
    const edit::Edit e = read(R"({"color_shift": false, "develop": {"hue_shift": 30}})");
    EXPECT_EQ(e.develop.hue_shift, 30.0f);
    EXPECT_EQ(read(*e.to_pretty_json()).develop.hue_shift, 30.0f);
    // The stored value stays at 30; only the parameters handed to the stages have it set to 0
    // while colour shift is off.
    EXPECT_EQ(e.stage_parameters(edit::DevelopParameters::defaults()).hue_shift, 0.0f);
}

TEST(EditJson, RecordsReadFromArrays) {
    // Array items fill the fields by position, and those left out keep the record's defaults:
    // bloom [0.3] becomes 0.3, 0.75, 0.4. A develop array starts from the record's defaults too,
    // hence a hue centre of 29 and not 209.
    const edit::Edit e = read(R"({
        "develop": [10],
        "bloom": [0.3],
        "crop": [[0, 0, 6000, 4000], [6000, 4000], 3, false, true, 1, -2.5],
        "lens": [false, [1, 2]],
        "sharpening": [1],
        "spots": [[[0.1, 0.2], [0.3, 0.4], 0.05, 0, 0.5, {"clone": null}]]
    })");
    EXPECT_EQ(e.develop.temperature, 10.0f);
    EXPECT_EQ(e.develop.hue_center, 29.0f);
    EXPECT_EQ(e.bloom, (edit::BloomParameters{0.3f, 0.75f, 0.4f}));
    EXPECT_EQ(e.crop.rect, (edit::Rect{0, 0, 6000, 4000}));
    EXPECT_EQ(e.crop.image, (edit::Pair{6000, 4000}));
    EXPECT_EQ(e.crop.aspect, 3u);
    EXPECT_FALSE(e.crop.locked);
    EXPECT_TRUE(e.crop.portrait);
    EXPECT_EQ(e.crop.quarter, 1);
    EXPECT_EQ(e.crop.straighten, -2.5f);
    EXPECT_FALSE(e.lens.profile);
    EXPECT_EQ(e.lens.sliders.red, 2.0f);
    EXPECT_EQ(e.sharpening, (edit::SharpenParameters{1.0f, 1.0f, 0.25f, 0.0f}));
    ASSERT_EQ(e.spots.size(), 1u);
    EXPECT_EQ(e.spots[0].mode, edit::HealMode::Clone);
    EXPECT_EQ(e.spots[0].feather, 0.0f);

    // An empty curve stays empty, while a missing one becomes the identity. Points are kept as
    // given, so the three of the master curve are neither sorted nor stripped of the repeated 0,
    // 0.
    const edit::Edit bands = read(R"({"develop": {"color_bands": [[0.1, 0, 0, 0, 0, 0, 0, 0]],
                                                  "tone_curve": {"red": [], "master": [[1, 1], [0, 0], [0, 0]]}}})");
    EXPECT_EQ(bands.develop.color_bands.hue[0], 0.1f);
    EXPECT_EQ(bands.develop.color_bands.saturation, (std::array<float, 8>{}));
    EXPECT_TRUE(bands.develop.tone_curve.red.points.empty());
    EXPECT_EQ(bands.develop.tone_curve.master.points.size(), 3u);
    EXPECT_EQ(bands.develop.tone_curve.green, edit::CurvePoints::identity());
    auto pretty = bands.to_pretty_json();
    ASSERT_TRUE(pretty);
    EXPECT_NE(pretty->find("\"red\": [],\n"), std::string::npos);
}

TEST(EditJson, OptionalRecordsStayPresentOrAbsent) {
    // An empty object makes the record present with its defaults, which is not the same as absent;
    // both states must survive writing and reading.
    const edit::Edit e = read(R"({"noise": {}, "preset_copy": {"film": ""}})");
    ASSERT_TRUE(e.noise);
    EXPECT_EQ(*e.noise, edit::NoiseParameters{});
    EXPECT_FALSE(e.sharpening);
    ASSERT_TRUE(e.preset_copy);
    EXPECT_EQ(e.preset_copy->film, "");
    EXPECT_EQ(e.preset_copy->adjustments, edit::DevelopParameters::defaults());
    const edit::Edit back = read(*e.to_pretty_json());
    EXPECT_EQ(back, e);
}

TEST(EditJson, DevelopParametersAsAPresetsAdjustments) {
    edit::DevelopParameters d;
    d.exposure = 1.25f;
    json::Writer out(json::Style::Pretty);
    out.begin_object();
    d.to_json(out, "adjustments");
    out.end_object();
    const std::string text = out.take();
    EXPECT_EQ(text.rfind("{\n  \"adjustments\": {\n    \"temperature\": 0.0,\n", 0), 0u);
    json::TextReader in(text);
    ASSERT_TRUE(in.begin_object());
    std::string key;
    // The key has to be taken first, because from_json reads the value that follows it from the
    // same reader.
    ASSERT_TRUE(*in.next_key(key));
    auto back = edit::DevelopParameters::from_json(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
}

// The history's check walks the edit without writing it (mask fills are never encoded) and
// names the same field the writer would.
TEST(EditJson, TheCheckNamesTheFieldTheWriterWould) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto with_masks = [] {
        edit::Edit e;
        // The fill has 131072 pixels, the first 65536 of them 255 and the rest 0. Together with
        // the stroke and a second mask, it gives the paths below indices other than 0 to get
        // right.
        std::vector<std::uint8_t> half(512 * 256, 0);
        std::fill(half.begin(), half.begin() + half.size() / 2, 255);
        edit::Mask brush;
        brush.name = "Brush 1";
        brush.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(512, 256, half)}));
        brush.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{edit::Stroke{20, 0.5f, 1, false, {{3, 4}, {9, 9}}}}));
        e.masks.push_back(brush);
        e.masks.push_back(edit::Mask{});
        return e;
    };
    struct Case {
        const char* field;
        std::function<void(edit::Edit&)> spoil;
    };
    // Each case spoils one field of a fresh edit, and the first spoils none. Paint operations are
    // shared as const, so the stroke is replaced whole and not changed in place. The byte 0xff
    // never occurs in UTF-8, which makes the name unreadable although it is no number.
    const Case cases[] = {
        {nullptr, [](edit::Edit&) {}},
        {"develop.exposure", [&](edit::Edit& e) { e.develop.exposure = nan; }},
        {"masks.1.adjust.exposure", [&](edit::Edit& e) { e.masks[1].adjust.exposure = nan; }},
        {"masks.0.paint.1.radius", [](edit::Edit& e) {
             e.masks[0].paint[1] = std::make_shared<const edit::PaintOp>(
                 edit::PaintOp{edit::Stroke{std::numeric_limits<float>::infinity(), 0.5f, 1, false, {}}});
         }},
        {"masks.0.name", [](edit::Edit& e) { e.masks[0].name = "bad \xff name"; }},
        {"crop.straighten", [&](edit::Edit& e) { e.crop.straighten = nan; }},
    };
    for (const auto& c : cases) {
        auto e = with_masks();
        c.spoil(e);
        json::Writer written(json::Style::Compact);
        (void)edit::write_json(written, e);
        EXPECT_EQ(written.first_unreadable(), e.unreadable_field()) << (c.field ? c.field : "none");
        EXPECT_EQ(e.unreadable_field(), c.field ? std::optional<std::string>(c.field) : std::nullopt);
    }
}

// A NaN or infinity must never be stored: the text could not be read back.
TEST(EditJson, NonFiniteNumbersNeverReachTheText) {
    edit::Edit e;
    e.develop.vignette_frame[2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(e.unreadable_field(), "develop.vignette_frame.2");
    auto text = e.to_pretty_json();
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind(), json::ErrorKind::Unwritable);
    EXPECT_NE(text.error().message().find("develop.vignette_frame.2"), std::string::npos);

    edit::Edit spot;
    spot.spots.push_back(edit::HealSpot{});
    spot.spots[0].radius = std::numeric_limits<float>::infinity();
    EXPECT_EQ(spot.unreadable_field(), "spots.0.radius");
    EXPECT_FALSE(spot.to_pretty_json());
    EXPECT_FALSE(edit::Edit::defaults().unreadable_field());

    // The compact cache-key form still writes such an edit, as null, and that never reads.
    EXPECT_FALSE(edit::Edit::from_json(e.to_compact_json()));

    // Out-of-range numbers are refused where edits come in.
    auto huge = edit::Edit::from_json(R"({"develop": {"exposure": 1e39}})");
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().kind(), json::ErrorKind::InvalidValue);
    EXPECT_EQ(huge.error().what(), "invalid value: floating point `1e+39`, expected a finite f32");
    EXPECT_TRUE(edit::Edit::from_json(R"({"develop": {"exposure": 3.4028235e38, "tint": 1e-50}})"));
}

}  // namespace edit_json_test
