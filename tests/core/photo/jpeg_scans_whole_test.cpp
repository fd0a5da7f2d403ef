// What a JPEG's scans brought: bytes after a scan that decoded whole (zeros, fill, junk before the
// end marker or the next scan) leave a sound photo, in a JPEG file and a TIFF's JPEG strip alike;
// data a scan left because it lost its way mid-scan is damage; a progressive frame whose scans
// never sent some of its detail is incomplete, as a file cut short is.
#include "core/photo/decode_image.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <optional>
#include <string>
#include <vector>

#include "fixtures/damaged_jpegs.hpp"
#include "fixtures/forged_photos.hpp"
#include "fixtures/tiff_byte_order.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace jpeg_scans_whole_test {

using Bytes = std::vector<std::uint8_t>;

// The three verdicts a decode can come to, folded by check from the decoder's two flags,
// incomplete and damaged. A file that doesn't decode at all has no value here: check accepts that
// only where damaged is expected.
enum class Seen { whole, incomplete, damaged };

// Gives the verdict as a word, so that a failed comparison in check prints "whole" against
// "damaged" and not bare enum values.
const char* name_of(Seen seen) {
    switch (seen) {
        case Seen::whole: return "whole";
        case Seen::incomplete: return "incomplete";
        case Seen::damaged: return "damaged";
    }
    // Reached only by a value without a case above. Two such values would both give "?" and
    // compare equal in check, so a new enumerator needs its own case.
    return "?";
}

// One file and the verdict expected of it. The name goes into the failure trace, so it should tell
// a case from its neighbours.
struct Case {
    std::string name;
    Bytes file;
    Seen seen;
    // The sound file whose pixels a whole one must have.
    std::optional<Bytes> twin;
};

// Decodes the file, compares the verdict, then the pixels if there is a twin. Its ASSERT leaves
// only this function, so a caller's loop still runs the cases after a failed one.
void check(const Case& c, ImageFormat format) {
    SCOPED_TRACE(c.name);
    auto decoded = decode_image_bytes(c.file, format);
    if (!decoded) {
        // Damage may leave too little to show.
        EXPECT_EQ(c.seen, Seen::damaged) << decoded.error().full();
        return;
    }
    // The incomplete flag decides first and damaged is read only when it is set: incomplete alone
    // gives incomplete, both together give damaged.
    const Seen seen = !decoded->incomplete ? Seen::whole : decoded->damaged ? Seen::damaged : Seen::incomplete;
    EXPECT_STREQ(name_of(seen), name_of(c.seen));
    // Cases that expect damage or missing data carry no twin, and for them the verdict is the
    // whole check.
    if (!c.twin) return;
    auto sound = decode_image_bytes(*c.twin, format);
    ASSERT_TRUE(sound) << sound.error().full();
    // Compared inside EXPECT_TRUE, so a mismatch prints this one sentence and not the samples of
    // both images. The match is exact: bytes after a scan may not shift a single sample.
    EXPECT_TRUE(decoded->image.samples == sound->image.samples) << "pixels differ from the sound file's";
}

