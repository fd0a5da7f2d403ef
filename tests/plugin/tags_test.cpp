/*
 * Checks the lookups from tag numbers to names: the common TIFF tags, the EXIF table and the
 * Olympus maker note tags. An unknown number has no entry in the EXIF and Olympus tables, while
 * tag_display falls back to the number in hexadecimal.
 */
#include "brisco/formats/tiff/tags.hpp"

#include <gtest/gtest.h>

namespace tags_test {

using namespace brisco::formats::tiff;

TEST(Tags, CommonNamesAndExifTable) {
    EXPECT_EQ(tiff_common_tag_name(1), "InteropIndex");
    EXPECT_EQ(tiff_common_tag_name(254), "SubfileType");
    EXPECT_EQ(tiff_common_tag_name(34665), "ExifOffset");
    EXPECT_EQ(tiff_common_tag_name(34675), "IccProfile");
    EXPECT_EQ(tiff_common_tag_name(37500), "MakerNotes");
    EXPECT_EQ(name(TiffCommonTag::Make), "Make");
    EXPECT_EQ(name(TiffCommonTag::PhotometricInt), "PhotometricInt");
    // The fallback is in lower case with an 0x prefix, so it cannot be mistaken for a name.
    EXPECT_EQ(tag_display(0xBEEF), "0xbeef");
    EXPECT_FALSE(ExifTag::from_u16(0xBEEF).has_value());
    EXPECT_EQ(ExifTag::from_u16(0x829A)->name, "ExposureTime");
    EXPECT_EQ(olympus_makernote_tag_name(0x2040), "ImageProcessingIFD");
    EXPECT_FALSE(olympus_makernote_tag_name(0x2041).has_value());

    // Every tag the EXIF record reads is in the table, and every enumerated tag has a name.
    for (std::uint16_t t : {0x0112, 0x0132, 0x013B, 0x8298, 0x829A, 0x829D, 0x8822, 0x8827, 0x882A, 0x8830, 0x8832,
                            0x8833, 0x9003, 0x9004, 0x9010, 0x9011, 0x9012, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205,
                            0x9206, 0x9207, 0x9208, 0x9209, 0x920A, 0x920B, 0x9211, 0x9286, 0x9290, 0x9291, 0x9292,
                            0xA001, 0xA402, 0xA403, 0xA406, 0xA40C, 0xA430, 0xA431, 0xA432, 0xA433, 0xA434, 0xA435})
        EXPECT_TRUE(ExifTag::from_u16(t).has_value()) << t;
    // For an enumerator without a name the text to look out for is "Unknown", so a gap would not
    // show up as an error or an empty result.
    for (auto t : {TiffCommonTag::ImageWidth, TiffCommonTag::KodakIFD, TiffCommonTag::SampleFormat,
                   TiffCommonTag::TileLength, TiffCommonTag::DNGVersion, TiffCommonTag::ActiveArea})
        EXPECT_NE(name(t), "Unknown");
}

}  // namespace tags_test
