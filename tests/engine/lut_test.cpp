// The .cube reader: accepted forms and the table of errors.
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "engine/lut/lut.hpp"
#include "engine/lut/looks.hpp"

namespace irisel {
namespace lut_test {

// Makes n valid lines with values from 0 to below 1. Periods of 7 and 3 repeat only after 21
// lines, so swapped neighbours would differ. Each line ends in a newline, so more text can follow
// directly.
std::string entries(std::uint32_t n) {
    std::string text;
    for (std::uint32_t i = 0; i < n; ++i) text += fmt::format("{} 0.5 {}\n", i % 7 / 7.0, i % 3 / 3.0);
    return text;
}

// Repeats whole pieces, so a character of several bytes such as é is never split.
std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(CubeLut, SmallFileWithComments) {
    const std::string text = "# made by a test\n\nLUT_3D_SIZE 2\r\n" + entries(8);
    auto lut = Lut::parse(text, LutInput::Srgb, "/looks/warm.cube");
    ASSERT_TRUE(lut) << lut.error().message();
    // Without a TITLE line the title comes from the file name, less directory and extension.
    EXPECT_EQ(lut->title, "warm");
    EXPECT_EQ(lut->size, 2u);
    EXPECT_EQ(lut->input, LutInput::Srgb);
    ASSERT_EQ(lut->data.size(), 24u);
    // data is flat with three floats per entry, so index 3 is the red value of the second line.
    EXPECT_FLOAT_EQ(lut->data[3], 1 / 7.0f);
}

TEST(CubeLut, TitlesAndAcceptedForms) {
    // The last TITLE wins. A DOMAIN_MIN that isn't numeric is passed over here, whereas one that
    // parses to other numbers than the default is an error in the table below. A leading plus is
    // allowed in the size.
    auto titled = Lut::parse("TITLE \"Film \"\nTITLE  \"Later\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1.0 1.0 1.0\n"
                             "DOMAIN_MIN x\nLUT_3D_SIZE +2\n" + entries(8),
                             LutInput::FLog2FGamut, "a.b.cube");
    ASSERT_TRUE(titled) << titled.error().message();
    EXPECT_EQ(titled->title, "Later");
    auto hidden = Lut::parse("LUT_3D_SIZE 2\n" + entries(8), LutInput::Srgb, "dir/.cube");
    ASSERT_TRUE(hidden);
    // A leading dot doesn't start an extension, so the whole name remains as the title.
    EXPECT_EQ(hidden->title, ".cube");
    auto nameless = Lut::parse("LUT_3D_SIZE 2\n" + entries(8), LutInput::Srgb, "dir/");
    ASSERT_TRUE(nameless);
    EXPECT_EQ(nameless->title, "");
    auto crlf = Lut::parse("LUT_3D_SIZE 2\r\n" + entries(8), LutInput::Srgb, "x.cube");
    ASSERT_TRUE(crlf);
    // The size may follow the entries, so their number can only be checked at the end of the text.
    // The last line also lacks a newline.
    auto before = Lut::parse(entries(8) + "LUT_3D_SIZE 2", LutInput::Srgb, "x.cube");
    ASSERT_TRUE(before);
    auto big = Lut::parse("LUT_3D_SIZE 65\n" + entries(65 * 65 * 65), LutInput::Srgb, "x.cube");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->data.size(), 65u * 65 * 65 * 3);
}

TEST(CubeLut, ErrorTable) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Sizes 0, 1 and 257 are readable numbers out of range and are refused as unsupported; -2 and
    // 2^32 don't fit an unsigned 32-bit number and count as bad. The length cap holds for comments
    // too: "# " and 16383 letters make 16385 bytes. Quotes are cut after 40 characters, not bytes,
    // so "0 0 " leaves room for 36 é.
    const Case cases[] = {
        {"LUT_3D_SIZE 2\nDOMAIN_MAX 1 1 1.01\n" + entries(8), "unsupported DOMAIN_MAX [1.0, 1.0, 1.01]"},
        {"DOMAIN_MIN -0.5 0 0\n", "unsupported DOMAIN_MIN [-0.5, 0.0, 0.0]"},
        {"LUT_3D_SIZE 0\n", "unsupported LUT size 0"},
        {"LUT_3D_SIZE 1\n", "unsupported LUT size 1"},
        {"LUT_3D_SIZE 257\n", "unsupported LUT size 257"},
        {"LUT_3D_SIZE -2\n", "bad LUT_3D_SIZE"},
        {"LUT_3D_SIZE\n", "bad LUT_3D_SIZE"},
        {"LUT_3D_SIZE 4294967296\n", "bad LUT_3D_SIZE"},
        {"LUT_1D_SIZE 16\n", "1D LUTs are not supported"},
        {"LUT_3D_SIZE 2\n0.1 0.2 0.3 0.4\n", "expected 3 values in '0.1 0.2 0.3 0.4'"},
        {"LUT_3D_SIZE 2\n  0.1 0.2  \n", "expected 3 values in '0.1 0.2'"},
        {"LUT_3D_SIZE 2\n0.1 0.2 x\n", "unexpected line '0.1 0.2 x'"},
        {"LUT_3D_INPUT_RANGE 0 1\n", "unexpected line 'LUT_3D_INPUT_RANGE 0 1'"},
        {entries(8), "missing LUT_3D_SIZE"},
        {"LUT_3D_SIZE 65\n" + entries(65 * 65 * 65 - 1), "expected 274625 entries, found 274624"},
        {"LUT_3D_SIZE 2\n" + entries(9), "expected 8 entries, found 9"},
        // Long lines: refused before they are split when past the cap, quoted in part below it.
        {"LUT_3D_SIZE 2\n" + repeated("1 ", 50'000) + "\n", "line 2 is longer than 16384 bytes"},
        {"# " + std::string(16383, 'c') + "\n", "line 1 is longer than 16384 bytes"},
        {"LUT_3D_SIZE 2\n" + repeated("0.5 ", 100), "expected 3 values in '" + repeated("0.5 ", 10) + "…'"},
        {"LUT_3D_SIZE 2\n0 0 " + repeated("é", 60), "unexpected line '0 0 " + repeated("é", 36) + "…'"},
        {"DOMAIN_MIN" + repeated(" 2", 30), "unsupported DOMAIN_MIN [2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0,…"},
    };
    for (const auto& c : cases) {
        auto lut = Lut::parse(c.text, LutInput::Srgb, "/looks/f.cube");
        // Fatal, as error() may only be asked of a failed result.
        ASSERT_FALSE(lut) << c.message;
        EXPECT_EQ(lut.error().kind(), LutError::Kind::Invalid);
        EXPECT_EQ(lut.error().message(), "Invalid .cube LUT /looks/f.cube: " + c.message);
    }
}

TEST(CubeLut, ReadFailures) {
    auto missing = Lut::from_file("/nonexistent/dir/none.cube", LutInput::Srgb);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), LutError::Kind::Read);
    // rfind with position 0 tests for a prefix. The rest of the message is the system's reason,
    // which differs between platforms.
    EXPECT_EQ(missing.error().message().rfind("Could not read LUT /nonexistent/dir/none.cube: ", 0), 0u);

