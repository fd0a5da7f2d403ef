// Lossless JPEG: round trips through the fixture encoder and damaged streams.
#include "brisco/decompressors/ljpeg.hpp"
#include "brisco/decompressors/ljpeg_bands.hpp"
#include "fixtures/ljpeg_encoder.hpp"

#include <gtest/gtest.h>

#include <random>

namespace ljpeg_test {

using brisco::decompressors::HuffmanTable;
using brisco::decompressors::LJPEGDecompressor;
using fixtures::LjpegParams;

// Smooth ramps with noise, plus a few large jumps so that every size class shows up.
std::vector<std::uint16_t> image(std::uint32_t w, std::uint32_t h, std::uint32_t c, std::uint32_t bits,
                                 std::uint32_t seed = 1) {
    // The fixed seed makes a failing case repeatable. The order of the rng() calls below is part
    // of the picture, so one more or one fewer call shifts the noise of what follows.
    std::mt19937 rng(seed);
    std::vector<std::uint16_t> v(std::size_t(w) * h * c);
    // Serves as a mask as well as a maximum, because its low bits are all ones. With 8 bits it is
    // 255, so a ramp value of 585 wraps to 73 instead of being clamped.
    const std::uint32_t max = (1u << bits) - 1;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (std::uint32_t k = 0; k < c; ++k) {
                std::uint32_t s = (x * 37 + y * 11 + k * 500 + rng() % 64) & max;
                // Roughly one sample in fifty leaves the ramp for a value from the full range; the
                // ramp alone would give mostly small differences.
                if (rng() % 50 == 0) s = rng() & max;
                v[(std::size_t(y) * w + x) * c + k] = std::uint16_t(s);
            }
    return v;
}

// Decodes the whole stream into a tightly packed buffer, where the row stride equals the row
// width. It uses EXPECT and an early return, since ASSERT needs a void function; after a failed
// create() callers get an empty vector, which then also fails their comparison.
std::vector<std::uint16_t> decode_all(const std::vector<std::uint8_t>& bytes, bool bug16 = false) {
    auto d = LJPEGDecompressor::create(bytes, bug16);
    EXPECT_TRUE(d) << (d ? "" : d.error().message());
    if (!d) return {};
    // A row is counted in samples, not pixels: 17 pixels of 3 components make 51.
    const std::uint64_t row = d->width() * d->components();
    std::vector<std::uint16_t> out(row * d->height());
    auto r = d->decode(out, 0, row, row, d->height(), false);
    EXPECT_TRUE(r) << (r ? "" : r.error().message());
    return out;
}

// One encoder setting per row. pt is the number of low bits the point transform drops, and
// restart_rows is the restart interval in image rows, with 0 for a stream without restart markers.
struct Case {
    std::uint32_t w, h, comps, bits, predictor, pt, restart_rows;
    bool shared;
};

TEST(LJpeg, RoundTripsPredictorsComponentsAndRestarts) {
    const Case cases[] = {
        {17, 9, 1, 16, 1, 0, 0, false}, {17, 9, 1, 12, 2, 0, 0, false}, {16, 8, 2, 14, 3, 0, 0, false},
        {31, 7, 3, 16, 4, 0, 0, false}, {5, 33, 4, 10, 5, 0, 0, true},  {40, 12, 2, 15, 6, 0, 0, false},
        {13, 13, 3, 8, 7, 0, 0, false}, {24, 24, 2, 12, 1, 0, 8, false}, {24, 20, 1, 16, 4, 0, 3, false},
        {9, 10, 4, 16, 7, 0, 1, true},  {11, 6, 1, 12, 6, 2, 0, false}, {64, 16, 2, 16, 1, 0, 4, false},
        {1, 1, 1, 2, 1, 0, 0, false},   {1, 5, 3, 16, 7, 0, 1, false},
        // Long rows: the reader refills many bytes at once between stuffed 0xFF bytes.
        {300, 24, 2, 16, 1, 0, 0, false}, {257, 9, 1, 14, 1, 0, 3, false}, {120, 10, 4, 16, 6, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " c=" << c.comps << " bits=" << c.bits
                                        << " pred=" << c.predictor << " rst=" << c.restart_rows);
        auto samples = image(c.w, c.h, c.comps, c.bits);
        // The point transform drops low bits; what comes back has them cleared.
        for (auto& s : samples) s = std::uint16_t((s >> c.pt) << c.pt);
        // The encoder takes the restart interval in pixels, hence the product with the width: 24
        // pixels by 8 rows gives 192. A restart_rows of 0 stays 0.
        LjpegParams p{c.w, c.h, c.comps, c.bits, c.predictor, c.pt, c.restart_rows * c.w, c.shared};
        const auto bytes = fixtures::encode_ljpeg(samples, p);
        // This decoder only checks what the headers report; decode_all() builds its own from the
        // same bytes.
        auto d = LJPEGDecompressor::create(bytes);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->width(), c.w);
        EXPECT_EQ(d->height(), c.h);
        EXPECT_EQ(d->components(), c.comps);
        EXPECT_EQ(d->predictor(), c.predictor);
        EXPECT_EQ(decode_all(bytes), samples);
    }
}

