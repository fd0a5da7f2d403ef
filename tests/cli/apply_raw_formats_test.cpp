// apply end to end on camera files whose first directory is a thumbnail: each opens as its
// decoded sensor image through the RAW plug-in, or fails with a clear error; never as the
// thumbnail, never with exit status 0 on a failure.
#include "tavik_process.hpp"

#include <optional>

#include "core/photo/decode_image.hpp"
#include "fixtures/maker_builders.hpp"
#include "fixtures/raw_containers.hpp"

namespace apply_raw_formats_test {

namespace fs = std::filesystem;
using namespace fixtures;
using tavik_process::Ran;
using tavik_process::run_tavik;
using Bytes = std::vector<std::uint8_t>;

// Builds small camera files in memory, each in the layout of a different RAW format, and runs the
// real binary on them under chosen file names. The table at the end pairs the bytes and a name
// with either the expected size or the expected error text. One parameterised test writes the
// file, runs apply and takes the success or the failure branch according to that entry. A result
// of the sensor's size that is reported as RAW shows that the thumbnail wasn't opened instead.
constexpr std::uint32_t W = 64, H = 48;

// A 64 x 48 Bayer image in 16-bit words of the given byte order, each sample shifted left.
Bytes words(bool big, unsigned shift = 0) {
    // The shift comes before the split into bytes: 1800 << 4 is 28800, or 0x7080, stored as 80 70
    // in little-endian order. Unshifted and big-endian, 1800 is 07 08.
    Bytes out;
    for (std::uint16_t v : bayer_samples(W, H, 1400, 1800, 1800, 1200)) {
        const auto w = static_cast<std::uint16_t>(v << shift);
        const auto hi = static_cast<std::uint8_t>(w >> 8), lo = static_cast<std::uint8_t>(w);
        out.insert(out.end(), big ? std::initializer_list<std::uint8_t>{hi, lo} : std::initializer_list<std::uint8_t>{lo, hi});
    }
    return out;
}

Bytes orf_em1() {
    OrfSpec s;
    s.model = "E-M1";
    s.width = W;
    s.height = H;
    s.strip = words(false, 4);  // unpacked 12-bit samples, left-aligned
    s.red_mul = 512;
    s.blue_mul = 400;
    s.black = {{255, 255, 255, 255}};
    // The E-M1's definition has no pattern; the file records its own.
    s.cfa_pattern = exif_cfa_pattern(Order::Little, 2, 2, {0, 1, 1, 2});
    return build_orf(s);
}

Bytes pef_k100d() {
    PefSpec s;
    s.model = "PENTAX K100D";
    s.width = W;
    s.height = H;
    // This container takes big-endian words, unlike the two other makers' files here; the wrong
    // order would swap the bytes of each sample.
    s.strip = words(true);
    s.wb = {{8192, 8192, 8192, 8192}};
    return build_pef(s);
}

Bytes srw_nx10() {
    SrwSpec s;
    s.model = "NX10";
    s.width = W;
    s.height = H;
    s.strip = words(false);
    s.levels = std::vector<std::uint32_t>{1000, 2000, 2000, 1500};
    s.blacks = std::vector<std::uint32_t>{0, 0, 0, 0};
    return build_srw(s);
}

// A DNG of the kind GoPro writes: thumbnail first, VC-5 compressed sensor data.
Bytes vc5_dng() {
    // The sensor image sits in a sub-directory and the root holds the thumbnail, so a reader that
    // stops at the first directory would find the wrong picture. The strip is mere filler, because
    // the case expects the compression to be refused.
    Dir raw;
    raw.add(254, Field::long_({0})).add(256, Field::long_({32})).add(257, Field::long_({24}));
    raw.add(259, Field::short_({9})).add(262, Field::short_({32803})).strips({Bytes(64, 0x55)});
    Dir root;
    root.add(0x010F, Field::ascii("GoPro")).add(0x0110, Field::ascii("HERO")).add(0xC612, Field::byte({1, 4, 0, 0}));
    add_thumbnail(root, {});
    root.sub_ifds(330, {raw});
    return TiffFile{Order::Little, 42, {root}}.build().bytes;
}

// A width of 0 selects the failure branch of the test, where error and cause are looked up in the
// message; otherwise width and height are compared with the decoded output.
struct Case {
    const char* name;
    const char* file;
    Bytes bytes;
    std::uint32_t width = 0, height = 0;  // the decoded size, or 0 for a failure
    const char* error = "";               // in the failure's text
    const char* cause = "";               // and the plug-in's reason
};

// GoogleTest appends this to the test's name, so names in the table must be unique and made of
// letters and digits.
std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }
// GoogleTest finds this overload through the argument's type. Without it, a failure would print
// the parameter as a dump of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ApplyRawFormats : public testing::TestWithParam<Case> {};

