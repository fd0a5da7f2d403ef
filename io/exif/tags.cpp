/*
 * Answers two questions about a tag from constants kept here: what it is called, and which value
 * stands in for it when it is absent. Both lookups compare the IFD context together with the
 * number, because numbers repeat across contexts. Names come from a constant table searched front
 * to back, defaults from a short chain of comparisons. The two functions share no mutable state
 * and can be called in any order; an unlisted tag gives an empty name or no default.
 */
#include "io/exif/tags.hpp"

#include <algorithm>
#include <array>

namespace vantrel_io::exif {
namespace {

// One row of the table. The view points at a string literal, which lives as long as the program,
// so tag_name can hand it out without a copy.
struct Name {
    Context context;
    std::uint16_t number;
    std::string_view name;
};

constexpr Context T = Context::tiff;
constexpr Context E = Context::exif;
constexpr Context G = Context::gps;
constexpr Context I = Context::interop;

// Element type and length are deduced from the rows, so a new tag needs just a new row. Rows are
// grouped by context and ascend by number, but the lookup doesn't rely on that; if a pair were
// listed twice, the earlier row would win. Numbers may repeat between contexts: 1 is
// GPSLatitudeRef under G and InteroperabilityIndex under I.
constexpr std::array names = {
    Name{T, 254, "NewSubfileType"}, Name{T, 256, "ImageWidth"}, Name{T, 257, "ImageLength"},
    Name{T, 258, "BitsPerSample"}, Name{T, 259, "Compression"}, Name{T, 262, "PhotometricInterpretation"},
    Name{T, 270, "ImageDescription"}, Name{T, 271, "Make"}, Name{T, 272, "Model"}, Name{T, 273, "StripOffsets"},
    Name{T, 274, "Orientation"}, Name{T, 277, "SamplesPerPixel"}, Name{T, 278, "RowsPerStrip"},
    Name{T, 279, "StripByteCounts"}, Name{T, 282, "XResolution"}, Name{T, 283, "YResolution"},
    Name{T, 284, "PlanarConfiguration"}, Name{T, 296, "ResolutionUnit"}, Name{T, 301, "TransferFunction"},
    Name{T, 305, "Software"}, Name{T, 306, "DateTime"}, Name{T, 315, "Artist"}, Name{T, 318, "WhitePoint"},
    Name{T, 319, "PrimaryChromaticities"}, Name{T, 513, "JPEGInterchangeFormat"},
    Name{T, 514, "JPEGInterchangeFormatLength"}, Name{T, 529, "YCbCrCoefficients"},
    Name{T, 530, "YCbCrSubSampling"}, Name{T, 531, "YCbCrPositioning"}, Name{T, 532, "ReferenceBlackWhite"},
    Name{T, 33432, "Copyright"},
    Name{E, 33434, "ExposureTime"}, Name{E, 33437, "FNumber"}, Name{E, 34850, "ExposureProgram"},
    Name{E, 34852, "SpectralSensitivity"}, Name{E, 34855, "PhotographicSensitivity"}, Name{E, 34856, "OECF"},
    Name{E, 34864, "SensitivityType"}, Name{E, 34865, "StandardOutputSensitivity"},
    Name{E, 34866, "RecommendedExposureIndex"}, Name{E, 34867, "ISOSpeed"}, Name{E, 36864, "ExifVersion"},
    Name{E, 36867, "DateTimeOriginal"}, Name{E, 36868, "DateTimeDigitized"}, Name{E, 36880, "OffsetTime"},
    Name{E, 36881, "OffsetTimeOriginal"}, Name{E, 36882, "OffsetTimeDigitized"},
    Name{E, 37121, "ComponentsConfiguration"}, Name{E, 37122, "CompressedBitsPerPixel"},
    Name{E, 37377, "ShutterSpeedValue"}, Name{E, 37378, "ApertureValue"}, Name{E, 37379, "BrightnessValue"},
    Name{E, 37380, "ExposureBiasValue"}, Name{E, 37381, "MaxApertureValue"}, Name{E, 37382, "SubjectDistance"},
    Name{E, 37383, "MeteringMode"}, Name{E, 37384, "LightSource"}, Name{E, 37385, "Flash"},
    Name{E, 37386, "FocalLength"}, Name{E, 37396, "SubjectArea"}, Name{E, 37500, "MakerNote"},
    Name{E, 37510, "UserComment"}, Name{E, 37520, "SubSecTime"}, Name{E, 37521, "SubSecTimeOriginal"},
    Name{E, 37522, "SubSecTimeDigitized"}, Name{E, 40960, "FlashpixVersion"}, Name{E, 40961, "ColorSpace"},
    Name{E, 40962, "PixelXDimension"}, Name{E, 40963, "PixelYDimension"}, Name{E, 40964, "RelatedSoundFile"},
    Name{E, 41483, "FlashEnergy"}, Name{E, 41486, "FocalPlaneXResolution"},
    Name{E, 41487, "FocalPlaneYResolution"}, Name{E, 41488, "FocalPlaneResolutionUnit"},
    Name{E, 41492, "SubjectLocation"}, Name{E, 41493, "ExposureIndex"}, Name{E, 41495, "SensingMethod"},
    Name{E, 41728, "FileSource"}, Name{E, 41729, "SceneType"}, Name{E, 41730, "CFAPattern"},
    Name{E, 41985, "CustomRendered"}, Name{E, 41986, "ExposureMode"}, Name{E, 41987, "WhiteBalance"},
    Name{E, 41988, "DigitalZoomRatio"}, Name{E, 41989, "FocalLengthIn35mmFilm"},
    Name{E, 41990, "SceneCaptureType"}, Name{E, 41991, "GainControl"}, Name{E, 41992, "Contrast"},
    Name{E, 41993, "Saturation"}, Name{E, 41994, "Sharpness"}, Name{E, 41996, "SubjectDistanceRange"},
    Name{E, 42016, "ImageUniqueID"}, Name{E, 42032, "CameraOwnerName"}, Name{E, 42033, "BodySerialNumber"},
    Name{E, 42034, "LensSpecification"}, Name{E, 42035, "LensMake"}, Name{E, 42036, "LensModel"},
    Name{E, 42037, "LensSerialNumber"}, Name{E, 42240, "Gamma"},
    Name{G, 0, "GPSVersionID"}, Name{G, 1, "GPSLatitudeRef"}, Name{G, 2, "GPSLatitude"},
    Name{G, 3, "GPSLongitudeRef"}, Name{G, 4, "GPSLongitude"}, Name{G, 5, "GPSAltitudeRef"},
    Name{G, 6, "GPSAltitude"}, Name{G, 7, "GPSTimeStamp"}, Name{G, 8, "GPSSatellites"}, Name{G, 9, "GPSStatus"},
    Name{G, 10, "GPSMeasureMode"}, Name{G, 11, "GPSDOP"}, Name{G, 12, "GPSSpeedRef"}, Name{G, 13, "GPSSpeed"},
    Name{G, 14, "GPSTrackRef"}, Name{G, 15, "GPSTrack"}, Name{G, 16, "GPSImgDirectionRef"},
    Name{G, 17, "GPSImgDirection"}, Name{G, 18, "GPSMapDatum"}, Name{G, 29, "GPSDateStamp"},
    Name{G, 31, "GPSHPositioningError"},
    Name{I, 1, "InteroperabilityIndex"}, Name{I, 2, "InteroperabilityVersion"},
};

}  // namespace

std::string_view tag_name(Tag tag) {
    // A number known under another context doesn't match: Tag{T, 33434} gives an empty view
    // although E has a row with that number.
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const Name& n) { return n.context == tag.context && n.number == tag.number; });
    return it == names.end() ? std::string_view() : it->name;
}

// Callers must tell nullopt, meaning no default, from a default that happens to be zero, as for
// GPSAltitudeRef.
std::optional<Value> tag_default(Tag tag) {
    // The inner braces make a list of one element, so one_short(2) holds the single value 2, the
    // same shape as a parsed field with count 1.
    const auto one_short = [](std::uint16_t v) { return std::optional<Value>(Short{{v}}); };
    if (tag == Tag{T, 274}) return one_short(1);      // Orientation
    if (tag == Tag{T, 296}) return one_short(2);      // ResolutionUnit: inch
    if (tag == Tag{T, 531}) return one_short(1);      // YCbCrPositioning: centered
    // Independent of ResolutionUnit: a file that sets tag 296 to 3 but lacks this tag still gets 2
    // here.
    if (tag == Tag{E, 41488}) return one_short(2);    // FocalPlaneResolutionUnit: inch
    // Built by hand because this default is a Byte, while one_short makes a Short.
    if (tag == Tag{G, 5}) return std::optional<Value>(Byte{{0}});  // GPSAltitudeRef: above sea level
    return std::nullopt;
}

}  // namespace vantrel_io::exif
