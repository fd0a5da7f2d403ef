// A stroke read from a text handed over keeps its points as their Base64 in that text: it writes,
// compares and gives its points as the stroke decoded from the same text does, and is refused
// where that one is.
#include "records/edit/edit.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace edit = vantrel_core::edit;
using edit::Edit;
using edit::Stroke;
namespace json = vantrel_core::json;

namespace {

// Both coordinates wrap modulo 65536, so neighbours lie far apart: point 1 is (7919, 39193), and
// point 9 has x = 71271 - 65536 = 5735. Both factors are odd, so a coordinate repeats only after
// 65536 points.
std::vector<Stroke::Point> spread_points(std::size_t count, std::uint16_t seed = 0) {
    std::vector<Stroke::Point> points(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = {static_cast<std::uint16_t>(i * 7919 + seed), static_cast<std::uint16_t>(i * 104729)};
    return points;
}

// A point takes four bytes, so the count sets the padding: one point ends in "==", two points in
// "=", and three points, twelve bytes, fill their sixteen characters exactly.
std::string b64_of(std::size_t count) { return Stroke::encode_points(spread_points(count)); }

// An edit of one mask holding `ops`, a list of paint operations as JSON.
std::string edit_of(const std::string& ops) { return R"({"rating": 2, "masks": [{"id": 1, "paint": [)" + ops + "]}]}"; }

// `points` goes into the JSON as it is, so a caller can pass escapes or broken Base64. The tag
// comes first and the points last, the order in which a read from a handed-over text can keep them
// packed.
std::string object_op(const std::string& points) {
    return R"({"op": "stroke", "radius": 0.05, "hardness": 0.5, "flow": 1, "erase": false, "points": ")" + points + "\"}";
}

// The reference points into the edit. Callers that pass a temporary must copy the stroke in the
// same statement, as the tests below do.
const Stroke& stroke_of(const Edit& e, std::size_t op = 0) { return std::get<Stroke>(e.masks.at(0).paint.at(op)->value); }

// Collects the points batch by batch and checks on the way that a batch is neither empty nor over
// the size asked for. The callback returns true to be given more; false would end the walk.
std::vector<Stroke::Point> batched(const Stroke& s, std::size_t batch) {
    std::vector<Stroke::Point> out;
    s.for_each_point_batch(batch, [&](std::span<const Stroke::Point> points) {
        EXPECT_LE(points.size(), batch);
        EXPECT_FALSE(points.empty());
        out.insert(out.end(), points.begin(), points.end());
        return true;
    });
    return out;
}

// A stop flag that stays unset, for the packed reads that take one.
const std::atomic<bool> never{false};

// Copies the text into a shared string. Passing the pointer rather than the string picks the read
// that can keep strokes packed.
std::shared_ptr<const std::string> handed(const std::string& text) { return std::make_shared<const std::string>(text); }

}  // namespace

