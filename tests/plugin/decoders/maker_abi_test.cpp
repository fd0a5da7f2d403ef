// Olympus, Pentax, Samsung and QuickTake files through the C interface's road with the
// embedded camera database: decoded records, and codecs this build lacks as code 1.
#include "abi/convert.hpp"
#include "fixtures/maker_builders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace maker_abi_test {

using namespace brisco;

struct Result {
    std::int32_t code = 0;
    std::string text;
    RawDecodeOutput out{};
};

// Runs one file through the C interface's conversion and keeps either the error's code and text or
// the output record. On success the sample buffer belongs to this caller, so it is freed at once
// and its pointer cleared: a Result can then be copied freely, but tests can read sizes and
// multipliers from it, not pixels.
Result decode(std::vector<std::uint8_t> bytes) {
    Result r;
    const auto file = RawSource::from_vec(std::move(bytes));
    auto done = brisco::abi::decode_source(file, r.out);
    if (!done) {
        r.code = done.error().code;
        r.text = done.error().text;
    } else {
        std::free(r.out.samples);
        r.out.samples = nullptr;
    }
    return r;
}

// The strip length picks the outcome for these 20 x 2 = 40 pixels: 80 bytes is two per sample and
// decodes, while 40 bytes is less than packed 12-bit data needs (60) and is taken as compressed.
std::vector<std::uint8_t> orf(std::size_t strip) {
    fixtures::OrfSpec s;
    s.make = "OM Digital Solutions";
    s.model = "OM-1";
    s.width = 20;
    s.height = 2;
    s.strip.assign(strip, 0x10);
    s.red_mul = 512;
    s.blue_mul = 256;
    s.black = {{64, 64, 64, 64}};
    return fixtures::build_orf(s);
}

std::vector<std::uint8_t> pef(std::uint16_t compression) {
    fixtures::PefSpec s;
    s.compression = compression;
    s.strip.assign(16, 0x20);
    // Red and blue are divided by green: 512 / 256 = 2.0 and 384 / 256 = 1.5, the values the
    // decode test expects.
    s.wb = {{512, 256, 256, 384}};
    return fixtures::build_pef(s);
}

std::vector<std::uint8_t> srw(std::uint16_t compression) {
    fixtures::SrwSpec s;
    s.model = "NX1";
    s.compression = compression;
    s.strip.assign(16, 0x30);
    // Here green is 1024, so red becomes 2048 / 1024 = 2.0 and blue 3072 / 1024 = 3.0.
    s.levels = std::vector<std::uint32_t>{2048, 1024, 1024, 3072};
    s.blacks = std::vector<std::uint32_t>{0, 0, 0, 0};
    return fixtures::build_srw(s);
}

TEST(MakerAbi, UncompressedFilesDecode) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t width, height;
        float red, blue;
    };
    const Case cases[] = {
        {"ORF", orf(80), 20, 2, 2.0f, 1.0f},
        {"PEF", pef(1), 4, 2, 2.0f, 1.5f},
        {"SRW", srw(32769), 4, 2, 2.0f, 3.0f},
    };
    for (const auto& c : cases) {
        auto r = decode(c.bytes);
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.text;
        EXPECT_EQ(r.out.width, c.width) << c.name;
        EXPECT_EQ(r.out.height, c.height) << c.name;
        EXPECT_FLOAT_EQ(r.out.wb_multipliers[0], c.red) << c.name;
        EXPECT_FLOAT_EQ(r.out.wb_multipliers[2], c.blue) << c.name;
    }
}

TEST(MakerAbi, CodecsThisBuildLacksAreCodeOne) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    const Case cases[] = {
        {orf(40), "Olympus compressed raw data (12-bit) isn't decoded by this build"},
        {pef(65535), "Pentax Huffman-compressed raw data (the standard table) isn't decoded by this build"},
        {srw(32772), "Samsung compressed raw data (version 2) isn't decoded by this build"},
        {srw(32773), "Samsung compressed raw data (version 3) isn't decoded by this build"},
    };
    for (const auto& c : cases) {
        auto r = decode(c.bytes);
        // The code tells callers that the file is recognised but its codec is absent, which must
        // stay distinct from a damaged or unknown file.
        EXPECT_EQ(r.code, VANTREL_BRISCO_UNSUPPORTED) << r.text;
        EXPECT_NE(r.text.find(c.text), std::string::npos) << r.text;
    }
    // Other refusals keep their failure code.
    auto r = decode(pef(7));
    EXPECT_EQ(r.code, VANTREL_BRISCO_FAILURE);
    EXPECT_NE(r.text.find("PEF: Don't know how to read compression 7"), std::string::npos);
    // The embedded database refuses this model, although the test cameras in maker_cameras.hpp
    // include a row for it.
    r = decode(fixtures::build_qtk({}));
    EXPECT_EQ(r.code, VANTREL_BRISCO_FAILURE);
    EXPECT_NE(r.text.find("Unknown camera, model 'QuickTake 100'"), std::string::npos) << r.text;
}

}  // namespace maker_abi_test