// Arguments of decode() after the buffer are the start index, the stride, the samples per row, the
// rows and a flag. Here rows of 12 samples go into a 30-wide buffer from index 3, so the last
// write lands at 3 + 3 * 30 + 11 = 104 of 150.
TEST(LJpeg, DecodesIntoAWindowOfALargerBuffer) {
    const auto samples = image(6, 4, 2, 12);
    const auto bytes = fixtures::encode_ljpeg(samples, LjpegParams{6, 4, 2, 12, 1});
    auto d = LJPEGDecompressor::create(bytes);
    ASSERT_TRUE(d);
    // The fill value 7 makes a write outside the window visible.
    std::vector<std::uint16_t> out(30 * 5, 7);
    ASSERT_TRUE(d->decode(out, 3, 30, 12, 4, false));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(out[3 + y * 30 + x], samples[y * 12 + x]);
    // Index 2 is the sample just before the window and 15 (3 + 12) the first one after its top
    // row, so both must keep the fill.
    EXPECT_EQ(out[2], 7);
    EXPECT_EQ(out[15], 7);
    // Too small a buffer is refused, not overrun.
    std::vector<std::uint16_t> small(40);
    // Four rows of 12 need 48 samples and the buffer has 40. The next call differs only in its
    // last flag, and with that set the short buffer is accepted.
    EXPECT_FALSE(d->decode(small, 0, 12, 12, 4, false));
    EXPECT_TRUE(d->decode(small, 0, 12, 12, 4, true));
}

TEST(LJpeg, SizeClassSixteenWithAndWithoutTheExtraBits) {
    // 0 then 32768 then 0: differences of +-32768 both ways.
    std::vector<std::uint16_t> samples{0, 32768, 0, 32768, 1, 32769};
    // Encoder and decoder must agree on the flag. Class 16 normally carries no extra bits; in the
    // other form 16 bits follow the code, and a reader with the wrong setting would lose its place
    // in the stream from there on.
    for (bool bug : {false, true}) {
        LjpegParams p{6, 1, 1, 16, 1};
        p.dng_bug16 = bug;
        const auto bytes = fixtures::encode_ljpeg(samples, p);
        EXPECT_EQ(decode_all(bytes, bug), samples);
    }
}

