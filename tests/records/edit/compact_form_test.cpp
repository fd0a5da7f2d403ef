/*
 * Pins down the one-line JSON written for develop parameters and whole edits: exact bytes for the
 * defaults, null for NaN, and no white space outside strings. develop_entry wraps a develop object
 * in a small outer object, so its text can be compared alone or searched for inside an edit's
 * line. painted builds edits with a stroke of chosen length and a fill, and the last test joins
 * the pieces handed to a callback and compares them with the text returned whole.
 */
#include "records/edit/edit.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/json/writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;

namespace compact_form_test {

std::string develop_entry(const edit::DevelopParameters& d, std::string_view key) {
    json::Writer out(json::Style::Compact);
    out.begin_object();
    // A member ahead of the requested key makes the result show the separating comma too.
    out.key("first");
    out.value_bool(true);
    d.to_compact_json(out, key);
    out.end_object();
    return out.take();
}

TEST(CompactDevelop, DefaultRecordBytes) {
    // An exact match fixes member order and number format: whole values keep one decimal, as in
    // 29.0, and 153.75154 appears without the extra digits of a double.
    EXPECT_EQ(develop_entry(edit::DevelopParameters::defaults(), "develop"),
              R"({"first":true,"develop":{"temperature":0.0,"white_reference":153.75154,"tint":0.0,"exposure":0.0,)"
              R"("brightness":0.0,"contrast":1.0,"highlights":0.0,"shadows":0.0,"gamma":1.0,)"
              R"("tone_curve":{"master":[[0.0,0.0],[1.0,1.0]],"red":[[0.0,0.0],[1.0,1.0]],"green":[[0.0,0.0],[1.0,1.0]],"blue":[[0.0,0.0],[1.0,1.0]]},)"
              R"("saturation":1.0,"vibrance":0.0,"color_depth":0.0,"blue_depth":0.0,"hue_shift":0.0,"hue_center":29.0,"hue_range":60.0,)"
              R"("color_bands":{"hue":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"saturation":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"luminance":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]},)"
              R"("clarity":0.0,"dehaze":0.0,"vignette_amount":0.0,"vignette_midpoint":0.5,"vignette_feather":0.5,)"
              R"("vignette_frame":[0.0,0.0,1.0,1.0],"vignette_rotation":0.0,"grain_amount":0.0,"grain_size":1.5}})");
}

TEST(CompactDevelop, EmptyCurvesNonFiniteValuesAndStability) {
    edit::DevelopParameters d;
    d.tone_curve.red.points.clear();
    // JSON has no literal for NaN, so null has to stand in its place.
    d.temperature = std::nanf("");
    d.exposure = 0.1f;
    const std::string text = develop_entry(d, "develop");
    EXPECT_NE(text.find(R"("temperature":null,)"), std::string::npos);
    EXPECT_NE(text.find(R"("exposure":0.1,)"), std::string::npos);
    EXPECT_NE(text.find(R"("master":[[0.0,0.0],[1.0,1.0]],"red":[],"green":[[0.0,0.0],[1.0,1.0]])"), std::string::npos);
    EXPECT_EQ(text.find_first_of(" \t\n"), std::string::npos);
    EXPECT_EQ(text, develop_entry(d, "develop"));
    const std::string adjustments = develop_entry(d, "adjustments");
    // 10 and 14 are the lengths of the two keys with quotes and colon, so both tails start at the
    // opening brace and must agree whatever the key.
    EXPECT_EQ(text.substr(text.find("\"develop\":") + 10), adjustments.substr(adjustments.find("\"adjustments\":") + 14));
}

TEST(CompactEdit, EveryChangeChangesTheKey) {
    edit::Edit e;
    e.preset_copy = edit::PresetCopy{};
    e.preset_copy->adjustments.exposure = 0.5f;
    edit::Mask m;
    m.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{edit::Stroke{0.1f, 0.5f, 1.0f, false, {{3, 4}}}}));
    e.masks.push_back(m);
    const std::string before = e.to_compact_json();
    EXPECT_EQ(before.find_first_of(" \t\n"), std::string::npos);
    EXPECT_EQ(before, edit::Edit(e).to_compact_json());
    // The develop parameters inside the line are the compact develop form.
    EXPECT_NE(before.find(develop_entry(e.preset_copy->adjustments, "adjustments").substr(14)), std::string::npos);
    EXPECT_NE(before.find(R"("points":"AwAEAA==")"), std::string::npos);

    edit::Edit changed = e;
    changed.masks[0].opacity = 0.99f;
    EXPECT_NE(changed.to_compact_json(), before);
    // The compact line is the pretty text without its white space.
    std::string squeezed;
    bool in_string = false;
    const std::string pretty = *e.to_pretty_json();
    for (char c : pretty) {
        // The flag flips at each quote character, which works as long as no string in this edit
        // holds an escaped quote.
        if (c == '"') in_string = !in_string;
        if (!in_string && (c == ' ' || c == '\n')) continue;
        squeezed += c;
    }
    EXPECT_EQ(before, squeezed);
}

