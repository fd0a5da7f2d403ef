/*
 * Checks how paint operations are stored, from the bytes up: strict Base64, stroke points as steps
 * in Base64, fills as grey PNGs, and at last the JSON that carries both. The helpers build edits
 * of one mask, either from a JSON list or from operations made in code. A JSON list can be read
 * along two paths, straight from text or through a parsed value, and the JSON tests run their
 * cases through both, apart from those marked as text only. Refusals are compared by their exact
 * words in most tables, so a changed message or a changed order of checks shows up here.
 */
#include "records/edit/edit.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/edit/records_json.hpp"
#include "records/json/value.hpp"

#include "records/edit/png_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace edit = vantrel_core::edit;
namespace masks = vantrel_core::edit::masks;
namespace json = vantrel_core::json;
using K = json::ErrorKind;
using Points = std::vector<edit::Stroke::Point>;

namespace paint_json_test {

std::string b64(const std::vector<std::uint8_t>& bytes) { return masks::base64_encode(bytes); }

// `list` is the whole value of "paint", brackets included, so that a case can also pass something
// that is not a list.
json::Result<edit::Edit> paint_text(const std::string& list) {
    return edit::Edit::from_json(R"({"masks": [{"paint": )" + list + "}]}");
}

// The same document by way of a parsed value. Faults of the JSON itself come back from the parser
// here, before the edit reader sees anything, and a repeated key has already been reduced to its
// last entry.
json::Result<edit::Edit> paint_value(const std::string& list) {
    auto value = json::parse(R"({"masks": [{"paint": )" + list + "}]}");
    if (!value) return std::unexpected(value.error());
    return edit::edit_from_value(std::move(*value));
}

std::shared_ptr<const edit::PaintOp> stroke_op(edit::Stroke s) {
    return std::make_shared<const edit::PaintOp>(edit::PaintOp{std::move(s)});
}

// The result of make is dereferenced unchecked, so the caller must pass a size above zero and
// exactly w * h pixels.
std::shared_ptr<const edit::PaintOp> fill_op(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> px) {
    return std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(w, h, std::move(px))});
}

edit::Edit with_paint(std::vector<std::shared_ptr<const edit::PaintOp>> paint) {
    edit::Edit e;
    edit::Mask m;
    m.paint = std::move(paint);
    e.masks.push_back(std::move(m));
    return e;
}

TEST(Base64, StrictDecoding) {
    // Four bytes make one full group and a rest: FF FF 00 gives "//8A", and the last 00 gives
    // "AA==". The slash and the padding are both met this way.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(b64(bytes), "//8AAA==");
    EXPECT_EQ(b64({}), "");
    EXPECT_EQ(b64({1, 2}), "AQI=");
    EXPECT_EQ(*masks::base64_decode("//8AAA=="), bytes);
    EXPECT_EQ(*masks::base64_decode("AQI="), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(masks::base64_decode("")->empty());

    // The order of the checks shows in the messages. "AA AA" has a bad length too, yet the space
    // is what gets reported, while "AQI==" has nothing wrong before its padding and is refused for
    // its length of 5. In "AB==" the B stands for 1, whose low four bits belong to no byte and
    // must be zero; in "AAB=" the same holds for the low two bits. The '-' and '_' of the URL
    // alphabet are not taken.
    const std::pair<const char*, const char*> bad[] = {
        {"AAAAAA", "invalid Base64 length 6"},
        {"AAAA\nAAAA", "invalid Base64 character byte 0x0A at offset 4"},
        {"AA AA", "invalid Base64 character ' ' at offset 2"},
        {"AA-_", "invalid Base64 character '-' at offset 2"},
        {"AA=A", "invalid Base64 padding at offset 2"},
        {"A===", "invalid Base64 padding at offset 1"},
        {"AAA=AAAA", "invalid Base64 padding at offset 3"},
        {"AAAAA===", "invalid Base64 padding at offset 5"},
        {"AB==", "invalid last Base64 character 'B' at offset 1"},
        {"AAB=", "invalid last Base64 character 'B' at offset 2"},
        {"AQI==", "invalid Base64 length 5"},
        // Faults on either side of an eight-character step, and padding inside a later one.
        {"AAAAAAA*AAAAAAAA", "invalid Base64 character '*' at offset 7"},
        {"AAAAAAAA*AAAAAAA", "invalid Base64 character '*' at offset 8"},
        {"AAAAAAAAAAAAAAAAAAAAAAA\x80", "invalid Base64 character byte 0x80 at offset 23"},
        {"AAAAAAAA=AAAAAAA", "invalid Base64 padding at offset 8"},
        {"AAAAAAAAAAAAAAAAAAAAA", "invalid Base64 length 21"},
    };
    for (const auto& [text, what] : bad) {
        SCOPED_TRACE(text);
        auto r = masks::base64_decode(text);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), what);
    }
}

