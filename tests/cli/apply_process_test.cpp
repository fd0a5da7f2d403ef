// apply end to end: the real binary renders small photos made here, with the default edit and
// with a crop and exposure edit, and its outputs are decoded and checked.
#include "tavik_process.hpp"
#include "decoded_pixel.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "records/edit/edit.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/masks/fill_png.hpp"
#include "records/edit/png_fixture.hpp"
#include "core/photo/decode_image.hpp"
#include "image_fixtures.hpp"

namespace apply_process_test {

namespace fs = std::filesystem;
namespace image = vantrel_core::image;
using tavik_process::Ran;
using tavik_process::pixel;
using tavik_process::run_tavik;

// Runs the real tavik binary on photos generated in a temporary folder and checks its exit status,
// its messages and the decoded pixels of what it wrote. The Apply fixture owns the folder and
// makes the input photos and the busy edit; colour_at is both the source of those photos and the
// expected result. Successful renders mostly pass through expect_summary and check_outputs, while
// the failure tests compare the error text and look for files that should not exist. Tests that
// change the environment put it back before their first check, because a failed ASSERT leaves the
// test at once.
constexpr std::uint32_t W = 96, H = 64;
// Quadrants: red, green / blue, grey.
constexpr std::array<std::array<int, 3>, 4> quadrant_colours{{{180, 40, 40}, {40, 160, 40}, {40, 40, 180}, {100, 100, 100}}};

// Index 0 to 3 runs left to right, then top to bottom: (88, 8) is in the upper right, 0 + 1, so
// green. The same index is used as q in the checks below.
std::array<int, 3> colour_at(std::uint32_t x, std::uint32_t y) {
    return quadrant_colours[(y < H / 2 ? 0 : 2) + (x < W / 2 ? 0 : 1)];
}

// Interleaved RGB, row by row. The factor 257 stretches 8 bits over the full 16, as 255 * 257 =
// 65535, so 180 becomes 46260 and scales back to 180 exactly. Without sixteen the values stay
// within 0 to 255 and callers can narrow them to bytes without loss.
std::vector<std::uint16_t> samples(bool sixteen) {
    std::vector<std::uint16_t> out;
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x)
            for (int c : colour_at(x, y)) out.push_back(static_cast<std::uint16_t>(sixteen ? c * 257 : c));
    return out;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a child process opens it.
void write(const fs::path& path, const image_fixtures::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Gives each test an empty folder of its own. The photo helpers write under fixed names there and
// return the path, so calling one twice in a test rewrites the same file.
class Apply : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // The process id keeps parallel test processes apart and the test name keeps tests within
        // one process apart. Clearing the folder first matters because process ids are reused and
        // several tests check that an output doesn't exist.
        dir = fs::path(testing::TempDir()) / ("tavik-apply-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this after a failed ASSERT as well, so the folder goes away even when a
    // test stops early.
    void TearDown() override { fs::remove_all(dir); }

    fs::path jpeg() {
        std::vector<std::uint8_t> rgb;
        for (auto v : samples(false)) rgb.push_back(static_cast<std::uint8_t>(v));
        write(dir / "photo.jpg", image_fixtures::encode_jpeg(W, H, 3, rgb));
        return dir / "photo.jpg";
    }
    // The 16-bit input: samples are passed on unnarrowed, which is why the summary for this photo
    // is expected to say 16-bit.
    fs::path png16() {
        write(dir / "photo.png", image_fixtures::encode_png(W, H, 3, samples(true), true));
        return dir / "photo.png";
    }
    fs::path tiff() {
        std::vector<std::uint8_t> rgb;
        for (auto v : samples(false)) rgb.push_back(static_cast<std::uint8_t>(v));
        image_fixtures::write_tiff(dir / "photo.tif", W, H, 3, 8, false, rgb.data());
        return dir / "photo.tif";
    }

    // A crop of the middle (a quarter of each quadrant) and half a stop brighter.
    fs::path busy_edit() {
        auto edit = vantrel_core::edit::Edit::defaults();
        edit.crop.image = {float(W), float(H)};
        // Left, top, right, bottom, so the result is 48 × 32. The quadrants meet at (48, 32), the
        // centre of this rectangle, which leaves 24 × 16 pixels of each one.
        edit.crop.rect = {24, 16, 72, 48};
        edit.develop.exposure = 0.5f;
        write_text(dir / "busy.json", *edit.to_pretty_json());
        return dir / "busy.json";
    }
    void write_text(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // A function that returns a value can't use ASSERT, so a failed decode is recorded with EXPECT
    // and a default image is handed back for the caller to go on with.
    static image::Image decoded(const fs::path& path) {
        auto d = vantrel_core::photo::decode_image(path);
        EXPECT_TRUE(d) << path << ": " << (d ? "" : d.error().full());
        return d ? d->image : image::Image{};
    }
};

// Both sides are on a scale of 0 to 255, for 16-bit outputs too, so one tolerance has the same
// meaning for JPEG, PNG and TIFF.
void expect_colour(const std::array<double, 3>& got, const std::array<int, 3>& want, double tolerance,
                   const std::string& where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << where << " channel " << c;
}

// The default edit leaves every quadrant its colour; the busy edit keeps the middle, each
// corner of the output in its quadrant's hue, and brighter.
void check_outputs(const image::Image& plain, const image::Image& busy, double tolerance) {
    ASSERT_EQ(plain.width, W);
    ASSERT_EQ(plain.height, H);
    for (std::uint32_t q = 0; q < 4; ++q) {
        // The samples lie at x = 8 or 88 and y = 8 or 56, well away from the quadrant borders at
        // 48 and 32, where coding or resampling could mix neighbouring colours.
        const std::uint32_t x = q % 2 ? W - 8 : 8, y = q / 2 ? H - 8 : 8;
        expect_colour(pixel(plain, x, y), quadrant_colours[q], tolerance, "plain quadrant " + std::to_string(q));
    }
    ASSERT_EQ(busy.width, 48u);
    ASSERT_EQ(busy.height, 32u);
    for (std::uint32_t q = 0; q < 4; ++q) {
        // Four pixels in from each corner of the crop: x = 4 or 43, y = 4 or 27. The crop is
        // centred on the point where the quadrants meet, so q still names the same colour.
        const std::uint32_t x = q % 2 ? 48 - 5 : 4, y = q / 2 ? 32 - 5 : 4;
        const auto got = pixel(busy, x, y);
        const auto& was = quadrant_colours[q];
        const std::string where = "busy corner " + std::to_string(q);
        // For red, green and blue, q equals the index of the channel that must lead; only the grey
        // quadrant needs the balance check instead.
        if (q < 3) {
            EXPECT_GT(got[q], got[(q + 1) % 3] + 40) << where;
            EXPECT_GT(got[q], got[(q + 2) % 3] + 40) << where;
        } else {
            EXPECT_NEAR(got[0], got[1], 4) << where;
            EXPECT_NEAR(got[1], got[2], 4) << where;
        }
        // Compared with the source colour rather than the plain render: grey sums to 300, so the
        // brightened grey has to pass 330.
        EXPECT_GT(got[0] + got[1] + got[2], was[0] + was[1] + was[2] + 30) << where;
    }
}

void expect_summary(const Ran& ran, const fs::path& input, const std::string& description, const fs::path& output) {
    EXPECT_EQ(ran.err, "");
    // The path and description are literal text, so their regex characters are escaped first:
    // photo.jpg turns into photo\.jpg, with $& standing for the matched character. The tail with
    // the timings is joined on afterwards, because its [0-9]+ has to stay a pattern.
    const std::regex line("^" + std::regex_replace(input.string() + " (" + description + ") \u2192 " + output.string(),
                                                   std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          R"( \[sRGB, preset None\] in [0-9]+ ms \(open [0-9]+ ms\)\n$)");
    EXPECT_TRUE(std::regex_match(ran.out, line)) << ran.out;
}

TEST_F(Apply, JpegWithTheDefaultAndABusyEdit) {
    const auto in = jpeg();
    const Ran plain = run_tavik({"apply", in.string(), "-o", (dir / "plain.jpg").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    expect_summary(plain, in, "96 × 64", dir / "plain.jpg");
    const Ran busy = run_tavik({"apply", in.string(), "-e", busy_edit().string(), "-o", (dir / "busy.jpg").string()});
    ASSERT_EQ(busy.status, 0) << busy.err;
    // The tolerance is wider than for PNG and TIFF because the colours go through lossy JPEG
    // coding twice, once in the input and once in the output.
    check_outputs(decoded(dir / "plain.jpg"), decoded(dir / "busy.jpg"), 6);
}

TEST_F(Apply, SixteenBitPngToPng) {
    const auto in = png16();
    const Ran plain = run_tavik({"apply", in.string(), "-o", (dir / "plain.png").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    expect_summary(plain, in, "16-bit · 96 × 64", dir / "plain.png");
    const Ran busy = run_tavik({"apply", in.string(), "-e", busy_edit().string(), "-o", (dir / "busy.png").string()});
    ASSERT_EQ(busy.status, 0) << busy.err;
    const auto out = decoded(dir / "plain.png");
    // Either layout will do, with or without alpha; what counts is that 16 bits per channel reach
    // the output file.
    EXPECT_TRUE(out.layout == image::Layout::Rgb16 || out.layout == image::Layout::Rgba16);
    check_outputs(out, decoded(dir / "busy.png"), 1.5);
}

TEST_F(Apply, TiffToTiffAndLongEdge) {
    const auto in = tiff();
    const Ran plain = run_tavik({"apply", in.string(), "-o", (dir / "plain.tif").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    expect_summary(plain, in, "96 × 64", dir / "plain.tif");
    // The plain run uses .tif and this one .tiff, so both spellings of the extension are covered.
    const Ran busy = run_tavik({"apply", in.string(), "-e", busy_edit().string(), "-o", (dir / "busy.tiff").string()});
    ASSERT_EQ(busy.status, 0) << busy.err;
    check_outputs(decoded(dir / "plain.tif"), decoded(dir / "busy.tiff"), 1.5);

    // The longer side goes from 96 to 48 and the shorter one follows in proportion, from 64 to 32.
    const Ran small = run_tavik({"apply", in.string(), "--long-edge", "48", "-o", (dir / "small").string()});
    ASSERT_EQ(small.status, 0) << small.err;
    const auto out = decoded(dir / "small");  // no extension: a JPEG
    EXPECT_EQ(out.width, 48u);
    EXPECT_EQ(out.height, 32u);
}

TEST_F(Apply, EveryExportChoiceReachesTheExport) {
    const auto in = jpeg();
    const auto out = dir / "options.jpeg";
    // The colour space shows up in the summary, the size in the decoded picture and the quality in
    // the file's length. For the remaining options the check is that the run accepts them and
    // exits with 0.
    const Ran ran = run_tavik({"apply", in.string(), "-o", out.string(), "--space", "display-p3", "--quality", "1",
                               "--size", "48x32", "--sharpen", "high", "--watermark-text", "© Ana", "--metadata",
                               "copyright", "--artist", "Ana", "--no-location"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find(" [Display P3, preset None] in "), std::string::npos) << ran.out;
    const auto image = decoded(out);
    EXPECT_EQ(image.width, 48u);
    EXPECT_EQ(image.height, 32u);
    // Quality 1: far smaller than the same size at the default 95.
    const Ran plain = run_tavik({"apply", in.string(), "-o", (dir / "q95.jpg").string(), "--size", "48x32"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_LT(fs::file_size(out), fs::file_size(dir / "q95.jpg"));
}

// The dynamic loader names every library it loads (LD_DEBUG=files): the watermark stack comes
// only with a watermark, through its module.
TEST_F(Apply, TheWatermarkStackLoadsOnlyForAWatermark) {
    const auto in = jpeg();
    ::setenv("LD_DEBUG", "files", 1);
    // The loader reads LD_DEBUG when a process starts, so it affects the two children and not this
    // already running test. Its report arrives on standard error, which therefore can't be
    // compared with an empty string here.
    const Ran plain = run_tavik({"apply", in.string(), "-o", (dir / "plain.jpg").string(), "--size", "48x32"});
    const Ran marked = run_tavik(
        {"apply", in.string(), "-o", (dir / "marked.jpg").string(), "--size", "48x32", "--watermark-text", "© Ana"});
    ::unsetenv("LD_DEBUG");
    // The statuses are checked after the variable is gone; an ASSERT between the runs could leave
    // it set for later tests.
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(marked.status, 0) << marked.err;
    for (const char* library : {"librsvg-2.so", "libcairo.so", "libfontconfig.so", "libvantrel_watermark.so"})
        EXPECT_EQ(plain.err.find(library), std::string::npos) << library;
    EXPECT_NE(marked.err.find("libvantrel_watermark.so"), std::string::npos);
    EXPECT_NE(marked.err.find("librsvg-2.so"), std::string::npos);
    // Loading the libraries doesn't prove that anything was drawn, so the two pictures must differ
    // as well.
    EXPECT_NE(decoded(dir / "plain.jpg"), decoded(dir / "marked.jpg"));
}

TEST_F(Apply, TemplateFedBackRendersAsNoEdit) {
    const auto in = png16();
    const auto edit = dir / "template.json";
    // The second argument names the file that receives the template; nothing else in this test
    // creates the edit that the next run reads.
    ASSERT_EQ(run_tavik({"template"}, edit.c_str()).status, 0);
    const Ran with = run_tavik({"apply", in.string(), "-e", edit.string(), "-o", (dir / "with.png").string()});
    ASSERT_EQ(with.status, 0) << with.err;
    const Ran without = run_tavik({"apply", in.string(), "-o", (dir / "without.png").string()});
    ASSERT_EQ(without.status, 0) << without.err;
    // Equal pixel for pixel, without a tolerance: the template has to mean exactly the same as
    // giving no edit, and PNG adds no loss of its own.
    EXPECT_EQ(decoded(dir / "with.png"), decoded(dir / "without.png"));
}

// A mask's fill wider than any texture the device takes is drawn at the photo's size; an edit
// whose fills need more than an edit may decode is refused before any is decoded.
TEST_F(Apply, MaskFillsOfAnySizeAndTheirLimit) {
    const auto in = jpeg();
    // Right half of the photo inside the mask, which brightens by two stops.
    constexpr std::uint32_t wide = 40000;
    // One byte per pixel, two rows of 40000. Both rows are 0 up to x = 20000 and 255 from there
    // on, and that edge falls on 20000 / 40000 * 96 = 48, the middle of the photo.
    std::vector<std::uint8_t> pixels(std::size_t{wide} * 2);
    for (std::uint32_t x = 0; x < wide; ++x) pixels[x] = pixels[wide + x] = x < wide / 2 ? 0 : 255;
    auto edit = vantrel_core::edit::Edit::defaults();
    vantrel_core::edit::Mask mask;
    mask.kind = vantrel_core::edit::MaskKind::Subject;
    mask.adjust.exposure = 2.0f;
    mask.paint = {std::make_shared<const vantrel_core::edit::PaintOp>(
        vantrel_core::edit::PaintOp{*vantrel_core::edit::Fill::make(wide, 2, std::move(pixels))})};
    edit.masks.push_back(std::move(mask));
    write_text(dir / "wide.json", *edit.to_pretty_json());
    const Ran wide_ran = run_tavik({"apply", in.string(), "-e", (dir / "wide.json").string(), "-o", (dir / "wide.png").string()});
    ASSERT_EQ(wide_ran.status, 0) << wide_ran.err;
    const auto out = decoded(dir / "wide.png");
    // Each row is sampled once on either side of the mask's edge, at x = 8 and x = 88. The heights
    // 8 and 56 take in the upper and the lower quadrants.
    for (const std::uint32_t y : {8u, H - 8}) {
        expect_colour(pixel(out, 8, y), colour_at(8, y), 6, "outside the mask");
        const auto inside = pixel(out, W - 8, y);
        const auto was = colour_at(W - 8, y);
        for (int c = 0; c < 3; ++c) EXPECT_GT(inside[c], was[c] + 20) << "inside the mask, channel " << c;
    }

    // Three fills of 16000 × 16000 in 1.1 MB.
    const std::string fill = R"({"op": "fill", "size": [16000, 16000], "png": ")" +
                             vantrel_core::edit::masks::base64_encode(png_fixture::flat(16000, 16000, 128, 16000)) + "\"}";
    write_text(dir / "fills.json", R"({"masks": [{"paint": [)" + fill + ", " + fill + ", " + fill + "]}]}");
    const Ran fills = run_tavik({"apply", in.string(), "-e", (dir / "fills.json").string(), "-o", (dir / "fills.jpg").string()});
    EXPECT_EQ(fills.status, 1);
    // The limit's wording comes from the constant in the edit code, so the test follows a change
    // of text. The comparison stops before the column number, which depends on the length of the
    // encoded PNG.
    EXPECT_TRUE(fills.err.starts_with("Error: " + (dir / "fills.json").string() + " is not a valid edit\n\nCaused by:\n    " +
                                      std::string(vantrel_core::edit::masks::fills_over_limit) + " at line 1 column "))
        << fills.err;
    EXPECT_FALSE(fs::exists(dir / "fills.jpg"));
}

// An edit from elsewhere of 200 painted masks on a 2000 × 1500 photo: a canvas layer each took
// 2.4 GB and crashed. Only the first 16 masks with an effect are applied, so it renders as those
// 16 alone do, with the masks hidden, neutral or after them left out.
TEST_F(Apply, AnEditOfHundredsOfPaintedMasksRendersItsFirstSixteenWithAnEffect) {
    constexpr std::uint32_t w = 2000, h = 1500;
    write(dir / "large.jpg", image_fixtures::encode_jpeg(w, h, 3, std::vector<std::uint8_t>(std::size_t{w} * h * 3, 90)));
    // Places mask i on a grid of 20 columns and 10 rows, as 16-bit coordinates that span the
    // photo. The largest values, 1500 + 19 * 3200 = 62300 and 3000 + 9 * 6000 = 57000, still fit
    // in 16 bits; more columns or wider steps could wrap around.
    const auto mask_at = [](std::size_t i) {
        vantrel_core::edit::Stroke stroke;
        stroke.radius = 0.01f;
        stroke.hardness = 0.8f;
        stroke.flow = 1.0f;
        stroke.points = {{static_cast<std::uint16_t>(1500 + (i % 20) * 3200), static_cast<std::uint16_t>(3000 + (i / 20) * 6000)}};
        vantrel_core::edit::Mask mask;
        mask.id = i + 1;
        mask.paint = {std::make_shared<const vantrel_core::edit::PaintOp>(vantrel_core::edit::PaintOp{std::move(stroke)})};
        return mask;
    };
    // sixteen is copied while many still has no masks, so from here on they differ only by the
    // masks the loop adds.
    auto many = vantrel_core::edit::Edit::defaults(), sixteen = many;
    for (std::size_t i = 0; i < 200; ++i) {
        auto mask = mask_at(i);
        // Masks 0 to 39 have no adjustment, 40 to 43 have one but are hidden, 44 to 59 are the
        // sixteen that count, and 60 to 199 would have an effect but come too late. The expected
        // edit holds just 44 to 59, with their ids unchanged.
        if (i >= 40) mask.adjust.exposure = 1.0f;
        if (i >= 40 && i < 44) mask.visible = false;
        many.masks.push_back(mask);
        if (i >= 44 && i < 60) sixteen.masks.push_back(mask);
    }
    write_text(dir / "many.json", *many.to_pretty_json());
    write_text(dir / "sixteen.json", *sixteen.to_pretty_json());
    for (const char* name : {"many", "sixteen"}) {
        const Ran ran = run_tavik({"apply", (dir / "large.jpg").string(), "-e", (dir / (std::string(name) + ".json")).string(),
                                   "-o", (dir / (std::string(name) + ".jpg")).string()});
        ASSERT_EQ(ran.status, 0) << name << ": " << ran.err;
    }
    const auto a = decoded(dir / "many.jpg"), b = decoded(dir / "sixteen.jpg");
    ASSERT_EQ(a.width, w);
    // Exact equality works despite JPEG's loss, because equal renders encoded with the same
    // settings decode to equal pixels.
    EXPECT_TRUE(a == b);
    // Mask 44 brightens its stroke; masks 0, 40 and 60 leave theirs as they were.
    const auto centre = [&](std::size_t i) {
        // Turns the 16-bit position into a pixel and reads its green channel. Mask 44 sits in
        // column 4 of row 2, at (14300, 15000), which is pixel (436, 343). The formula repeats the
        // grid of mask_at, so the two have to change together.
        return pixel(a, (1500 + (i % 20) * 3200) * (w - 1) / 65535, (3000 + (i / 20) * 6000) * (h - 1) / 65535)[1];
    };
    // The background is read in the top left corner, away from the nearest stroke centre at about
    // (45, 68).
    const double plain = pixel(a, 5, 5)[1];
    EXPECT_GT(centre(44), plain + 25);
    // One mask for each reason to be left out: 0 is neutral, 40 is hidden and 60 lies past the
    // limit.
    for (std::size_t i : {0, 40, 60}) EXPECT_NEAR(centre(i), plain, 2) << i;
}

TEST_F(Apply, FailuresWriteNothing) {
    const auto in = jpeg();
    const std::string before = tavik_process::slurp(in);

    // The photo itself, by its own name, by another spelling and through a hard link.
    fs::create_hard_link(in, dir / "link.jpg");
    // Comparing path strings would catch only the first of these. The second needs the path
    // resolved, and the hard link is a different name for the same file, which only the file's
    // identity reveals. The message repeats the output as it was typed.
    for (const fs::path& out : {in, dir / "." / "photo.jpg", dir / "link.jpg"}) {
        const Ran ran = run_tavik({"apply", in.string(), "-o", out.string()});
        EXPECT_EQ(ran.status, 1) << out;
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(ran.err.starts_with("Error: refusing to write " + out.string() + ": it is the input photo\n"))
            << ran.err;
    }
    // The exit status alone wouldn't show whether the photo had been truncated before the refusal,
    // so its bytes are compared.
    EXPECT_EQ(tavik_process::slurp(in), before);

    // JSON that stops after a key: the file can be read but not parsed, which has to give a
    // different message from the missing file tried next.
    write_text(dir / "broken.json", "{\"develop\": ");
    const Ran broken = run_tavik({"apply", in.string(), "-e", (dir / "broken.json").string(), "-o", (dir / "a.jpg").string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.starts_with("Error: " + (dir / "broken.json").string() + " is not a valid edit\n\nCaused by:\n"))
        << broken.err;
    EXPECT_FALSE(fs::exists(dir / "a.jpg"));

    const Ran missing = run_tavik({"apply", in.string(), "-e", (dir / "none.json").string(), "-o", (dir / "a.jpg").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("Error: couldn't read " + (dir / "none.json").string() + "\n")) << missing.err;

    const Ran no_photo = run_tavik({"apply", (dir / "none.jpg").string(), "-o", (dir / "a.jpg").string()});
    EXPECT_EQ(no_photo.status, 1);
    EXPECT_EQ(no_photo.out, "");
    EXPECT_TRUE(no_photo.err.starts_with("Error: couldn't open " + (dir / "none.jpg").string() + "\n\nCaused by:\n"))
        << no_photo.err;

    const Ran webp = run_tavik({"apply", in.string(), "-o", (dir / "a.webp").string()});
    EXPECT_EQ(webp.status, 1);
    EXPECT_EQ(webp.out, "");
    EXPECT_TRUE(webp.err.starts_with("Error: unsupported export format .webp")) << webp.err;
    EXPECT_FALSE(fs::exists(dir / "a.webp"));

    // A folder that isn't there: the export's message, and the file it couldn't write.
    const auto nowhere = dir / "none" / "a.jpg";
    const Ran unwritable = run_tavik({"apply", in.string(), "-o", nowhere.string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    // The whole text is compared, including the system's reason, and the path is the one asked for
    // rather than that of some temporary file.
    EXPECT_EQ(unwritable.err, "Error: couldn't write the file\n\nCaused by:\n    " + nowhere.string() +
                                  ": No such file or directory (os error 2)\n");

    // Out of the help's range: refused by the parser, naming the range.
    for (const char* quality : {"0", "101"}) {
        // 0 and 101 are the nearest values outside the range. The parser's refusal exits with 2,
        // whereas the failures above, found after parsing, exit with 1.
        const Ran refused = run_tavik({"apply", in.string(), "-o", (dir / "q.jpg").string(), "--quality", quality});
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.starts_with(std::string("--quality: value ") + quality + " not in range 1 to 100\n"))
            << refused.err;
        EXPECT_FALSE(fs::exists(dir / "q.jpg"));
    }
}

// A photo whose file ends early is rendered with its grey part, and said to be incomplete; one
// whose data breaks down within the file is said damaged.
TEST_F(Apply, ACutOffPhotoIsRenderedAndSaidToBeIncomplete) {
    std::vector<std::uint8_t> rgb(256 * 256 * 3);
    // A changing pattern keeps the coded picture data long, so the middle of the file falls within
    // that data and not in the headers, both for the cut here and for the marker further down.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
    auto bytes = image_fixtures::encode_jpeg(256, 256, 3, rgb);
    bytes.resize(bytes.size() / 2);
    write(dir / "cut.jpg", bytes);
    const Ran ran = run_tavik({"apply", (dir / "cut.jpg").string(), "-o", (dir / "out.png").string()});
    // A partly readable photo counts as success: the output is written, and the warning on
    // standard error is the sign that something is missing.
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "Warning: " + (dir / "cut.jpg").string() +
                           " is incomplete. The file ends before the whole photo: the missing part shows grey, and an "
                           "export shows it too.\n");
    EXPECT_TRUE(fs::exists(dir / "out.png"));
    // Broken within its whole file (a marker where the scan's data goes on): damaged.
    bytes = image_fixtures::encode_jpeg(256, 256, 3, rgb);
    // The file keeps its length and its ending, so the message about a file that ends early
    // wouldn't fit; only the data in the middle is interrupted.
    bytes[bytes.size() / 2] = 0xFF, bytes[bytes.size() / 2 + 1] = 0xD3;
    write(dir / "broken.jpg", bytes);
    const Ran broken = run_tavik({"apply", (dir / "broken.jpg").string(), "-o", (dir / "broken.png").string()});
    EXPECT_EQ(broken.status, 0) << broken.err;
    EXPECT_EQ(broken.err, "Warning: " + (dir / "broken.jpg").string() +
                              " is incomplete. The file is damaged: the part of the photo that doesn't decode shows grey "
                              "or wrong, and an export shows it too.\n");
    // An intact photo as the counterpart, so that a warning printed for every JPEG would be
    // noticed.
    const Ran whole = run_tavik({"apply", jpeg().string(), "-o", (dir / "whole.png").string()});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
}

// WebP and TIFF graphics, as the export dialog offers them, are drawn by the photo decoders; one
// cut short fails the export with its reason and writes nothing.
TEST_F(Apply, WatermarkGraphicsOfTheDecodersAreDrawnAndBrokenOnesFail) {
    std::vector<std::uint8_t> grey(400 * 300 * 3, 100);
    write(dir / "grey.jpg", image_fixtures::encode_jpeg(400, 300, 3, grey));
    // Opaque red RGBA, 64 × 32. The WebP and the TIFF are made from the same pixels, so one set of
    // expectations serves both.
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 64 * 32; ++i) red.insert(red.end(), {255, 0, 0, 255});
    write(dir / "logo.webp", image_fixtures::encode_webp(64, 32, red));
    image_fixtures::write_tiff(dir / "logo.tif", 64, 32, 4, 8, false, red.data());
    for (const char* graphic : {"logo.webp", "logo.tif"}) {
        SCOPED_TRACE(graphic);
        const fs::path out = dir / (std::string(graphic) + ".png");
        const Ran ran = run_tavik({"apply", (dir / "grey.jpg").string(), "-o", out.string(), "--watermark-graphic",
                                   (dir / graphic).string()});
        ASSERT_EQ(ran.status, 0) << ran.err;
        const auto marked = decoded(out);
        // 15 px high at the bottom right, red at 0.8 over the grey.
        int reds = 0;
        for (std::uint32_t y = 0; y < marked.height; ++y)
            for (std::uint32_t x = 0; x < marked.width; ++x) {
                const auto p = pixel(marked, x, y);
                // Red at 0.8 over grey 100 gives 0.8 * 255 + 0.2 * 100 = 224 in the red channel
                // and 20 in the others. The bounds of 200 and 45 leave room for rounding but shut
                // out the plain grey.
                if (p[0] > 200 && p[1] < 45 && p[2] < 45) {
                    ++reds;
                    EXPECT_GT(x, 300u);
                    EXPECT_GT(y, 250u);
                }
            }
        // Without this count a missing watermark would pass, since the position checks run only
        // for red pixels. At 15 px high and twice as wide the mark covers about 450 pixels, so 300
        // allows for softened edges.
        EXPECT_GT(reds, 300);
    }

    auto cut = image_fixtures::encode_webp(256, 256, [] {
        std::vector<std::uint8_t> v(256 * 256 * 4);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
        return v;
    }());
    // Keeps the first 60 percent, so the start of the file still looks like a WebP while its
    // picture data is incomplete.
    cut.resize(cut.size() * 6 / 10);
    write(dir / "cut.webp", cut);
    const Ran broken = run_tavik({"apply", (dir / "grey.jpg").string(), "-o", (dir / "cut.png").string(),
                                  "--watermark-graphic", (dir / "cut.webp").string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    // The graphic is named by its file name alone, not by the full path given on the command line.
    EXPECT_TRUE(broken.err.starts_with("Error: the watermark cut.webp\n\nCaused by:\n    not a usable image: "))
        << broken.err;
    EXPECT_FALSE(fs::exists(dir / "cut.png"));
}

// Without a usable GPU what the command line got wrong is still said first; only a run that
// could go on is told there is no GPU.
TEST_F(Apply, WithoutAGpuTheArgumentsAreCheckedFirst) {
    const auto in = jpeg();
    const char* admitted = std::getenv("IRISEL_ALLOW_SOFTWARE_ADAPTER");
    // The value is copied because the pointer from getenv may no longer be valid once the variable
    // is changed. Afterwards admitted serves only to tell whether the variable was set at all.
    const std::string kept = admitted ? admitted : "";
    ::unsetenv("IRISEL_ALLOW_SOFTWARE_ADAPTER");  // a software adapter is then no GPU
    // The five runs come first and their results are checked later, so the variable is restored
    // whatever the outcome. Four of them have a mistake in their arguments; sound has none and is
    // the one that may report a missing GPU.
    const Ran webp = run_tavik({"apply", in.string(), "-o", (dir / "a.webp").string()});
    const Ran missing = run_tavik({"apply", (dir / "none.jpg").string(), "-o", (dir / "a.jpg").string()});
    const auto nowhere = dir / "none" / "a.jpg";
    const Ran no_folder = run_tavik({"apply", in.string(), "-o", nowhere.string()});
    const Ran no_graphic = run_tavik({"apply", in.string(), "-o", (dir / "a.jpg").string(), "--watermark-graphic",
                                      (dir / "logo.svg").string()});
    const Ran sound = run_tavik({"apply", in.string(), "-o", (dir / "a.jpg").string()});
    if (admitted) ::setenv("IRISEL_ALLOW_SOFTWARE_ADAPTER", kept.c_str(), 1);

    EXPECT_EQ(webp.status, 1);
    // Comparing the complete text also rules out an added remark about the GPU.
    EXPECT_EQ(webp.err, "Error: unsupported export format .webp\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("Error: couldn't open " + (dir / "none.jpg").string() + "\n\nCaused by:\n"))
        << missing.err;
    // What the export would find only after the render, said as the export says it.
    EXPECT_EQ(no_folder.status, 1);
    EXPECT_EQ(no_folder.err, "Error: couldn't write the file\n\nCaused by:\n    " + nowhere.string() +
                                 ": No such file or directory (os error 2)\n");
    EXPECT_EQ(no_graphic.status, 1);
    EXPECT_EQ(no_graphic.err, "Error: the watermark logo.svg\n\nCaused by:\n    No such file or directory (os error 2)\n");
    // A machine with a real GPU renders it.
    if (sound.status != 0) {
        // On a machine without a usable GPU the sound command has to fail for that reason and
        // leave no output behind.
        EXPECT_EQ(sound.status, 1);
        EXPECT_TRUE(sound.err.starts_with("Error: no GPU: ")) << sound.err;
        EXPECT_FALSE(fs::exists(dir / "a.jpg"));
    }
}

}  // namespace apply_process_test
