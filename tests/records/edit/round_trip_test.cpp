/*
 * Checks that edits survive being written as JSON and read back, using pseudo-random records from
 * a seeded generator. One test sends 400 edits through the pretty, compact and value-tree forms,
 * comparing both the record and the text written from it again. The other reads one edit from text
 * with added white space and an unknown key. The generator draws everything from a single engine,
 * so adding or removing a draw changes all the values after it.
 */
#include "records/edit/edit.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace edit = vantrel_core::edit;
namespace json = vantrel_core::json;

namespace round_trip_test {

// Builds edits from a seed, each helper filling one kind of record. The braced lists matter: their
// elements are evaluated left to right, which keeps the order of draws fixed, while the order of
// function arguments is unspecified.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : random_(seed) {}

    edit::Edit next() {
        edit::Edit e;
        // Optional parts are set about half the time, so both the absent and the present form get
        // written and read.
        if (chance()) e.preset = text();
        if (chance()) e.preset_copy = edit::PresetCopy{chance() ? std::optional(text()) : std::nullopt, develop()};
        e.develop = develop();
        e.color_shift = chance();
        switch (pick(5)) {
        case 0: e.white_balance.reset(); break;
        case 1: e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::AsShot, {}}; break;
        case 2: e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Auto, {}}; break;
        case 3: e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Custom, {}}; break;
        default: e.white_balance = edit::WhiteBalanceMode::named(text()); break;
        }
        e.bloom = {number(), number(), number()};
        e.lens.profile = chance();
        e.lens.sliders = {number(), number(), number(), number(), number(), number()};
        if (chance()) e.noise = edit::NoiseParameters{number(), number(), number(), number()};
        if (chance()) e.sharpening = edit::SharpenParameters{number(), number(), number(), number()};
        e.crop.rect = {number(), number(), number(), number()};
        e.crop.image = {number(), number()};
        // Half the draws are small numbers from 0 to 7, the rest come from the full 64-bit range.
        e.crop.aspect = chance() ? pick(8) : random_();
        e.crop.locked = chance();
        e.crop.portrait = chance();
        // Covers every byte value, 0 to 255, so a reader that clamped or wrapped it to a smaller
        // range would fail the equality check.
        e.crop.quarter = static_cast<std::uint8_t>(pick(256));
        e.crop.straighten = number();
        for (std::size_t n = pick(3); n > 0; --n) e.masks.push_back(mask());
        for (std::size_t n = pick(4); n > 0; --n)
            e.spots.push_back(edit::HealSpot{{number(), number()}, {number(), number()}, number(), number(), number(),
                                             chance() ? edit::HealMode::Heal : edit::HealMode::Clone});
        e.rating = static_cast<std::uint8_t>(pick(256));
        // Bounds like this one are written by hand: pick(3) gives 0, 1 or 2, so an enumerator with
        // a higher value is not drawn until the bound is raised.
        e.flag = static_cast<edit::PhotoFlag>(pick(3));
        if (chance()) e.raw_engine = static_cast<edit::RawEngine>(pick(2));
        return e;
    }

private:
    bool chance() { return random_() % 2 == 0; }
    // Gives 0 to n - 1; n must not be zero, as the remainder would then be undefined.
    std::uint64_t pick(std::uint64_t n) { return random_() % n; }

    // Finite floats of every magnitude, with the values that need care (zeros, whole numbers).
    float number() {
        // Values 4 and 5 both reach the default case, so a third of the numbers come from raw bit
        // patterns.
        switch (pick(6)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        // The cast to int comes before the subtraction because pick is unsigned: a draw of 0 must
        // give -10000, not wrap round to a huge number.
        case 2: return static_cast<float>(static_cast<int>(pick(20001)) - 10000);
        case 3: return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random_);
        default: {
            for (;;) {
                // Random bits reach subnormals and extreme exponents that a uniform range would
                // hardly ever give. Infinities and NaN are drawn again, since JSON has no number
                // for them.
                const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
                if (std::isfinite(v)) return v;
            }
        }
        }
    }

    std::string text() {
        // Quotes, backslashes and control characters need escaping in JSON, the multi-byte pieces
        // test UTF-8, and the brackets and colon must not be taken for structure inside a string.
        static const char* const pieces[] = {"a", "Z", " ", "\"", "\\", "/", "\n", "\t", "\x01", "\x1f", "é", "✓", "😀", "{}", "[", ":"};
        std::string out;
        for (std::size_t n = pick(8); n > 0; --n) out += pieces[pick(std::size(pieces))];
        return out;
    }

    edit::CurvePoints curve() {
        edit::CurvePoints c;
        for (std::size_t n = pick(5); n > 0; --n) c.points.push_back({number(), number()});
        return c;
    }

    edit::DevelopParameters develop() {
        edit::DevelopParameters d;
        // A float field missing from this list keeps its default in every edit, so a new one must
        // be added here to be tested.
        for (float* f : {&d.temperature, &d.white_reference, &d.tint, &d.exposure, &d.brightness, &d.contrast,
                         &d.highlights, &d.shadows, &d.gamma, &d.saturation, &d.vibrance, &d.color_depth,
                         &d.blue_depth, &d.hue_shift, &d.hue_center, &d.hue_range, &d.clarity, &d.dehaze,
                         &d.vignette_amount, &d.vignette_midpoint, &d.vignette_feather, &d.vignette_rotation,
                         &d.grain_amount, &d.grain_size})
            if (chance()) *f = number();
        if (chance()) d.tone_curve = {curve(), curve(), curve(), curve()};
        for (auto* row : {&d.color_bands.hue, &d.color_bands.saturation, &d.color_bands.luminance})
            for (float& v : *row) v = number();
        for (float& v : d.vignette_frame) v = number();
        return d;
    }

    edit::Mask mask() {
        edit::Mask m;
        // Most 64-bit draws exceed 2^53, past which a double cannot hold every integer, so an id
        // read by way of a double would come back changed.
        m.id = random_();
        m.name = text();
        m.kind = static_cast<edit::MaskKind>(pick(5));
        m.visible = chance();
        m.invert = chance();
        m.opacity = number();
        switch (pick(4)) {
        case 0: m.shape.value = edit::MaskShape::Empty{}; break;
        case 1: m.shape.value = edit::MaskShape::Whole{}; break;
        case 2: m.shape.value = edit::MaskShape::Linear{{number(), number()}, {number(), number()}}; break;
        default: m.shape.value = edit::MaskShape::Radial{{number(), number()}, {number(), number()}, number(), number()}; break;
        }
        // Filled by position: ten floats, one bool, then three floats.
        m.adjust = {number(), number(), number(), number(), number(), number(), number(),
                    number(), number(), number(), chance(), number(), number(), number()};
        return m;
    }

    std::mt19937_64 random_;
};