// The size check and the decoder in pieces agree with the whole decoding on every text: the
// same bytes, or the same error.
TEST(Base64, SizeAndPiecesAgreeWithTheWholeDecoding) {
    std::vector<std::string> texts = {"", "AA==", "AAA=", "AAAA", "AB==", "AAB=", "AQI==", "AA=A", "A===", "AAAA\nAAAA",
                                      "AAAAA===", "AAAAAA", "AA-_"};
    // Lengths 0 to 39 pass through the three kinds of ending many times, with texts of up to 52
    // characters.
    for (std::size_t n = 0; n < 40; ++n) {
        std::vector<std::uint8_t> bytes(n);
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + n);
        texts.push_back(b64(bytes));
        auto bent = texts.back();
        if (!bent.empty()) {
            // '*' is outside the alphabet, so the text with its middle character replaced must
            // fail in both functions with the same words.
            bent[bent.size() / 2] = '*';
            texts.push_back(bent);
        }
    }
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const auto whole = masks::base64_decode(text);
        const auto size = masks::base64_decoded_size(text);
        ASSERT_EQ(whole.has_value(), size.has_value());
        if (!whole) {
            EXPECT_EQ(size.error(), whole.error());
            continue;
        }
        EXPECT_EQ(*size, whole->size());
        // The piece sizes are multiples of three, the bytes that four characters decode to, so a
        // piece can end on a group. Twelve bytes are also three whole points.
        for (const std::size_t piece : {3, 6, 9, 12, 30}) {
            std::vector<std::uint8_t> joined;
            std::size_t short_pieces = 0;
            ASSERT_TRUE(masks::base64_decode_pieces(text, piece, [&](std::span<const std::uint8_t> b) {
                short_pieces += b.size() < piece ? 1 : 0;
                joined.insert(joined.end(), b.begin(), b.end());
            }));
            EXPECT_EQ(joined, *whole) << piece;
            // Only the last piece is short, so a piece holds whole points.
            EXPECT_LE(short_pieces, 1u) << piece;
        }
    }
}

TEST(StrokePoints, DeltaCodedExamples) {
    // A point is stored as its step from the one before, x then y, as 16-bit numbers with the low
    // byte first. From (100, 50) to (90, 60) the steps are -10, kept as 65526 or F6 FF, and 10,
    // kept as 0A 00. Three points are twelve bytes, hence sixteen characters without padding.
    EXPECT_EQ(edit::Stroke::encode_points({{0, 0}, {100, 50}, {90, 60}}), "AAAAAGQAMgD2/woA");
    EXPECT_EQ(*edit::Stroke::decode_points("AAAAAGQAMgD2/woA"), (Points{{0, 0}, {100, 50}, {90, 60}}));
    EXPECT_EQ(edit::Stroke::encode_points({{0, 0}}), "AAAAAA==");
    // The first point is a step from (0, 0), so its own coordinates are what is stored.
    EXPECT_EQ(edit::Stroke::encode_points({{65535, 0}}), "//8AAA==");
    EXPECT_EQ(edit::Stroke::encode_points({}), "");
    EXPECT_TRUE(edit::Stroke::decode_points("")->empty());

    // Steps wrap modulo 65536 both ways: 65535 -> 0 is stored as 1, 0 -> 65535 as 65535.
    const Points wrap = {{65535, 0}, {0, 65535}, {10, 10}, {5, 65535}};
    const std::string text = edit::Stroke::encode_points(wrap);
    auto bytes = masks::base64_decode(text);
    ASSERT_TRUE(bytes);
    // Four bytes a point. From (0, 65535) to (10, 10) the y step is 10 - 65535 = -65525, which is
    // 11 modulo 65536 and so 0B 00. From (10, 10) to (5, 65535) the steps are -5, or FB FF, and
    // 65525, or F5 FF.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x0A, 0x00, 0x0B, 0x00,
                                                 0xFB, 0xFF, 0xF5, 0xFF}));
    EXPECT_EQ(*edit::Stroke::decode_points(text), wrap);
    EXPECT_EQ(b64({0x0A, 0x00, 0x0A, 0x00, 0xFB, 0xFF, 0xF5, 0xFF}), edit::Stroke::encode_points({{10, 10}, {5, 65535}}));

    // Valid Base64 that decodes to six bytes, while a point needs four. The text on the next line
    // already fails as Base64, for its length of 6.
    EXPECT_EQ(edit::Stroke::decode_points("AAAAAAAA").error(), "stroke points: not whole points");
    EXPECT_FALSE(edit::Stroke::decode_points("AAAAAA"));
    // Counted without decoding, with the same errors.
    for (const std::string text : {"", "AAAAAGQAMgD2/woA", "AAAAAA==", "AAAAAAAA", "AAAAAA", "AAAA*AAA", "AB=="}) {
        SCOPED_TRACE(text);
        const auto points = edit::Stroke::decode_points(text);
        const auto count = edit::Stroke::count_points(text);
        ASSERT_EQ(points.has_value(), count.has_value());
        if (points) EXPECT_EQ(*count, points->size());
        else EXPECT_EQ(count.error(), points.error());
    }
}