TEST(JpegScansWhole, BytesAfterAWholeScanAreNoDamageAndDataALostScanLeftIs) {
    const Bytes camera = damaged_jpegs::photo(false), dense = damaged_jpegs::photo(true);
    const Bytes progressive = damaged_jpegs::progressive_photo(400, 300);
    // Used twice below, as it is and with zeros added after it: harmless padding must not hide
    // that the scan before it lost its way.
    const Bytes lost = damaged_jpegs::changed_mid_scan(camera, 21, 0);
    const std::vector<Case> cases = {
        {"sound", camera, Seen::whole, camera},
        {"1 zero byte before the end marker", damaged_jpegs::padded(camera, 1, 0), Seen::whole, camera},
        {"3 zero bytes", damaged_jpegs::padded(camera, 3, 0), Seen::whole, camera},
        {"4 zero bytes", damaged_jpegs::padded(camera, 4, 0), Seen::whole, camera},
        {"16 zero bytes", damaged_jpegs::padded(camera, 16, 0), Seen::whole, camera},
        {"16 zero bytes after a dense scan", damaged_jpegs::padded(dense, 16, 0), Seen::whole, dense},
        {"4096 bytes of 0x20", damaged_jpegs::padded(camera, 4096, 0x20), Seen::whole, camera},
        {"16 bytes of 0xFF fill", damaged_jpegs::padded(camera, 16, 0xFF), Seen::whole, camera},
        {"600 KB of junk", damaged_jpegs::junk_before_end(camera, 600'000), Seen::whole, camera},
        {"16 zero bytes before a progressive frame's second scan", damaged_jpegs::padded(progressive, 16, 0, 1), Seen::whole,
         progressive},
        {"600 KB of junk before its second scan", damaged_jpegs::junk_before_end(progressive, 600'000, 1), Seen::whole, progressive},
        {"21 bytes changed mid-scan", lost, Seen::damaged, std::nullopt},
        {"21 bytes changed mid-scan, then 16 zero bytes", damaged_jpegs::padded(lost, 16, 0), Seen::damaged, std::nullopt},
        {"its last 31 % zeros", damaged_jpegs::zero_tail(dense, 0.31), Seen::damaged, std::nullopt},
        {"its last 2 % zeros", damaged_jpegs::zero_tail(dense, 0.02), Seen::damaged, std::nullopt},
    };
    for (const Case& c : cases) check(c, ImageFormat::Jpeg);
}

// The same in a JPEG-compressed TIFF's last strip (its only one, or the second of two), read in
// both byte orders: libjpeg's words come through libtiff.
TEST(JpegScansWhole, BytesAfterAWholeScanOfATiffStripAreNoDamage) {
    // The strips are made with libtiff's own JPEG codec, so without it there is nothing to test.
    if (!TIFFIsCODECConfigured(COMPRESSION_JPEG)) GTEST_SKIP() << "libtiff without JPEG";
    test_support::TempFolder folder;
    Bytes samples(std::size_t{400} * 300 * 3);
    const Bytes grain = forged_photos::noise(samples.size(), 3);
    // A ramp from left to right with grain on top. i / 3 % 400 is the pixel's column, so column
    // 200 gives 200 * 255 / 400 / 2 = 63 and column 399 gives 127. The grain adds at most 31, so
    // the sum stays within 158 and never wraps.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i / 3 % 400 * 255 / 400 / 2 + grain[i] / 8);
    // 0 leaves the image in one strip; 160 splits its 300 rows into 160 and 140. libtiff wants a
    // JPEG strip's rows to be a multiple of the MCU height, which 160 is for both 8 and 16.
    for (const std::uint32_t rows : {0u, 160u}) {
        SCOPED_TRACE(rows ? "two strips" : "one strip");
        const forged_photos::Layout layout{400, 300, PHOTOMETRIC_RGB, 3, 8, COMPRESSION_JPEG, rows};
        const std::vector<Bytes> strips = forged_photos::coded_striles(folder / "strips.tif", layout, samples);
        ASSERT_EQ(strips.size(), rows ? 2u : 1u);
        // Built by the same call as the changed files below, so the two differ only through the
        // last strip's bytes.
        const Bytes sound = forged_photos::laid_out(layout, strips);
        struct Change {
            std::string name;
            Bytes strip;
            Seen seen;
        };
        const Bytes& last = strips.back();
        const std::vector<Change> changes = {
            {"1 zero byte before the last strip's end marker", damaged_jpegs::padded(last, 1, 0), Seen::whole},
            {"3 zero bytes", damaged_jpegs::padded(last, 3, 0), Seen::whole},
            {"4 zero bytes", damaged_jpegs::padded(last, 4, 0), Seen::whole},
            {"8 zero bytes", damaged_jpegs::padded(last, 8, 0), Seen::whole},
            {"16 zero bytes", damaged_jpegs::padded(last, 16, 0), Seen::whole},
            {"16 bytes of 0xFF fill", damaged_jpegs::padded(last, 16, 0xFF), Seen::whole},
            {"600 KB of junk", damaged_jpegs::junk_before_end(last, 600'000), Seen::whole},
            {"21 bytes changed mid-scan", damaged_jpegs::changed_mid_scan(last, 21, 0), Seen::damaged},
            {"its last 40 % zeros", damaged_jpegs::zero_tail(last, 0.4), Seen::damaged},
        };
        for (const bool big : {false, true}) {
            SCOPED_TRACE(big ? "big-endian" : "little-endian");
            // The twin takes the byte order of the file under test, so both decodes go through the
            // same reading path.
            const Bytes twin = big ? tiff_byte_order::big_endian(sound) : sound;
            check({"sound", twin, Seen::whole, twin}, ImageFormat::Tiff);
            for (const Change& change : changes) {
                // A fresh copy for each change, so that changes don't add up and any strip before
                // the last stays sound.
                std::vector<Bytes> changed = strips;
                changed.back() = change.strip;
                const Bytes file = forged_photos::laid_out(layout, changed);
                const bool whole = change.seen == Seen::whole;
                check({change.name, big ? tiff_byte_order::big_endian(file) : file, change.seen,
                       whole ? std::optional(twin) : std::nullopt},
                      ImageFormat::Tiff);
            }
        }
    }
}

// libjpeg warns of no scan that never came: the coefficient bits each scan of a progressive frame
// brought tell it, and the components a sequential frame's scans code.
TEST(JpegScansWhole, AFrameWhoseScansNeverSentSomeOfItIsIncomplete) {
    const Bytes ten = damaged_jpegs::progressive_photo(400, 300);
    const std::vector<codec_fixtures::JpegScan> script = damaged_jpegs::sixty_scans();
    // The case names and first_scans(sixty, 59) rely on this count: with another length, 59 would
    // no longer leave out just the last scan.
    ASSERT_EQ(script.size(), 60u);
    const Bytes sixty = damaged_jpegs::progressive_photo(400, 300, script);
    // One scan for each component, with all coefficients 0 to 63 and no successive approximation.
    // That makes the frame sequential, although progressive_photo encodes it.
    const std::vector<codec_fixtures::JpegScan> apart = {{{0}, 0, 63, 0, 0}, {{1}, 0, 63, 0, 0}, {{2}, 0, 63, 0, 0}};
    const Bytes sequential = damaged_jpegs::progressive_photo(400, 300, apart);
    // Files cut after a whole scan, so no scan breaks off midway and the verdict must be
    // incomplete, not damaged. The last case adds zeros to such a file: padding must not turn
    // missing scans into damage.
    const std::vector<Case> cases = {
        {"all ten scans", ten, Seen::whole, ten},
        {"its first, DC scan only", damaged_jpegs::first_scans(ten, 1), Seen::incomplete, std::nullopt},
        {"five of ten scans", damaged_jpegs::first_scans(ten, 5), Seen::incomplete, std::nullopt},
        {"nine of ten scans", damaged_jpegs::first_scans(ten, 9), Seen::incomplete, std::nullopt},
        {"60 scans of a script of our own", sixty, Seen::whole, sixty},
        {"59 of those 60", damaged_jpegs::first_scans(sixty, 59), Seen::incomplete, std::nullopt},
        {"sequential, a scan a component", sequential, Seen::whole, sequential},
        {"the first two of those three", damaged_jpegs::first_scans(sequential, 2), Seen::incomplete, std::nullopt},
        {"its first scan only, then 16 zero bytes", damaged_jpegs::padded(damaged_jpegs::first_scans(ten, 1), 16, 0),
         Seen::incomplete, std::nullopt},
    };
    for (const Case& c : cases) check(c, ImageFormat::Jpeg);
}

}  // namespace jpeg_scans_whole_test
}  // namespace vantrel_core::photo