    const std::string path = ::testing::TempDir() + "/binary.cube";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. The bytes ff fe aren't valid UTF-8, which counts as a failed read, not as an
    // invalid LUT.
    std::ofstream(path, std::ios::binary) << "LUT_3D_SIZE 2\n\xff\xfe\n";
    auto binary = Lut::from_file(path, LutInput::Srgb);
    ASSERT_FALSE(binary);
    EXPECT_EQ(binary.error().kind(), LutError::Kind::Read);

    const std::string good = ::testing::TempDir() + "/good.cube";
    std::ofstream(good, std::ios::binary) << "LUT_3D_SIZE 2\n" << entries(8);
    auto lut = Lut::from_file(good, LutInput::FLog2FGamut);
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->title, "good");
}

TEST(CubeLut, HostileTextIsRefusedCleanly) {
    // The text of zero bytes needs its explicit length, or the string would end at the first one
    // and be empty.
    for (std::string text : {std::string("\xff\xfe\x80 1 2\n"), std::string("\0\0\0", 3), std::string("1e99999 0 0\n"),
                             std::string("TITLE\n"), std::string("\n\n\n"), std::string("nan inf -inf\nLUT_3D_SIZE 2\n")}) {
        auto lut = Lut::parse(text, LutInput::Srgb, "h.cube");
        // Only the refusal matters here, so neither kind nor message is pinned down.
        EXPECT_FALSE(lut);
    }
}

TEST(BuiltinLooks, NamesAndFilmNumbers) {
    ASSERT_EQ(presets::builtin_looks.size(), 15u);
    EXPECT_EQ(presets::builtin_looks[0].name, "None");
    EXPECT_FALSE(presets::builtin_looks[0].film_simulation);
    // Film numbers start at 0 with the look at index 1, so "None" needs an absent number and not a
    // 0. The last look, at index 14, has number 13.
    for (int i = 1; i < 15; ++i) EXPECT_EQ(presets::builtin_looks[i].film_simulation, i - 1);
    EXPECT_EQ(presets::builtin_looks[14].name, "Sepia");
    EXPECT_EQ(presets::builtin_looks[10].name, "Eterna / Cinema");
}

}  // namespace lut_test
}  // namespace irisel