TEST(LJpeg, DamagedStreamsFail) {
    const auto samples = image(32, 16, 2, 16);
    // Predictor 4 and no restart interval, so the scan is one unbroken run of bits. The second
    // stream restarts every 4 of its 16 rows, which makes four sections.
    const auto good = fixtures::encode_ljpeg(samples, LjpegParams{32, 16, 2, 16, 4});
    const auto restarts = fixtures::encode_ljpeg(samples, LjpegParams{32, 16, 2, 16, 1, 0, 32 * 4});

    // Each entry fails at one of two stages. With a text, create() must refuse the headers; with
    // nullptr, create() must succeed and the failure has to come from decode().
    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* text;  // part of the message, or nullptr when decode() must fail
    };
    std::vector<Bad> bad;
    bad.push_back({"empty", {}, "no SOI"});
    bad.push_back({"header only", {good.begin(), good.begin() + 20}, ""});
    // Half of the bytes still hold complete headers, so only the scan runs dry.
    bad.push_back({"cut scan", {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)}, nullptr});
    {
        // Takes off the two-byte end marker and then 40 bytes of scan data. The lone 0xFF added
        // afterwards has no second byte to tell a stuffed data byte from a marker, and the reader
        // must not look past the end for one.
        auto b = std::vector<std::uint8_t>(good.begin(), good.end() - 2);
        b.resize(b.size() - 40);
        b.push_back(0xFF);  // a marker prefix as the very last byte
        bad.push_back({"final 0xFF", b, nullptr});
    }
    bad.push_back({"cut restarts", {restarts.begin(), restarts.begin() + std::ptrdiff_t(restarts.size() * 3 / 5)}, nullptr});
    {
        auto b = good;
        // Predictor byte of the scan header (just before Se, Ah/Al).
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xDA) {
                // From the marker: 2 bytes of marker, 2 of length, 1 for the component count, then
                // 2 for each of the two components. That puts the predictor at i + 9. Predictors
                // end at 7, so 9 is out of range, yet create() lets it pass and decode() reports
                // it.
                b[i + 4 + 1 + 2 * 2] = 9;
                break;
            }
        bad.push_back({"predictor 9", b, nullptr});
    }
    // The stream with bytes of its frame header (counted from its marker) set.
    const auto frame_with = [&](std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
        auto b = good;
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xC3) {
                // Offsets count from the 0xFF: 1 is the marker code, 5 and 6 the height, 7 and 8
                // the width, 9 the component count, 11 the sampling factors of the first
                // component. Offset 1 changes the very marker the loop searched for, so the writes
                // come after the match and the loop ends there.
                for (const auto& [at, value] : bytes) b[i + at] = value;
                break;
            }
        return b;
    };
    bad.push_back({"height 0", frame_with({{5, 0}, {6, 0}}), "frame of"});
    bad.push_back({"width 0", frame_with({{7, 0}, {8, 0}}), "ljpeg: a frame of 0 x 16 pixels is damaged"});
    bad.push_back({"no components", frame_with({{9, 0}}), "ljpeg: a frame of 0 components is damaged"});
    bad.push_back({"baseline frame", frame_with({{1, 0xC0}}), "SOF0"});
    // Factors pack horizontal in the high four bits and vertical in the low four. create() accepts
    // them and decode() refuses.
    bad.push_back({"subsampled", frame_with({{11, 0x21}}), nullptr});  // component 1 sampled 2 x 1
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        auto d = LJPEGDecompressor::create(b.bytes);
        if (b.text) {
            ASSERT_FALSE(d);
            EXPECT_NE(d.error().message().find(b.text), std::string::npos) << d.error().message();
            continue;
        }
        // The streamed text is evaluated only when the assertion fails, so error() is not called
        // on a good result.
        ASSERT_TRUE(d) << d.error().message();
        // Sized exactly for the frame, so a refusal cannot come from a short buffer.
        std::vector<std::uint16_t> out(d->width() * d->components() * d->height());
        auto r = d->decode(out, 0, d->width() * d->components(), d->width() * d->components(), d->height(), false);
        EXPECT_FALSE(r);
    }
}

TEST(LJpeg, SubsampledFrameNamesItsConfiguration) {
    const auto samples = image(4, 4, 3, 8);
    auto b = fixtures::encode_ljpeg(samples, LjpegParams{4, 4, 3, 8, 1});
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC3) {
            // 0x22 sets both sampling factors of the first component to 2, and the message must
            // report them as super_h and super_v.
            b[i + 11] = 0x22;
            break;
        }
    auto d = LJPEGDecompressor::create(b);
    ASSERT_TRUE(d);
    std::vector<std::uint16_t> out(48);
    auto r = d->decode(out, 0, 12, 12, 4, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().decoder_failed_value()->text, "ljpeg: unsupported interleave configuration, super_h: 2, super_v: 2");
}

