// Which decoder a file reaches: signatures first, then EXIF JPEGs, ISO media, TIFF makes and
// finally the size of headerless files.
#include "brisco/decoders/registry.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace detection_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::Dir;
using fixtures::Field;

// Takes a view with its own length, so zero bytes inside a signature survive. Callers whose text
// contains a zero have to build the string with an explicit size, or it would end at that zero.
RawSource bytes(std::string_view s) { return RawSource::from_vec(std::vector<std::uint8_t>(s.begin(), s.end())); }

// Wraps a single directory in a complete TIFF file, header included, so detection goes the same
// way as for a file from disk.
RawSource tiff(Dir dir) {
    fixtures::TiffFile file;
    file.chain = {std::move(dir)};
    return RawSource::from_vec(file.build().bytes);
}

// Reduces detection to one string, the word "decoder" or the error message, so that tables of
// cases can compare texts.
std::string outcome(const RawSource& file) {
    auto d = get_decoder(file, CameraDb::global());
    if (d) return "decoder";
    return d.error().message();
}

TEST(Detection, SignaturesComeFirst) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // Makes the files longer than their signatures, so a test for a signature isn't refused for
    // the length alone.
    const std::string pad(32, '\0');
    // Reaching a format shows in its own failure. Where a decoder exists, it starts and complains
    // about the missing content: the ARRI file is 4 + 32 = 36 bytes long, while its header field
    // is wanted at 668. Formats without a decoder answer that they aren't supported.
    const Case cases[] = {
        {std::string("\0MRM", 4) + pad, "MRW: no PRD block found"},
        {"FUJIFILMCCD-RAW " + pad, "RAF files are not supported by this build"},
        {"ARRI" + pad, "subview(): Offset 668+30 is behind EOF"},
        {"qktk" + pad, "Unknown camera, model 'QuickTake 100'"},
        {"qktn" + pad, "Unknown camera, model 'QuickTake 150'"},
        {std::string("II\x1a\0\0\0HEAPCCDR", 14) + pad, "CRW files are not supported by this build"},
        {"FOVb" + pad, "X3F files are not supported by this build"},
    };
    // Searches for the text instead of comparing it whole, since some messages carry the model,
    // make and mode as well.
    for (const auto& c : cases) EXPECT_NE(outcome(bytes(c.bytes)).find(c.expected), std::string::npos) << outcome(bytes(c.bytes));
    // MRW wins over a later signature: the tests run in their fixed order.
    EXPECT_TRUE(is_mrw(bytes(std::string("\0MRMFOVb", 8))));
}

TEST(Detection, FormatsWithoutADecoderAreUnsupportedNotDamaged) {
    // A CR3 whose box tree doesn't read is still a CR3 by its file-type box.
    const std::string cut_cr3 = std::string("\0\0\0\x18" "ftypcrx \0\0\0\x01" "crx isom", 24) + std::string(8, '\xFF');
    // The file-type box gives its length as 0x18 = 24, which is just what the first string holds,
    // brand included. The eight 0xFF bytes behind it are no readable box, so what is left to go by
    // is the brand.
    for (const auto& [file, text] : {std::pair{bytes(cut_cr3), "CR3 files are not supported by this build"},
                                     std::pair{bytes("FUJIFILMCCD-RAW " + std::string(32, '\0')),
                                               "RAF files are not supported by this build"}}) {
        auto d = get_decoder(file, CameraDb::global());
        ASSERT_FALSE(d);
        // This property, and not the wording, separates a missing decoder from a damaged file. The
        // C interface turns such an error into code 1 instead of 2.
        EXPECT_TRUE(d.error().is_absent_from_build());
        EXPECT_EQ(d.error().message(), text);
    }
}

// Nothing at all, the start of the RAF signature, and the JPEG start without its fourth byte. The
// signature tests must answer no on such input and not read past its end, and detection then runs
// through to its last failure.
TEST(Detection, ShortFilesFailNoSignature) {
    for (std::string s : {std::string(), std::string("FUJ"), std::string("\xFF\xD8\xFF", 3)}) {
        const auto file = bytes(s);
        EXPECT_FALSE(is_mrw(file) || is_raf(file) || is_ari(file) || is_qtk(file) || is_crw(file) || is_exif(file) ||
                     is_x3f(file));
        EXPECT_EQ(outcome(file), "Error: No decoder found, model '', make: '', mode: ''");
    }
}