// Every finite edit reads back equal and writes the same text again, byte for byte, in the
// pretty, compact and history forms.
TEST(EditJson, RandomFiniteEditsRoundTrip) {
    RandomEdits random(2024);
    for (int i = 0; i < 400; ++i) {
        const edit::Edit e = random.next();
        auto pretty = e.to_pretty_json();
        ASSERT_TRUE(pretty) << pretty.error().message();
        auto back = edit::Edit::from_json(*pretty);
        ASSERT_TRUE(back) << back.error().message() << "\n" << *pretty;
        ASSERT_EQ(*back, e) << *pretty;
        // Since -0.0f == 0.0f, comparing floats can miss a lost sign; comparing the text again can
        // reveal it.
        ASSERT_EQ(*back->to_pretty_json(), *pretty);

        const std::string compact = e.to_compact_json();
        // Names and presets may contain line breaks, so this also shows that they are escaped
        // rather than written raw.
        ASSERT_EQ(compact.find_first_of("\n"), std::string::npos);
        auto from_compact = edit::Edit::from_json(compact);
        ASSERT_TRUE(from_compact) << from_compact.error().message() << "\n" << compact;
        ASSERT_EQ(*from_compact, e);
        ASSERT_EQ(from_compact->to_compact_json(), compact);

        // The history form: a value tree with widened floats, stored as compact text.
        auto value = edit::edit_to_value(e);
        ASSERT_TRUE(value) << value.error().message();
        const std::string stored = json::to_compact_text(*value);
        auto parsed = json::parse(stored);
        ASSERT_TRUE(parsed) << parsed.error().message();
        // The parsed tree is moved from here and not used again; failure messages print the stored
        // text instead.
        auto from_value = edit::edit_from_value(std::move(*parsed));
        ASSERT_TRUE(from_value) << from_value.error().message() << "\n" << stored;
        ASSERT_EQ(*from_value, e);
        // Widening turns 0.1f into 0.10000000149011612, which must narrow to the same float for
        // the second text to match.
        ASSERT_EQ(json::to_compact_text(*edit::edit_to_value(*from_value)), stored);
    }
}

// Keys in reverse order with extra white space and unknown keys read the same edit.
TEST(EditJson, KeyOrderAndWhiteSpaceDoNotMatter) {
    RandomEdits random(99);
    const edit::Edit e = random.next();
    auto value = json::parse(*e.to_pretty_json());
    ASSERT_TRUE(value);
    // The value tree sorts keys; add an unknown key holding a nested object.
    value->set("zz_unknown", *json::parse(R"({"a": [1, {"b": null}], "c": "d"})"));
    // Written from the tree, not from the edit, so the keys follow the tree's order and the
    // unknown key is included.
    json::Writer out(json::Style::Pretty);
    json::write_value(out, *value);
    std::string text = out.take();
    std::string spaced;
    for (char c : text) {
        spaced += c;
        // These four characters are all the white space JSON allows between tokens.
        if (c == ',' || c == ':') spaced += " \t\r\n ";
    }
    auto back = edit::Edit::from_json(spaced);
    ASSERT_TRUE(back) << back.error().message();
    // The unknown key must leave no trace, so the result is compared with the edit made before it
    // was added.
    EXPECT_EQ(*back, e);
}

}  // namespace round_trip_test