// The MOS form: two components, restart markers every eight rows.
TEST(LJpegBands, DecodesEveryBandFromItsOwnOffset) {
    // The heights cover one exact band (8), a short last band (10 is 8 + 2), three exact bands
    // (24) and three full ones plus 7 rows (31). The height is also the seed, so each round has
    // its own picture.
    for (std::uint32_t h : {8u, 10u, 24u, 31u}) {
        SCOPED_TRACE(h);
        const std::uint32_t px = 12;  // pixels of two components: rows of 24 samples
        const auto samples = image(px, h, 2, 14, h);
        const auto bytes = fixtures::encode_ljpeg(samples, LjpegParams{px, h, 2, 14, 1, 0, px * 8});
        auto d = LJPEGDecompressor::create(bytes);
        ASSERT_TRUE(d);
        // The width is given in samples, thus px * 2 for two components.
        auto out = d->decode_bands(px * 2, h);
        ASSERT_TRUE(out) << out.error().message();
        EXPECT_EQ(out->data, samples);
    }
}

TEST(LJpegBands, MarkerCountsAndHostileScans) {
    const std::uint32_t px = 4;
    const auto samples = image(px, 10, 2, 12);
    const auto bytes = fixtures::encode_ljpeg(samples, LjpegParams{px, 10, 2, 12, 1, 0, px * 8});
    auto d = LJPEGDecompressor::create(bytes);
    ASSERT_TRUE(d);
    // 10 rows need two bands; 17 rows would need three.
    EXPECT_TRUE(d->decode_bands(8, 10));
    // The band count is the height divided by 8 and rounded up: 17 rows ask for 3, while the
    // 10-row stream holds 2.
    auto three = d->decode_bands(8, 17);
    ASSERT_FALSE(three);
    EXPECT_EQ(three.error().decoder_failed_value()->text, "MOS: expecting 3 strips found 2");
    // A row of 7 samples cannot be split into pairs for two components; an empty row is refused
    // too.
    auto odd = d->decode_bands(7, 10);
    ASSERT_FALSE(odd);
    auto zero = d->decode_bands(0, 10);
    ASSERT_FALSE(zero);

    using brisco::decompressors::ljpeg::band_offsets;
    // 0xFF 0x00 is a data byte and the doubled 0xFF is fill before D3, so the second band starts
    // at index 7, right after that marker. The end marker D9 stops the search, and the D0 behind
    // it adds no band.
    const std::vector<std::uint8_t> stuffed{1, 0xFF, 0x00, 2, 0xFF, 0xFF, 0xD3, 5, 0xFF, 0xD9, 0xFF, 0xD0};
    auto o = band_offsets(stuffed);
    ASSERT_TRUE(o);
    EXPECT_EQ(*o, (std::vector<std::uint64_t>{0, 7}));
    // A trailing 0xFF without its second byte is an error, not the end of the last band.
    const std::vector<std::uint8_t> cut{1, 2, 0xFF};
    EXPECT_FALSE(band_offsets(cut));
}

TEST(LJpegBands, BitsBeyondAMarkerReadAsZeroButBeyondTheDataFail) {
    // One code: class 0 with a one-bit code "0" and class 1 with "1". A band of all-zero bits
    // gives P0 everywhere.
    const std::uint8_t counts_raw[16] = {2};
    const std::uint8_t syms[] = {0, 1};
    auto t = HuffmanTable::build_lookup(std::span<const std::uint8_t, 16>(counts_raw, 16), syms, false);
    ASSERT_TRUE(t);
    // Two bands of 8 rows with 4 samples each.
    std::vector<std::uint16_t> out(2 * 8 * 4);
    const std::vector<std::uint8_t> marker_only{0xFF, 0xD0, 0xFF, 0xD9};
    // Both bands start directly on a marker and have no data bits. Reading on as zeros decodes
    // class 0, a difference of 0, for each sample, so the start value 2048 carries through.
    const std::uint64_t offsets[] = {0, 2};
    ASSERT_TRUE(brisco::decompressors::ljpeg::decode_parallel(marker_only, offsets, 4, *t, *t, 2048, out));
    for (auto s : out) EXPECT_EQ(s, 2048);
    // The second band starts at the last byte: its bits run out without a marker.
    const std::uint64_t past[] = {0, 4};
    EXPECT_FALSE(brisco::decompressors::ljpeg::decode_parallel(marker_only, past, 4, *t, *t, 2048, out));
}