// The make decides after trailing white space is removed, and the comparison is exact apart from
// that.
TEST(Detection, TiffMakesChooseTheirDecoder) {
    struct Case {
        std::string make;
        std::string expected;
    };
    // "Unknown camera" means that the make was accepted and the model X1 then wasn't found. Case
    // counts: KODAK and Kodak are both known spellings, nikon is not. A make of blanks is trimmed
    // to nothing and fails as an unknown make, not as a missing tag.
    const Case cases[] = {
        {"NIKON CORPORATION ", "NEF files are not supported"},
        // Unicode white space trails too: a no-break space, an ideographic space.
        {"SONY\u00a0\u3000", "ARW files are not supported"},
        {"SONY", "ARW files are not supported"},
        {"Canon", "CR2 files are not supported"},
        {"OM Digital Solutions", "Unknown camera, model 'X1', make: 'OM Digital Solutions'"},
        {"RICOH IMAGING COMPANY, LTD.", "Unknown camera, model 'X1', make: 'RICOH IMAGING COMPANY, LTD.'"},
        {"Hasselblad", "Unknown camera, model 'X1', make: 'Hasselblad'"},
        {"KODAK", "Unknown camera, model 'X1', make: 'KODAK'"},
        {"Kodak", "Unknown camera, model 'X1', make: 'Kodak'"},
        {"nikon", "Error: Couldn't find a decoder for make \"nikon\", model 'X1', make: 'nikon', mode: ''"},
        {"   ", "Error: Couldn't find a decoder for make \"\", model 'X1', make: '', mode: ''"},
    };
    for (const auto& c : cases) {
        Dir dir;
        // Tags 0x010F, 0x0110 and 0x0131 are Make, Model and Software. Model and Software are the
        // same in every case, so the results differ through the make alone.
        dir.add(0x010F, Field::ascii(c.make)).add(0x0110, Field::ascii("X1")).add(0x0131, Field::ascii("Camera Library"));
        const std::string got = outcome(tiff(dir));
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.make << " -> " << got;
    }
}

TEST(Detection, DngAndModelTestsPrecedeTheMake) {
    Dir dng;
    // Tag 0xC612 is DNGVersion. Were the make looked at first, this file would end as an
    // unsupported CR2, because its make is Canon.
    dng.add(0x010F, Field::ascii("Canon")).add(0xC612, Field::byte({1, 4, 0, 0}));
    const auto dng_file = tiff(dng);
    auto decoder = get_decoder(dng_file, CameraDb::global());
    ASSERT_TRUE(decoder) << decoder.error().message();
    EXPECT_EQ((*decoder)->format_hint(), FormatHint::Dng);

    // The make is unknown and would fail by itself; the model alone sends the file to CR2.
    Dir dcs;
    dcs.add(0x010F, Field::ascii("Whoever")).add(0x0110, Field::ascii("DCS560C"));
    EXPECT_NE(outcome(tiff(dcs)).find("CR2 files are not supported"), std::string::npos);

    // This Software text without a Make leads to a complaint about the missing tag. The directory
    // after it has another Software text and ends with the general answer, so the text itself is
    // what makes the difference.
    Dir mos;
    mos.add(0x0131, Field::ascii("Camera Library"));
    EXPECT_NE(outcome(tiff(mos)).find("Couldn't find tag TiffCommonTag::Make"), std::string::npos);

    Dir nothing;
    nothing.add(0x0131, Field::ascii("Other"));
    EXPECT_EQ(outcome(tiff(nothing)), "Error: No decoder found, model '', make: '', mode: ''");
}

// Here the fourth byte that the short JPEG above lacks is present. The segment length of 2 covers
// just the length field itself, so the segment has no content.
TEST(Detection, ExifJpegOfAnotherMakerGoesOn) {
    // An APP1 without EXIF data names no make: the later tests run and find nothing.
    EXPECT_NE(outcome(bytes(std::string("\xFF\xD8\xFF\xE1\x00\x02", 6))).find("No decoder found"), std::string::npos);
    EXPECT_NE(outcome(bytes("just some text, not a photo")).find("No decoder found"), std::string::npos);
}

}  // namespace detection_test