TEST(PackedStroke, ReadsWritesAndComparesAsTheDecodedStroke) {
    struct Case {
        const char* name;
        std::string text;
        bool packed;  // the stroke read from the handed-over text
    };
    // The first character of the points spelt as an escape.
    const std::string escaped = [] {
        const auto text = b64_of(5);
        char spelt[8];
        std::snprintf(spelt, sizeof spelt, "\\u%04X", static_cast<unsigned>(text[0]));
        return spelt + text.substr(1);
    }();
    // One, two and three points cover the three ways Base64 can end. A stroke is decoded at once
    // when its points are empty, stand before the tag or hold an escape; in the last case the
    // characters in the text are not the Base64 itself. 100,003 points make 400,012 bytes, far
    // more than a batch of 4096 points.
    const Case cases[] = {
        {"one point", edit_of(object_op(b64_of(1))), true},
        {"two points", edit_of(object_op(b64_of(2))), true},
        {"three points", edit_of(object_op(b64_of(3))), true},
        {"four points", edit_of(object_op(b64_of(4))), true},
        {"points across batches", edit_of(object_op(b64_of(100'003))), true},
        {"no points", edit_of(object_op("")), false},
        {"the array form", edit_of(R"(["stroke", 0.05, 0.5, 1, true, ")" + b64_of(7) + "\"]"), true},
        {"points before the tag", edit_of(R"({"points": ")" + b64_of(7) + R"(", "op": "stroke", "radius": 1, "hardness": 1, "flow": 1, "erase": false})"), false},
        {"points with an escape", edit_of(object_op(escaped)), false},
        {"two strokes", edit_of(object_op(b64_of(6)) + ", " + object_op(b64_of(9))), true},
        {"as written", [] {
             Edit e;
             e.masks.push_back({});
             e.masks[0].paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{Stroke{0.1f, 0.2f, 0.3f, true, spread_points(11)}}));
             return e.to_compact_json();
         }(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = Edit::from_json(c.text);
        ASSERT_TRUE(decoded) << decoded.error().message();
        auto text = handed(c.text);
        // Taken before the pointer is moved away below. It is followed only for packed strokes,
        // whose edit keeps the string alive; without a packed stroke the string may be gone by
        // then.
        const auto* held = text.get();
        const auto whole = Edit::from_json(text);
        const auto packed = Edit::packed_from_json(std::move(text), never);
        ASSERT_TRUE(whole) << whole.error().message();
        ASSERT_TRUE(packed) << packed.error().message();
        // The text is held by the edits read from it, not copied.
        const Stroke& s = stroke_of(*whole);
        EXPECT_EQ(s.is_packed(), c.packed);
        EXPECT_EQ(stroke_of(*packed).is_packed(), c.packed);
        if (c.packed) {
            EXPECT_EQ(s.packed->text.get(), held);
            EXPECT_TRUE(s.points.empty());
            // The Base64 is a view into the held text, so both of its ends must lie within that
            // string.
            EXPECT_GE(s.packed->base64.data(), held->data());
            EXPECT_LE(s.packed->base64.data() + s.packed->base64.size(), held->data() + held->size());
        }
        EXPECT_EQ(s.point_count(), stroke_of(*decoded).points.size());
        EXPECT_TRUE(*whole == *decoded);
        EXPECT_TRUE(*decoded == *whole);
        EXPECT_TRUE(*packed == *whole);
        EXPECT_EQ(whole->to_compact_json(), decoded->to_compact_json());
        EXPECT_EQ(whole->to_pretty_json().value(), decoded->to_pretty_json().value());
        EXPECT_FALSE(whole->unreadable_field());
        // The small batches break the points at different places, with a short batch at the end
        // where the count does not divide. 1 << 20 is above the largest stroke here, so there the
        // points come in one batch.
        for (const std::size_t batch : {1, 2, 3, 5, 4096, 1 << 20}) {
            SCOPED_TRACE(batch);
            EXPECT_EQ(batched(s, batch), stroke_of(*decoded).points);
        }
        // Stopped at its first batch, it gives no more.
        int calls = 0;
        // The comma makes the callback count the call and return false. A stroke without points
        // must not call it even once.
        s.for_each_point_batch(2, [&](std::span<const Stroke::Point>) { return ++calls, false; });
        EXPECT_EQ(calls, s.point_count() == 0 ? 0 : 1);
    }
}

TEST(PackedStroke, EqualOnlyToTheSamePoints) {
    const auto text = edit_of(object_op(b64_of(1000)));
    // The stroke is copied out before the temporary edit dies. Its share of the text goes with it,
    // so the packed points stay readable.
    const Stroke packed = stroke_of(Edit::from_json(handed(text)).value());
    ASSERT_TRUE(packed.is_packed());
    const Stroke decoded = stroke_of(Edit::from_json(text).value());
    // Starts from the decoded stroke, so that nothing but the points differs.
    const auto with_points = [&](std::vector<Stroke::Point> points) {
        Stroke s = decoded;
        s.points = std::move(points);
        return s;
    };
    auto last_moved = decoded.points;
    last_moved.back()[1] ^= 1;
    auto first_moved = decoded.points;
    // Points are stored as steps, so moving the first one changes its own step and the one after
    // it; the rest of the Base64 stays as it was. Moving the last point changes the last step
    // alone.
    first_moved.front()[0] ^= 1;
    auto fewer = decoded.points;
    fewer.pop_back();
    auto more = decoded.points;
    more.push_back({1, 1});
    Stroke wider = decoded;
    wider.radius = 0.5f;
    Stroke erasing = decoded;
    erasing.erase = true;
    // Six decoded strokes and three packed ones, so the packed stroke is compared with both kinds.
    // The text with 0.06 differs in the radius alone; the search for "0.05" cannot hit the points,
    // as Base64 has no full stop.
    const Stroke others[] = {with_points(last_moved), with_points(first_moved), with_points(fewer), with_points(more), wider, erasing,
                             stroke_of(Edit::from_json(handed(edit_of(object_op(b64_of(999))))).value()),
                             stroke_of(Edit::from_json(handed(text.substr(0, text.find("0.05")) + "0.06" + text.substr(text.find("0.05") + 4))).value()),
                             stroke_of(Edit::from_json(handed(edit_of(object_op(Stroke::encode_points(last_moved))))).value())};
    for (const Stroke& other : others) {
        SCOPED_TRACE(other.is_packed() ? "packed" : "decoded");
        EXPECT_FALSE(packed == other);
        EXPECT_FALSE(other == packed);
        const edit::PaintOp a{packed}, b{other};
        EXPECT_FALSE(edit::PaintOp::eq(a, b));
    }
    // Read from a second string, so the two strokes share no text and can be equal only by
    // content.
    const Stroke again = stroke_of(Edit::from_json(handed(text)).value());
    EXPECT_TRUE(packed == again);
    EXPECT_TRUE(packed == decoded);
    EXPECT_TRUE(decoded == packed);
    EXPECT_TRUE(edit::PaintOp::eq(edit::PaintOp{packed}, edit::PaintOp{decoded}));
}

TEST(PackedStroke, OutlivesTheHandsItCameFrom) {
    auto text = handed(edit_of(object_op(b64_of(5000))));
    // Read through the plain string, which decodes the points, and done before the pointer is
    // moved away.
    const auto expected = Edit::from_json(*text).value().to_compact_json();
    auto read = Edit::from_json(std::move(text));
    ASSERT_TRUE(read);
    EXPECT_FALSE(text);
    // Copies share the text; the last one standing still writes it.
    Edit copy = *read;
    read.value() = Edit{};
    EXPECT_EQ(copy.to_compact_json(), expected);
    // 333 does not divide 5000: fifteen batches give 4995 points, and the last one holds 5.
    EXPECT_EQ(batched(stroke_of(copy), 333), spread_points(5000));
}

TEST(PackedStroke, RefusedAsTheDecodedReadRefuses) {
    const std::string stroke = R"("op": "stroke", "radius": 1, "hardness": 1, "flow": 1, "erase": false)";
    // Mostly broken Base64, in length, alphabet, padding or spare bits, beside text that decodes
    // well but not to whole points: eight characters give six bytes, one and a half points. The
    // last entries hold good points, and the fault is a repeated key, a bad fill after the stroke
    // or an element too many.
    const std::string lists[] = {
        "{" + stroke + R"(, "points": "AAAAAA"})",
        "{" + stroke + R"(, "points": "AAAA\nAAAA"})",
        "{" + stroke + R"(, "points": "AAAAAAAA"})",
        "{" + stroke + R"(, "points": "AAAAAAAAAAB="})",
        "{" + stroke + R"(, "points": "AAAAAAA="})",
        "{" + stroke + R"(, "points": "AAAAAAA=A"})",
        "{" + stroke + R"(, "points": "AAAAAA=A"})",
        "{" + stroke + R"(, "points": "AAAAAB=="})",
        "{" + stroke + R"(, "points": "AAAA AAA"})",
        "{" + stroke + R"(, "points": "AAAA===="})",
        R"(["stroke", 1, 1, 1, false, "AB=="])",
        R"(["stroke", 1, 1, 1, false, "AAAAAAA"])",
        "{" + stroke + R"(, "points": "\u0041\u0041AAAA"})",
        "{" + stroke + R"(, "points": "AAAA\u00e9AA"})",
        "{" + stroke + ", \"points\": \"AAAA\xc3\xa9" "AA\"}",
        "{" + stroke + ", \"points\": \"AAAA\xc3" "AAA\"}",
        "{" + stroke + R"(, "points": ")" + b64_of(4) + R"(", "points": ")" + b64_of(4) + "\"}",
        "{" + stroke + R"(, "points": ")" + b64_of(4) + R"(", "radius": 2})",
        "{" + stroke + R"(, "points": ")" + b64_of(4) + R"("}, {"op": "fill", "size": [2, 2], "png": "iVBORw0KGgo="})",
        R"(["stroke", 1, 1, 1, false, ")" + b64_of(4) + R"(", 7])",
    };
    std::vector<std::string> texts;
    for (const auto& list : lists) texts.push_back(edit_of(list));
    // Faults after a stroke that was kept packed.
    texts.push_back(R"({"masks": [{"paint": [)" + object_op(b64_of(4)) + R"(]}], "rating": 300})");
    texts.push_back(R"({"masks": [{"paint": [)" + object_op(b64_of(4)) + R"(]}]} x)");
    // The first stroke is good and the second is not, so keeping one packed must not hide the
    // fault of the next.
    texts.push_back(R"({"masks": [{"paint": [)" + object_op(b64_of(4)) + ", " + object_op("AAAAAA") + "]}]}");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto decoded = Edit::from_json(text);
        EXPECT_FALSE(decoded);
        // Without this, error() would be called below on a result that holds an edit.
        if (decoded) continue;
        // Three ways in: the handed-over text read plainly, the same read packed, and a packed
        // read of a plain string. They must agree with the decoded read in kind and message.
        const json::Result<Edit> others[] = {Edit::from_json(handed(text)), Edit::packed_from_json(handed(text), never),
                                             Edit::packed_from_json(text, never)};
        for (const auto& other : others) {
            ASSERT_FALSE(other);
            EXPECT_EQ(other.error().kind(), decoded.error().kind());
            EXPECT_EQ(other.error().message(), decoded.error().message());
        }
    }
    // And what the decoded read takes, the packed one takes.
    for (const auto& points : {b64_of(4), b64_of(5), std::string()}) {
        const auto text = edit_of(object_op(points));
        EXPECT_TRUE(Edit::from_json(text));
        EXPECT_TRUE(Edit::from_json(handed(text)));
    }
}