TEST(HuffmanTableTest, FastAndFullTablesAgree) {
    // Codes of lengths 2 to 16 so that some leave the fast table.
    std::uint8_t counts[16] = {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    std::vector<std::uint8_t> syms;
    for (int s = 0; s <= 16; ++s) syms.push_back(std::uint8_t(s));
    auto t = HuffmanTable::build_lookup(std::span<const std::uint8_t, 16>(counts, 16), syms, false);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->max_len(), 16u);
    // A leading 0 bit means a negative difference: 2 in three bits is below 4, so it becomes 2 - 7
    // = -5, while 6 stays 6.
    EXPECT_EQ(HuffmanTable::extend(0, 1), -1);
    EXPECT_EQ(HuffmanTable::extend(1, 1), 1);
    EXPECT_EQ(HuffmanTable::extend(2, 3), -5);
    EXPECT_EQ(HuffmanTable::extend(6, 3), 6);
    // Overfull counts are no prefix code.
    std::uint8_t over[16] = {3};
    // Only two codes of length 1 exist, and three are asked for. The symbol list is long enough,
    // so the refusal is about the counts.
    EXPECT_FALSE(HuffmanTable::build_lookup(std::span<const std::uint8_t, 16>(over, 16), syms, false));
    // Size classes end at 16, so a symbol of 17 is refused although its counts are valid.
    std::uint8_t bad_sym[] = {17};
    std::uint8_t one[16] = {1};
    EXPECT_FALSE(HuffmanTable::build_lookup(std::span<const std::uint8_t, 16>(one, 16), bad_sym, false));
}

// Every pattern the fast table resolves decodes as the full table and the extra bits say:
// same bits consumed, same difference. Classes too wide for the fast entries stay unresolved.
TEST(HuffmanTableTest, FastEntriesMatchTheFullTable) {
    struct Case {
        std::array<std::uint8_t, 16> counts;
        std::vector<std::uint8_t> symbols;
    };
    const std::vector<Case> cases = {
        // Lengths 2 to 16, classes 0 to 16 in order.
        {{0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        // Wide classes on short codes: 12 and 11 fit in 13 bits with their codes, 16 has no extra bits.
        {{1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {12, 11, 16, 0, 1}},
        // A typical 14-bit camera table.
        {{0, 1, 5, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0}, {5, 3, 4, 6, 2, 7, 1, 8, 0, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        auto t = HuffmanTable::build_lookup(std::span<const std::uint8_t, 16>(c.counts), c.symbols, false);
        ASSERT_TRUE(t);
        std::size_t resolved = 0;
        for (std::uint32_t p = 0; p < (1u << HuffmanTable::FAST_BITS); ++p) {
            const auto& f = t->fast(p);
            // Brings the fast pattern to the index width of the full table. A longer full table
            // gets zeros appended, which cannot change a code that already ended inside the
            // pattern; a shorter one sees just the top bits. In the second table the longest code
            // has 4 bits, so 4 top bits remain.
            const std::uint32_t full = t->max_len() >= HuffmanTable::FAST_BITS
                                           ? p << (t->max_len() - HuffmanTable::FAST_BITS)
                                           : p >> (HuffmanTable::FAST_BITS - t->max_len());
            const auto& code = t->code(full);
            // A length of 0 marks a pattern that no code covers. Otherwise both the code and its
            // extra bits must lie inside the pattern, or the entry could not give the difference
            // by itself.
            const bool fits = code.len != 0 && code.ssss <= HuffmanTable::FAST_MAX_CLASS && code.len + code.ssss <= HuffmanTable::FAST_BITS;
            // Checks both directions: an entry resolved without fitting would be wrong, and a
            // fitting one left unresolved would lose the shortcut.
            ASSERT_EQ(f.resolved(), fits) << "pattern " << p;
            if (!fits) continue;
            ++resolved;
            const std::uint32_t total = code.len + code.ssss;
            // The extra bits follow the code directly. With a code of 3 bits and class 2 the total
            // is 5, so the shift brings the fifth bit from the top to the bottom and the mask 3
            // keeps two bits.
            const std::uint32_t extra = (p >> (HuffmanTable::FAST_BITS - total)) & ((1u << code.ssss) - 1);
            EXPECT_EQ(f.bits(), total) << "pattern " << p;
            EXPECT_EQ(f.diff(), HuffmanTable::extend(extra, code.ssss)) << "pattern " << p;
        }
        // Without this, a table that resolves nothing would pass if the expectation were equally
        // empty.
        EXPECT_GT(resolved, 0u);
    }
}

}  // namespace ljpeg_test