edit::Edit painted(std::size_t points, bool packed_fill) {
    edit::Edit e;
    e.develop.exposure = 0.25f;
    edit::Mask m;
    // Quotes, a line break and non-ASCII characters send the name through string escaping in both
    // ways of writing.
    m.name = "brush \"ä\"\n✓";
    edit::Stroke stroke{0.1f, 0.5f, 1.0f, false, {}};
    // The casts wrap at 65536: i * 31 does so first at i = 2115, which gives 29, so long strokes
    // cover the whole 16-bit range across.
    for (std::size_t i = 0; i < points; ++i)
        stroke.points.push_back({static_cast<std::uint16_t>(i * 31), static_cast<std::uint16_t>(i / 3)});
    // The stroke must go in before the fill, because the last test reads paint[0] as a Stroke and
    // std::get throws on another alternative.
    m.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{std::move(stroke)}));
    std::vector<std::uint8_t> pixels(300 * 200);
    // The product and the quotient bind tighter than ^, so the row number is mixed into each
    // value: pixel 301 gives 3913 ^ 1 = 3912, stored as 72.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 13 ^ i / 300);
    auto fill = *edit::Fill::make(300, 200, pixels);
    if (packed_fill) {
        std::vector<std::uint8_t> png;
        EXPECT_TRUE(edit::masks::encode_fill_png(png, pixels, 300, 200));
        edit::masks::FillBudget budget;
        fill = *edit::masks::pack_fill_png(std::move(png), 300, 200, budget);
    }
    m.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{std::move(fill)}));
    e.masks.push_back(std::move(m));
    return e;
}

// The compact text handed out in pieces is the text written whole, and no piece is near the
// size of a long stroke's text.
TEST(CompactEdit, TextInPiecesIsTheWholeText) {
    // 300,001 points of two 16-bit coordinates are about 1.2 MB, far above the piece limit below,
    // so a long stroke has to be split.
    const std::pair<const char*, edit::Edit> cases[] = {
        {"default", edit::Edit{}},
        {"short stroke, fill as pixels", painted(3, false)},
        {"long stroke, fill as pixels", painted(300'001, false)},
        {"long stroke, packed fill", painted(300'001, true)},
    };
    for (const auto& [name, e] : cases) {
        SCOPED_TRACE(name);
        std::string joined;
        std::size_t largest = 0;
        // A view doesn't own its text, so the piece is appended during the call and not kept for
        // later.
        e.to_compact_json([&](std::string_view piece) {
            joined += piece;
            largest = std::max(largest, piece.size());
        });
        const std::string whole = e.to_compact_json();
        EXPECT_EQ(joined, whole);
        EXPECT_LE(largest, std::size_t{128} << 10);
        if (!e.masks.empty()) {
            // The points encoded in one call are the reference, so a seam between pieces may leave
            // no trace inside the string.
            const auto& stroke = std::get<edit::Stroke>(e.masks[0].paint[0]->value);
            EXPECT_NE(whole.find("\"points\":\"" + edit::Stroke::encode_points(stroke.points) + "\""), std::string::npos);
        }
    }
}

}  // namespace compact_form_test