// Bytes given in pieces of any size encode as the same bytes given whole, the text handed on
// in pieces near the size asked for.
TEST(Base64, EncodedInPiecesAsWhole) {
    std::vector<std::uint8_t> bytes(100'003);
    // The added i / 7 keeps the bytes from repeating every 256, so pieces joined in the wrong
    // order would not go unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 7);
    // Steps of 1, 2, 4 and 5 bytes are not multiples of three, so the encoder has to carry one or
    // two bytes over from one add to the next. A step of 200,000 is longer than the longest input
    // and gives it whole.
    for (const std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 17u, 100'003u})
        for (const std::size_t step : {1u, 2u, 4u, 5u, 4096u, 200'000u})
            for (const std::size_t piece : {4u, 7u, 16'384u}) {
                SCOPED_TRACE(testing::Message() << length << " bytes in steps of " << step << ", text in " << piece);
                const std::span<const std::uint8_t> whole(bytes.data(), length);
                std::string text;
                std::size_t largest = 0;
                masks::Base64Encoder encoder([&](std::string_view p) {
                    text += p;
                    largest = std::max(largest, p.size());
                }, piece);
                for (std::size_t at = 0; at < length; at += step) encoder.add(whole.subspan(at, std::min(step, length - at)));
                // Padding can be settled only once no more bytes can come, so the end of the text
                // has to wait for this call.
                encoder.finish();
                EXPECT_EQ(text, b64(std::vector<std::uint8_t>(whole.begin(), whole.end())));
                // Pieces may run past the size asked for, but within a bound: 12 characters for a
                // piece of 4, and 32,772 for one of 16,384.
                EXPECT_LE(largest, 2 * piece + 4);
                EXPECT_EQ(*masks::base64_decode(text), std::vector<std::uint8_t>(whole.begin(), whole.end()));
            }
}

// A stroke of many points is the text of its steps' bytes, whole or in pieces.
TEST(StrokePoints, ManyPointsInPieces) {
    Points points;
    std::vector<std::uint8_t> steps;
    edit::Stroke::Point previous{0, 0};
    for (std::uint32_t i = 0; i < 50'001; ++i) {
        // x climbs and y falls, and both wrap. The unsigned product may pass 65535, and the cast
        // then takes the difference modulo 65536: i = 21,846 gives -3, which is 65533.
        const edit::Stroke::Point p{static_cast<std::uint16_t>(i * 7919), static_cast<std::uint16_t>(65535 - i * 3)};
        for (int axis = 0; axis < 2; ++axis) {
            // The subtraction is done in int and may be negative; the cast brings it into 0 to
            // 65535. From the second point on, the y step is -3, stored as 65533.
            const auto step = static_cast<std::uint16_t>(p[axis] - previous[axis]);
            steps.push_back(static_cast<std::uint8_t>(step & 0xFF));
            steps.push_back(static_cast<std::uint8_t>(step >> 8));
        }
        previous = p;
        points.push_back(p);
    }
    const std::string expected = b64(steps);
    std::string joined;
    std::size_t count = 0;
    edit::Stroke::encode_points(points, [&](std::string_view piece) {
        joined += piece;
        ++count;
    });
    EXPECT_EQ(joined, expected);
    // 50,001 points are 200,004 bytes and 266,672 characters. More than ten pieces shows that the
    // text is handed on as it is made and not in one lump at the end.
    EXPECT_GT(count, 10u);
    EXPECT_EQ(edit::Stroke::encode_points(points), expected);
    EXPECT_EQ(*edit::Stroke::decode_points(expected), points);
}

TEST(PaintOpEq, SharedSameAndContent) {
    edit::Stroke s{0.1f, 0.5f, 1.0f, false, {{1, 2}, {3, 4}}};
    auto a = stroke_op(s);
    EXPECT_TRUE(edit::PaintOp::eq(a, stroke_op(s)));
    s.points[1] = {3, 5};
    EXPECT_FALSE(edit::PaintOp::eq(a, stroke_op(s)));
    EXPECT_FALSE(edit::PaintOp::eq(a, fill_op(1, 1, {255})));
    EXPECT_TRUE(edit::PaintOp::eq(fill_op(2, 1, {1, 2}), fill_op(2, 1, {1, 2})));
    // The same two bytes in another shape, so the pixels alone do not decide.
    EXPECT_FALSE(edit::PaintOp::eq(fill_op(2, 1, {1, 2}), fill_op(1, 2, {1, 2})));

    auto nan = stroke_op(edit::Stroke{std::nanf(""), 0.5f, 1.0f, false, {}});
    // A NaN differs from itself, so comparing fields would say no here. The same object counts as
    // equal before its fields are looked at; a second stroke built alike, on the next line, does
    // not.
    EXPECT_TRUE(edit::PaintOp::eq(nan, nan));
    EXPECT_FALSE(edit::PaintOp::eq(nan, stroke_op(edit::Stroke{std::nanf(""), 0.5f, 1.0f, false, {}})));
    // A mask holding the same NaN stroke still equals its copy.
    const edit::Edit e = with_paint({nan});
    // Copying the edit copies the shared pointers, so both masks hold the same operation object.
    const edit::Edit copy = e;
    EXPECT_EQ(e, copy);
}

TEST(Fill, EmptyFillsCannotBeMade) {
    // No pixels would fit a size of 0 by 0 exactly, so it takes a rule of its own to refuse it.
    // The 2 by 2 fill below fails for having three pixels instead of four.
    EXPECT_FALSE(edit::Fill::make(0, 0, {}));
    EXPECT_FALSE(edit::Fill::make(0, 5, {}));
    EXPECT_FALSE(edit::Fill::make(2, 2, {1, 2, 3}));
    EXPECT_TRUE(edit::Fill::make(2, 2, {1, 2, 3, 4}));
}

// The chunk types of a PNG, in order.
std::vector<std::string> chunk_types(const std::vector<std::uint8_t>& png) {
    std::vector<std::string> out;
    // The signature takes the first eight bytes. The loop goes on while a chunk's length and type,
    // eight bytes together, still fit.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        // The length is stored high byte first and counts the chunk's data alone.
        const std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        out.emplace_back(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
        // Twelve bytes go round the data: length, type and checksum, four each. IHDR has 13 bytes
        // of data, so the chunk after it starts at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return out;
}

TEST(FillPng, EncodesGreyAndDecodesBack) {
    std::vector<std::uint8_t> pixels(37 * 5);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> png = {0xAB};  // appended to what is there
    ASSERT_TRUE(masks::encode_fill_png(png, pixels, 37, 5));
    ASSERT_EQ(png[0], 0xAB);
    // The marker byte has to go before the rest can be read as a PNG, and the offsets below count
    // from the signature.
    png.erase(png.begin());
    EXPECT_EQ(chunk_types(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // IHDR's data starts at offset 16, after the signature, the length and the type. Width and
    // height take eight bytes, so the depth is at 24, the colour type at 25 and the interlace
    // method at 28.
    EXPECT_EQ(png[24], 8);  // bit depth
    EXPECT_EQ(png[25], 0);  // greyscale
    EXPECT_EQ(png[28], 0);  // not interlaced
    auto fill = masks::decode_fill_png(png, 37, 5);
    ASSERT_TRUE(fill) << fill.error();
    EXPECT_EQ(fill->pixels(), pixels);

    std::vector<std::uint8_t> one;
    ASSERT_TRUE(masks::encode_fill_png(one, std::vector<std::uint8_t>{200}, 1, 1));
    EXPECT_EQ(masks::decode_fill_png(one, 1, 1)->pixels(), std::vector<std::uint8_t>{200});

    std::vector<std::uint8_t> none;
    // A width of zero is refused with a message, and the output is left as it was.
    auto zero = masks::encode_fill_png(none, {}, 0, 3);
    ASSERT_FALSE(zero);
    EXPECT_FALSE(zero.error().empty());
    EXPECT_TRUE(none.empty());
}

// A stop set before or while an edit's fills decode ends the decoding with its own text.
TEST(FillPng, AStopEndsTheDecoding) {
    std::vector<std::uint8_t> pixels(64 * 64, 90);
    auto fill = edit::Fill::make(64, 64, pixels);
    ASSERT_TRUE(fill);
    edit::Mask mask;
    mask.id = 1;
    mask.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{*fill}));
    edit::Edit e;
    e.masks.push_back(std::move(mask));
    const auto text = e.to_compact_json();

    // Both flags are fixed before the reads start, so the second read finds its stop already set.
    // The first one shows that the text itself is sound.
    const std::atomic<bool> go{false}, stop{true};
    auto whole = edit::Edit::packed_from_json(text, go);
    ASSERT_TRUE(whole) << whole.error().what();
    EXPECT_EQ(*whole, e);
    auto stopped = edit::Edit::packed_from_json(text, stop);
    ASSERT_FALSE(stopped);
    // The stop's own text need only be part of the error, which may say more around it.
    EXPECT_NE(std::string(stopped.error().what()).find(masks::fill_decode_stopped), std::string::npos)
        << stopped.error().what();
}

TEST(FillPng, OtherLayoutsBecomeGrey) {
    // RGB: Rec. 709 luminance.
    auto rgb = masks::decode_fill_png(png_fixture::make(2, 1, 8, 2, {255, 0, 0, 0, 0, 255}, 6), 2, 1);
    ASSERT_TRUE(rgb) << rgb.error();
    // Red weighs 0.2126 and blue 0.0722: 255 times these is 54.2 and 18.4, rounded to 54 and 18.
    EXPECT_EQ(rgb->pixels(), (std::vector<std::uint8_t>{54, 18}));
    // Grey with alpha: the alpha is ignored.
    auto ga = masks::decode_fill_png(png_fixture::make(1, 1, 8, 4, {77, 0}, 2), 1, 1);
    ASSERT_TRUE(ga) << ga.error();
    EXPECT_EQ(ga->pixels(), std::vector<std::uint8_t>{77});
    // 16-bit grey is reduced to 8 bits.
    auto deep = masks::decode_fill_png(png_fixture::make(2, 1, 16, 0, {0xFF, 0xFF, 0x80, 0x80}, 4), 2, 1);
    ASSERT_TRUE(deep) << deep.error();
    // FFFF becomes 255, and 8080 is 32896, which is exactly 128 * 257.
    EXPECT_EQ(deep->pixels(), (std::vector<std::uint8_t>{255, 128}));
    // A palette is expanded first.
    auto palette = masks::decode_fill_png(png_fixture::make(2, 1, 8, 3, {1, 0}, 2, {0, 0, 0, 255, 255, 255}), 2, 1);
    ASSERT_TRUE(palette) << palette.error();
    // The samples are indices 1 and 0 into a palette of black and white, so white comes first.
    EXPECT_EQ(palette->pixels(), (std::vector<std::uint8_t>{255, 0}));
    // 1-bit grey is expanded to 0 and 255.
    auto bits = masks::decode_fill_png(png_fixture::make(3, 1, 1, 0, {0b10100000}, 1), 3, 1);
    ASSERT_TRUE(bits) << bits.error();
    // Pixels are packed from the highest bit down: 1, 0, 1. The five bits left in the byte are
    // filling and must not turn into pixels.
    EXPECT_EQ(bits->pixels(), (std::vector<std::uint8_t>{255, 0, 255}));
}

TEST(FillPng, InterlacedFillsAreLaidOutWhole) {
    // Sizes where some passes are empty, and where every pass holds pixels.
    for (const auto& [w, h] : {std::pair{1u, 1u}, {3u, 2u}, {13u, 9u}, {17u, 33u}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        std::vector<std::uint8_t> pixels(std::size_t{w} * h), rgb(pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint8_t>(i * 37 + 5);
            // With the three channels equal, the luminance is that same value, so the colour PNG
            // must decode to the grey pixels.
            rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = pixels[i];
        }
        auto grey = masks::decode_fill_png(png_fixture::interlaced(w, h, 0, pixels), w, h);
        ASSERT_TRUE(grey) << grey.error();
        EXPECT_EQ(grey->pixels(), pixels);
        auto colour = masks::decode_fill_png(png_fixture::interlaced(w, h, 2, rgb), w, h);
        ASSERT_TRUE(colour) << colour.error();
        EXPECT_EQ(colour->pixels(), pixels);
    }
}

// The fills of an edit share one limit, counted in the samples each decodes to.
// The fills count as they are kept, a grey byte a pixel, whatever their PNGs' samples.
TEST(FillPng, FillsShareOneLimit) {
    masks::FillBudget budget{.limit = 100};
    EXPECT_TRUE(masks::decode_fill_png(png_fixture::flat(5, 5, 1, 5), 5, 5, budget));  // 25 bytes
    EXPECT_TRUE(masks::decode_fill_png(png_fixture::flat(4, 4, 1, 4, {.color = 6}), 4, 4, budget));  // 16, not 64
    EXPECT_EQ(budget.taken, 41u);
    // 59 bytes are left at this point, and the PNG has 100 bytes of samples. It still passes: the
    // samples are held against the whole limit of 100, and the 50 grey bytes against what is left.
    EXPECT_TRUE(masks::decode_fill_png(png_fixture::flat(25, 2, 1, 2, {.color = 4}), 25, 2, budget));  // 50, not 100
    EXPECT_EQ(budget.taken, 91u);
    // 91 and 12 make 103, over the limit. A refused fill takes nothing from the budget, which is
    // why the nine bytes on the next line still fit.
    EXPECT_EQ(masks::decode_fill_png(png_fixture::flat(4, 3, 1, 3), 4, 3, budget).error(), masks::fills_over_limit);
    EXPECT_TRUE(masks::decode_fill_png(png_fixture::flat(9, 1, 1, 1), 9, 1, budget));
    // Reaching the limit exactly is allowed.
    EXPECT_EQ(budget.taken, 100u);
    // One fill alone over the whole limit is the codec's own refusal: its samples count there.
    masks::FillBudget small{.limit = 10};
    EXPECT_EQ(masks::decode_fill_png(png_fixture::flat(4, 3, 1, 3), 4, 3, small).error(),
              "the PNG image is larger than the memory limit");
    // Kept as grey this fill would take four bytes, but its samples are 2 * 2 * 4 = 16, over the
    // limit of 10.
    EXPECT_EQ(masks::decode_fill_png(png_fixture::flat(2, 2, 1, 2, {.color = 6}), 2, 2, small).error(),
              "the PNG image is larger than the memory limit");
    EXPECT_EQ(small.taken, 0u);
}

TEST(FillPng, HostilePngsAreRefused) {
    const auto good = png_fixture::grey(2, 2, {1, 2, 3, 4});
    ASSERT_TRUE(masks::decode_fill_png(good, 2, 2));

    auto truncated = good;
    // The closing chunk is 12 bytes long, so cutting 20 takes it away and reaches into what stands
    // before it.
    truncated.resize(good.size() - 20);
    auto bad_crc = good;
    bad_crc[40] ^= 0xFF;  // inside IDAT
    auto short_idat = png_fixture::make(2, 2, 8, 0, {1, 2}, 2);  // one row of two
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1};

    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
        std::uint32_t w, h;
    };
    // The sizes asked for match the PNG's own wherever it has a header, so the refusal has to come
    // from the fault named and not from a mismatch. The huge one would need 60000 * 60000 pixels
    // of eight bytes, 28.8 billion bytes.
    const Case cases[] = {
        {"truncated", truncated, 2, 2},
        {"bad crc", bad_crc, 2, 2},
        {"missing rows", short_idat, 2, 2},
        {"jpeg", {std::begin(jpeg), std::end(jpeg)}, 2, 2},
        {"empty", {}, 2, 2},
        {"zero width", png_fixture::grey(0, 2, {}), 0, 2},
        // Far beyond the memory limit: refused from the header, nothing allocated.
        {"huge", png_fixture::make(60000, 60000, 16, 6, {}, 0), 60000, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = masks::decode_fill_png(c.png, c.w, c.h);
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.error().empty());
        EXPECT_NE(r.error(), masks::fill_size_mismatch);
    }
    EXPECT_EQ(masks::decode_fill_png(png_fixture::grey(2, 3, {1, 2, 3, 4, 5, 6}), 2, 2).error(), masks::fill_size_mismatch);
    // The size is compared before the memory limit: the same huge PNG, asked for as 6 by 6, is
    // refused for its size.
    EXPECT_EQ(masks::decode_fill_png(png_fixture::make(60000, 60000, 16, 6, {}, 0), 6, 6).error(), masks::fill_size_mismatch);
    masks::FillBudget three{.limit = 3};
    // The PNG that read well above is refused as soon as its four pixels meet a limit of three.
    EXPECT_EQ(masks::decode_fill_png(good, 2, 2, three).error(), "the PNG image is larger than the memory limit");
}

TEST(PaintJson, StrokeAndFillTexts) {
    const edit::Edit e = with_paint({stroke_op({0.05f, 0.5f, 1.0f, false, {{0, 0}, {100, 50}, {90, 60}}}),
                                     fill_op(1, 1, {200})});
    const std::string compact = e.to_compact_json();
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(masks::encode_fill_png(png, std::vector<std::uint8_t>{200}, 1, 1));
    // Keys come in a fixed order with the tag first, and the radius is written as the short 0.05
    // although the float is not exactly that. A whole number keeps its ".0".
    const std::string paint = R"("paint":[{"op":"stroke","radius":0.05,"hardness":0.5,"flow":1.0,"erase":false,"points":"AAAAAGQAMgD2/woA"},{"op":"fill","size":[1,1],"png":")" + b64(png) + "\"}]";
    EXPECT_NE(compact.find(paint), std::string::npos) << compact;

    auto pretty = e.to_pretty_json();
    ASSERT_TRUE(pretty) << pretty.error().message();
    EXPECT_NE(pretty->find(R"(      "paint": [
        {
          "op": "stroke",
          "radius": 0.05,
          "hardness": 0.5,
          "flow": 1.0,
          "erase": false,
          "points": "AAAAAGQAMgD2/woA"
        },
        {
          "op": "fill",
          "size": [
            1,
            1
          ],
          "png": ")"),
              std::string::npos)
        << *pretty;

    // The history form: keys sorted, floats widened.
    auto value = edit::edit_to_value(e);
    ASSERT_TRUE(value);
    const std::string stored = json::to_compact_text(*value);
    // A value holds the radius as a double, so the float nearest 0.05 shows its further digits,
    // while 0.5 and 1.0 are exact and look the same. Reading narrows it back to the same float,
    // which is why the edit read from this text can equal the first one.
    EXPECT_NE(stored.find(R"("paint":[{"erase":false,"flow":1.0,"hardness":0.5,"op":"stroke","points":"AAAAAGQAMgD2/woA","radius":0.05000000074505806},{"op":"fill","png":")" + b64(png) + R"(","size":[1,1]}])"),
              std::string::npos)
        << stored;

    // Both read back, and writing again gives the same text.
    auto back = edit::Edit::from_json(*pretty);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, e);
    EXPECT_EQ(*back->to_pretty_json(), *pretty);
    auto parsed = json::parse(stored);
    ASSERT_TRUE(parsed);
    auto from_value = edit::edit_from_value(std::move(*parsed));
    ASSERT_TRUE(from_value) << from_value.error().message();
    EXPECT_EQ(*from_value, e);
}

TEST(PaintJson, ReadsInEveryForm) {
    // The function changes and the lists stay, so text and value are held to the same results.
    for (auto read : {paint_text, paint_value}) {
        auto first = read(R"([{"op": "stroke", "radius": 0.05, "hardness": 0.5, "flow": 1, "erase": false, "points": ""}])");
        // The tag may come last, after fields whose meaning is not yet known, and a key that no
        // stroke has is passed over.
        auto last = read(R"([{"radius": 0.05, "hardness": 0.5, "flow": 1, "erase": false, "points": "", "extra": [1], "op": "stroke"}])");
        // In the array form the tag leads and the fields follow by position, without names.
        auto array = read(R"([["stroke", 0.05, 0.5, 1, false, ""]])");
        ASSERT_TRUE(first && last && array);
        EXPECT_EQ(*first, *last);
        EXPECT_EQ(*first, *array);
        const auto& op = first->masks[0].paint.at(0)->value;
        const auto& s = std::get<edit::Stroke>(op);
        EXPECT_EQ(s.radius, 0.05f);
        // The JSON has the integer 1 here, which is taken for a float field.
        EXPECT_EQ(s.flow, 1.0f);
        EXPECT_TRUE(s.points.empty());

        // A colour PNG of the right size is kept as its grey conversion and written as grey.
        const std::string rgb = b64(png_fixture::make(2, 1, 8, 2, {255, 0, 0, 0, 0, 255}, 6));
        // One fill as an object with its tag last and the same fill as an array. They are read
        // into separate operations, so their equality below is one of content.
        auto fill = read(R"([{"png": ")" + rgb + R"(", "size": [2, 1], "op": "fill"}, ["fill", [2, 1], ")" + rgb + "\"]]");
        ASSERT_TRUE(fill) << fill.error().message();
        ASSERT_EQ(fill->masks[0].paint.size(), 2u);
        const auto& f = std::get<edit::Fill>(fill->masks[0].paint[0]->value);
        EXPECT_EQ(f.pixels(), (std::vector<std::uint8_t>{54, 18}));
        EXPECT_TRUE(edit::PaintOp::eq(fill->masks[0].paint[0], fill->masks[0].paint[1]));
        std::vector<std::uint8_t> grey;
        ASSERT_TRUE(masks::encode_fill_png(grey, f.pixels(), 2, 1));
        // The text must hold the grey pixels encoded anew, which shows that the colour PNG was not
        // kept.
        EXPECT_NE(fill->to_compact_json().find(b64(grey)), std::string::npos);
    }
}

TEST(PaintJson, BadOperations) {
    const std::string tall = b64(png_fixture::grey(2, 3, {1, 2, 3, 4, 5, 6}));
    const std::string jpeg = b64({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1});
    const std::string stroke = R"("op": "stroke", "radius": 1, "hardness": 1, "flow": 1, "erase": false)";
    struct Case {
        std::string list;
        K kind;
        std::string what;  // empty: any text
        // False for cases checked as text alone. A repeated key, for one, is no fault in a value.
        bool value_too = true;
    };
    const Case cases[] = {
        {"{}", K::InvalidType, "invalid type: map, expected a sequence"},
        {"[1]", K::InvalidType, "invalid type: integer `1`, expected internally tagged enum PaintOp"},
        {"[null]", K::InvalidType, "invalid type: null, expected internally tagged enum PaintOp"},
        {"[{}]", K::MissingField, "missing field `op`"},
        {"[[]]", K::MissingField, "missing field `op`"},
        {R"([{"op": "fill", "op": "fill"}])", K::DuplicateField, "duplicate field `op`", false},
        {R"([{"op": 1}])", K::InvalidType, "invalid type: integer `1`, expected variant identifier"},
        {R"([{"op": "Stroke"}])", K::UnknownVariant, "unknown variant `Stroke`, expected `stroke` or `fill`"},
        {R"([["brush"]])", K::UnknownVariant, "unknown variant `brush`, expected `stroke` or `fill`"},
        {"[{" + stroke + "}]", K::MissingField, "missing field `points`"},
        {R"([{"op": "stroke", "radius": 1, "hard": 1, "flow": 1, "erase": false, "points": ""}])", K::MissingField, "missing field `hardness`"},
        {"[{" + stroke + R"(, "points": "", "radius": 2}])", K::DuplicateField, "duplicate field `radius`", false},
        {R"([{"op": "stroke", "radius": null}])", K::InvalidType, "invalid type: null, expected f32"},
        {R"([{"op": "stroke", "flow": "1"}])", K::InvalidType, "invalid type: string \"1\", expected f32"},
        {R"([{"op": "stroke", "erase": 0}])", K::InvalidType, "invalid type: integer `0`, expected a boolean"},
        {R"([{"op": "stroke", "points": 5}])", K::InvalidType, "invalid type: integer `5`, expected a string"},
        {"[{" + stroke + R"(, "points": "AAAAAA"}])", K::Custom, "invalid Base64 length 6"},
        {"[{" + stroke + R"(, "points": "AAAA\nAAAA"}])", K::Custom, "invalid Base64 character byte 0x0A at offset 4"},
        {"[{" + stroke + R"(, "points": "AAAAAAAA"}])", K::Custom, "stroke points: not whole points"},
        {R"([["stroke", 1, 1, 1, false, "AB=="]])", K::Custom, "invalid last Base64 character 'B' at offset 1"},
        // Escaped, the points' text is the text of its escapes.
        {"[{" + stroke + R"(, "points": "\u0041\u0041AAAA"}])", K::Custom, "invalid Base64 length 6"},
        {"[{" + stroke + R"(, "points": "AAAA\nAAA"}])", K::Custom, "invalid Base64 character byte 0x0A at offset 4"},
        {"[{" + stroke + R"(, "points": "AAAA\u00e9AA"}])", K::Custom, "invalid Base64 character byte 0xC3 at offset 4"},
        {"[{" + stroke + ", \"points\": \"AAAA\xc3\xa9" "AA\"}]", K::Custom, "invalid Base64 character byte 0xC3 at offset 4"},
        {"[{" + stroke + ", \"points\": \"AAAA\xc3" "AAA\"}]", K::InvalidUtf8, "", false},
        {"[{" + stroke + ", \"points\": \"AAAA\x01" "AAA\"}]", K::ControlCharacter, "", false},
        {R"([["stroke", 0.05, 0.5, 1]])", K::InvalidLength, "invalid length 3, expected struct Stroke with 5 elements"},
        {R"([["stroke", 0.05, 0.5, 1, false, "", 7]])", K::TrailingCharacters, "trailing characters", false},
        {R"([["fill", [1, 1]]])", K::InvalidLength, "invalid length 1, expected struct KeptFill with 2 elements"},
        {R"([{"op": "fill", "size": [2.0, 2], "png": ""}])", K::InvalidType, "invalid type: floating point `2.0`, expected u32"},
        {R"([{"op": "fill", "size": [2, 2, 2], "png": ""}])", K::InvalidLength, "invalid length 3, expected fewer elements in array"},
        {R"([["fill", [2, 2, 2], ""]])", K::TrailingCharacters, "trailing characters", false},
        {R"([{"op": "fill", "size": [2], "png": ""}])", K::InvalidLength, "invalid length 1, expected a tuple of size 2"},
        {R"([{"op": "fill", "size": [-1, 2], "png": ""}])", K::InvalidValue, "invalid value: integer `-1`, expected u32"},
        {R"([{"op": "fill", "size": [4294967296, 2], "png": ""}])", K::InvalidValue, "invalid value: integer `4294967296`, expected u32"},
        {R"([{"op": "fill", "size": null, "png": ""}])", K::InvalidType, "invalid type: null, expected a tuple of size 2"},
        {R"([{"op": "fill", "size": [1, 1], "png": null}])", K::InvalidType, "invalid type: null, expected a string"},
        {R"([{"op": "fill", "size": [1, 1]}])", K::MissingField, "missing field `png`"},
        {R"([{"op": "fill", "png": ""}])", K::MissingField, "missing field `size`"},
        {R"([{"op": "fill", "size": [2, 2], "png": ")" + tall + "\"}]", K::Custom, "subject mask: its size doesn't match"},
        // The fill's own error comes first, though fills are decoded once the masks are read.
        {R"([{"op": "fill", "size": [2, 2], "png": ")" + tall + "\"}, {" + stroke + R"(, "points": "AAAAAA"}])", K::Custom,
         "subject mask: its size doesn't match"},
        {R"([{"op": "fill", "size": [2, 2], "png": ")" + jpeg + "\"}]", K::Custom, "not a PNG file (bad signature)"},
        {R"([{"op": "fill", "size": [2, 2], "png": "iVBORw0KGgo="}])", K::Custom, ""},
        {R"([{"op": "fill", "size": [0, 0], "png": ""}])", K::Custom, "not a PNG file (bad signature)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto e = paint_text(c.list);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().kind(), c.kind) << e.error().message();
        if (!c.what.empty()) {
            EXPECT_EQ(e.error().what(), c.what);
        }
        // The error has to carry a place in the text, also for a fill, whose PNG is decoded only
        // after the masks have been read.
        EXPECT_GT(e.error().line(), 0u);
        // Read to its fills' headers, refused alike (a fill past its header aside).
        if (c.kind != K::Custom || c.list.find("\"fill\"") == std::string::npos) {
            auto outline = edit::Edit::outline_from_json(R"({"masks": [{"paint": )" + c.list + "}]}");
            ASSERT_FALSE(outline);
            EXPECT_EQ(outline.error().message(), e.error().message());
        }
        if (!c.value_too) continue;
        auto v = paint_value(c.list);
        ASSERT_FALSE(v);
        EXPECT_EQ(v.error().kind(), c.kind) << v.error().message();
        if (!c.what.empty()) {
            EXPECT_EQ(v.error().what(), c.what);
        }
    }
    // In a value the last repeated key counts, so these read.
    EXPECT_TRUE(paint_value(R"([{"op": "stroke", "op": "stroke", "radius": 1, "hardness": 1, "flow": 1, "erase": false, "points": ""}])"));
}

TEST(PaintJson, SharedOperationsAreWrittenInFull) {
    auto op = stroke_op({0.1f, 1.0f, 1.0f, true, {{1, 1}}});
    edit::Edit e = with_paint({op, op});
    // The vector is given a copy of its own element. push_back must cope with that even when it
    // has to move its storage. One operation object now stands in four places.
    e.masks.push_back(e.masks[0]);
    auto value = edit::edit_to_value(e);
    ASSERT_TRUE(value);
    const auto* list = value->at_pointer("/masks");
    ASSERT_TRUE(list);
    for (const auto& mask : list->as_array()) {
        const auto& paint = mask.find("paint")->as_array();
        ASSERT_EQ(paint.size(), 2u);
        // Sharing exists in memory alone: each of the four places must be written as a full
        // object, not as a reference to an earlier one.
        for (const auto& p : paint) EXPECT_EQ(p.kind(), json::Kind::Object);
    }
}

}  // namespace paint_json_test