TEST_P(ApplyRawFormats, OpensTheSensorImageOrFailsClearly) {
    const Case& c = GetParam();
    ::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1);
    const fs::path dir = fs::path(testing::TempDir()) / ("tavik-raw-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / c.file, out = dir / "out.jpg";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    // The folder is named by process id alone and shared by the cases that run in one process. A
    // case stopped by an ASSERT skips the cleanup, and its out.jpg would make a later failure case
    // look as if it had written a file.
    fs::remove(out);

    const Ran ran = run_tavik({"apply", in.string(), "-o", out.string()});
    if (c.width == 0) {
        EXPECT_EQ(ran.status, 1) << ran.out;
        EXPECT_NE(ran.err.find(c.error), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find(c.cause), std::string::npos) << ran.err;
        // The error must be about the RAW file, not a complaint about a TIFF tag.
        EXPECT_EQ(ran.err.find("PhotometricInterpretation"), std::string::npos) << ran.err;
        EXPECT_FALSE(fs::exists(out));
    } else {
        ASSERT_EQ(ran.status, 0) << ran.err;
        // The summary has to call the input RAW, which a thumbnail opened as an ordinary picture
        // wouldn't be; the size check below backs this up.
        EXPECT_NE(ran.out.find("-bit RAW"), std::string::npos) << ran.out;
        const auto decoded = vantrel_core::photo::decode_image(out);
        ASSERT_TRUE(decoded) << decoded.error().full();
        EXPECT_EQ(decoded->image.width, c.width);
        EXPECT_EQ(decoded->image.height, c.height);
    }
    fs::remove_all(dir);
}

// Kept as constants because the table uses the same bytes under two names. The sample grids, 60 ×
// 40 here and 80 × 72 for the next, are the sizes expected back.
const Bytes erf = build_erf({.samples = bayer_samples(60, 40, 1500, 1900, 1900, 1300)});
const Bytes kdc = build_kdc({.samples = bayer_samples(80, 72, 1500, 1900, 1900, 1300)});
const Bytes cfa_tiff = build_cfa_tiff({.samples = bayer_samples(32, 24, 9000, 12000, 12000, 8000), .thumbnail_first = true});

// The paired entries show that these files are recognised by content: ERF data opens as .tif, and
// KDC data opens with no extension. In the unsupported cases the message takes the extension in
// capitals, so camera.xyz is reported as XYZ.
INSTANTIATE_TEST_SUITE_P(
    Files, ApplyRawFormats,
    testing::Values(Case{"EpsonErf", "photo.ERF", erf, 60, 40},
                    Case{"ErfRenamedTif", "photo.tif", erf, 60, 40},
                    Case{"KodakKdc", "photo.kdc", kdc, 80, 72},
                    Case{"KdcWithoutExtension", "photo", kdc, 80, 72},
                    Case{"OlympusOrfPatternFromFile", "photo.orf", orf_em1(), W, H},
                    Case{"PentaxPef", "photo.PEF", pef_k100d(), W, H},
                    Case{"SamsungSrw", "photo.srw", srw_nx10(), W, H},
                    Case{"KdcOfUnknownCamera", "unknown.kdc",
                         build_kdc({.model = "KODAK NOSUCH", .samples = bayer_samples(80, 72, 1, 2, 3, 4)}), 0, 0,
                         "Unknown camera"},
                    Case{"CfaTiffUnknownExtension", "camera.xyz", cfa_tiff, 0, 0, "XYZ RAW files are not supported",
                         "Couldn't find a decoder for make \"Nobody\""},
                    Case{"CfaTiffNamedTif", "camera.tif", cfa_tiff, 0, 0, "TIF RAW files are not supported"},
                    Case{"GoProVc5Dng", "clip.GPR", vc5_dng(), 0, 0, "GPR RAW files are not supported",
                         "the DNG's raw image is compressed in a way that can't be read"}),
    case_name);

}  // namespace apply_raw_formats_test
