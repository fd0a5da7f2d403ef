/*
 * Turns tag numbers into names by binary search in two constant tables, one for the common TIFF,
 * EXIF and DNG tags and one for Olympus maker notes. The public functions are thin wrappers over
 * one lookup template and differ in what they do with an unknown number: return nothing, print it
 * in hexadecimal, or answer "Unknown". The search relies on ascending rows, which the compiler
 * verifies for the common table. Names are views of string literals, so they stay valid for the
 * whole run of the program and nothing has to be freed.
 */
#include "brisco/formats/tiff/tags.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace brisco::formats::tiff {
namespace {

using Named = std::pair<std::uint16_t, std::string_view>;

// Sorted by number.
constexpr auto TAGS = std::to_array<Named>({
    {1, "InteropIndex"}, {2, "InteropVersion"},
    {254, "SubfileType"}, {255, "OldSubfileType"}, {256, "ImageWidth"}, {257, "ImageLength"},
    {258, "BitsPerSample"}, {259, "Compression"}, {262, "PhotometricInt"}, {263, "Thresholding"},
    {266, "FillOrder"}, {269, "DocumentName"}, {270, "ImageDescription"}, {271, "Make"}, {272, "Model"},
    {273, "StripOffsets"}, {274, "Orientation"}, {277, "SamplesPerPixel"}, {278, "RowsPerStrip"},
    {279, "StripByteCounts"}, {280, "MinSampleValue"}, {281, "MaxSampleValue"}, {282, "XResolution"},
    {283, "YResolution"}, {284, "PlanarConfig"}, {285, "PageName"}, {296, "ResolutionUnit"},
    {297, "PageNumber"}, {301, "TransferFunction"}, {305, "Software"}, {306, "DateTime"}, {315, "Artist"},
    {316, "HostComputer"}, {317, "Predictor"}, {318, "WhitePoint"}, {319, "PrimaryChromaticities"},
    {320, "ColorMap"}, {322, "TileWidth"}, {323, "TileLength"}, {324, "TileOffsets"},
    {325, "TileByteCounts"}, {330, "SubIFDs"}, {332, "InkSet"}, {338, "ExtraSamples"},
    {339, "SampleFormat"}, {347, "JPEGTables"}, {512, "JpegProc"}, {513, "JpegIFOffset"},
    {514, "JpegIFByteCount"}, {529, "YCbCrCoefficients"}, {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"}, {532, "ReferenceBlackWhite"}, {700, "XmpPacket"},
    {4096, "RelatedImageFileFormat"}, {4097, "RelatedImageWidth"}, {4098, "RelatedImageLength"},
    {18246, "Rating"}, {18249, "RatingPercent"},
    {28672, "SonyRawFileType"}, {28688, "SonyToneCurve"},
    {33421, "CFARepeatPatternDim"}, {33422, "CFAPattern"}, {33423, "BatteryLevel"}, {33424, "KodakIFD"},
    {33432, "Copyright"}, {33434, "ExposureTime"}, {33437, "FNumber"}, {33723, "IptcNaa"},
    {34377, "ImageResources"}, {34665, "ExifOffset"}, {34675, "IccProfile"}, {34850, "ExposureProgram"},
    {34852, "SpectralSensitivity"}, {34853, "GpsOffset"}, {34855, "IsoSpeed"}, {34856, "Oecf"},
    {34857, "Interlace"}, {34858, "TimeZoneOffset"}, {34859, "SelfTimerMode"}, {34864, "SensitivityType"},
    {34865, "StandardOutputSensitivity"}, {34866, "RecommendedExposureIndex"}, {34867, "IsoSpeedRating"},
    {34868, "IsoSpeedLatitudeyyy"}, {34869, "IsoSpeedLatitudezzz"}, {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"}, {36868, "CreateDate"}, {36873, "GooglePlusUploadCode"},
    {36880, "OffsetTime"}, {36881, "OffsetTimeOriginal"}, {36882, "OffsetTimeDigitized"},
    {37121, "ComponentsConfiguration"}, {37122, "CompressedBitsPerPixel"}, {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"}, {37379, "BrightnessValue"}, {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"}, {37382, "SubjectDistance"}, {37383, "MeteringMode"},
    {37384, "LightSource"}, {37385, "Flash"}, {37386, "FocalLength"}, {37387, "FlashEnergy"},
    {37388, "SpatialFrequencyResponse"}, {37389, "Noise"}, {37390, "FocalPlaneXResolution"},
    {37391, "FocalPlaneYResolution"}, {37392, "FocalPlaneResolutionUnit"}, {37393, "ImageNumber"},
    {37394, "SecurityClassification"}, {37395, "ImageHistory"}, {37396, "SubjectArea"},
    {37397, "ExposureIndex"}, {37398, "TiffEPStandardID"}, {37399, "SensingMethod"},
    {37500, "MakerNotes"}, {37510, "UserComment"}, {37520, "SubSecTime"}, {37521, "SubSecTimeOriginal"},
    {37522, "SubSecTimeDigitized"}, {37888, "AmbientTemperature"}, {37889, "Humidity"},
    {37890, "Pressure"}, {37891, "WaterDepth"}, {37892, "Acceleration"},
    {37893, "CameraElevationAngle"}, {40960, "FlashpixVersion"}, {40961, "ColorSpace"},
    {40962, "ExifImageWidth"}, {40963, "ExifImageHeight"}, {40964, "RelatedSoundFile"},
    {40965, "InteropOffset"}, {41483, "FlashEnergy2"}, {41486, "FocalPlaneXResolution2"},
    {41487, "FocalPlaneYResolution2"}, {41488, "FocalPlaneResolutionUnit2"}, {41492, "SubjectLocation"},
    {41493, "ExposureIndex2"}, {41495, "SensingMethod2"}, {41728, "FileSource"}, {41729, "SceneType"},
    {41730, "CFAPattern2"}, {41985, "CustomRendered"}, {41986, "ExposureMode"}, {41987, "WhiteBalance"},
    {41988, "DigitalZoomRatio"}, {41989, "FocalLengthIn35mmFormat"}, {41990, "SceneCaptureType"},
    {41991, "GainControl"}, {41992, "Contrast"}, {41993, "Saturation"}, {41994, "Sharpness"},
    {41995, "DeviceSettingDescription"}, {41996, "SubjectDistanceRange"}, {42016, "ImageUniqueID"},
    {42032, "OwnerName"}, {42033, "SerialNumber"}, {42034, "LensSpecification"}, {42035, "LensMake"},
    {42036, "LensModel"}, {42037, "LensSerialNumber"}, {42240, "Gamma"},
    {50341, "PrintIM"}, {50706, "DNGVersion"}, {50707, "DNGBackwardVersion"},
    {50708, "UniqueCameraModel"}, {50709, "LocalizedCameraModel"}, {50710, "CFAPlaneColor"},
    {50711, "CFALayout"}, {50712, "LinearizationTable"}, {50713, "BlackLevelRepeatDim"},
    {50714, "BlackLevels"}, {50715, "BlackLevelDeltaH"}, {50716, "BlackLevelDeltaV"},
    {50717, "WhiteLevel"}, {50718, "DefaultScale"}, {50719, "DefaultCropOrigin"},
    {50720, "DefaultCropSize"}, {50721, "ColorMatrix1"}, {50722, "ColorMatrix2"},
    {50723, "CameraCalibration1"}, {50724, "CameraCalibration2"}, {50725, "ReductionMatrix1"},
    {50726, "ReductionMatrix2"}, {50727, "AnalogBalance"}, {50728, "AsShotNeutral"},
    {50729, "AsShotWhiteXY"}, {50730, "BaselineExposure"}, {50731, "BaselineNoise"},
    {50732, "BaselineSharpness"}, {50733, "BayerGreenSplit"}, {50734, "LinearResponseLimit"},
    {50735, "CameraSerialNumber"}, {50736, "DNGLensInfo"}, {50737, "ChromaBlurRadius"},
    {50738, "AntiAliasStrength"}, {50739, "ShadowScale"}, {50740, "DNGPrivateData"},
    {50741, "MakerNoteSafety"}, {50778, "CalibrationIlluminant1"}, {50779, "CalibrationIlluminant2"},
    {50780, "BestQualityScale"}, {50781, "RawDataUniqueID"}, {50827, "OriginalRawFileName"},
    {50828, "OriginalRawFileData"}, {50829, "ActiveArea"}, {50830, "MaskedAreas"},
    {50831, "AsShotICCProfile"}, {50832, "AsShotPreProfileMatrix"}, {50833, "CurrentICCProfile"},
    {50834, "CurrentPreProfileMatrix"}, {50879, "ColorimetricReference"},
    {50931, "CameraCalibrationSignature"}, {50932, "ProfileCalibrationSignature"},
    {50933, "ExtraCameraProfiles"}, {50934, "AsShotProfileName"}, {50935, "NoiseReductionApplied"},
    {50936, "ProfileName"}, {50937, "ProfileHueSatMapDims"}, {50938, "ProfileHueSatMapData1"},
    {50939, "ProfileHueSatMapData2"}, {50940, "ProfileToneCurve"}, {50941, "ProfileEmbedPolicy"},
    {50942, "ProfileCopyright"}, {50964, "ForwardMatrix1"}, {50965, "ForwardMatrix2"},
    {50966, "PreviewApplicationName"}, {50967, "PreviewApplicationVersion"},
    {50968, "PreviewSettingsName"}, {50969, "PreviewSettingsDigest"}, {50970, "PreviewColorSpace"},
    {50971, "PreviewDateTime"}, {50972, "RawImageDigest"}, {50973, "OriginalRawFileDigest"},
    {50974, "SubTileBlockSize"}, {50975, "RowInterleaveFactor"}, {50981, "ProfileLookTableDims"},
    {50982, "ProfileLookTableData"}, {51008, "OpcodeList1"}, {51009, "OpcodeList2"},
    {51022, "OpcodeList3"}, {51041, "NoiseProfile"}, {51043, "TimeCodes"}, {51044, "FrameRate"},
    {51058, "TStop"}, {51081, "ReelName"}, {51089, "OriginalDefaultFinalSize"},
    {51090, "OriginalBestQualitySize"}, {51091, "OriginalDefaultCropSize"}, {51105, "CameraLabel"},
    {51107, "ProfileHueSatMapEncoding"}, {51108, "ProfileLookTableEncoding"},
    {51109, "BaselineExposureOffset"}, {51110, "DefaultBlackRender"}, {51111, "NewRawImageDigest"},
    {51112, "RawToPreviewGain"}, {51125, "DefaultUserCrop"}, {52525, "ProfileGainTableMap"},
    {52526, "SemanticName"}, {52528, "SemanticInstanceID"}, {52529, "CalibrationIlluminant3"},
    {52530, "CameraCalibration3"}, {52531, "ColorMatrix3"}, {52532, "ForwardMatrix3"},
    {52533, "IlluminantData1"}, {52534, "IlluminantData2"}, {52535, "IlluminantData3"},
    {52536, "MaskSubArea"}, {52537, "ProfileHueSatMapData3"}, {52538, "ReductionMatrix3"},
    {52543, "RGBTables"}, {52544, "ProfileGainTableMap2"}, {52547, "ColumnInterleaveFactor"},
    {52548, "ImageSequenceInfo"}, {52550, "ImageStats"}, {52551, "ProfileDynamicRange"},
    {52552, "ProfileGroupName"}, {52553, "JXLDistance"}, {52554, "JXLEffort"},
    {52555, "JXLDecodeSpeed"},
    {61440, "FujiRawInfo"}, {61447, "FujiBlackLevels"}, {61450, "FujiRawIFD"},
});

// lower_bound() finds a row only in an ordered table; a row added in the wrong place would make
// some lookups miss without any message. This check stops the build instead.
static_assert(std::is_sorted(TAGS.begin(), TAGS.end(), [](const Named& a, const Named& b) { return a.first < b.first; }));
// Equal numbers stand next to each other once the order above holds, so comparing neighbours finds
// every duplicate. Without the check a second row for a number would compile but never be found,
// because the search stops at the first.
static_assert(std::adjacent_find(TAGS.begin(), TAGS.end(),
                                 [](const Named& a, const Named& b) { return a.first == b.first; }) == TAGS.end());

// These rows must be kept in ascending order by hand, as no assertion covers them. They stay apart
// from TAGS because maker-note numbers have a meaning only inside that maker's directory. The
// numbers match the enumerators of OlympusMakernoteTag, so a new enumerator needs a row here to
// get a name.
constexpr auto OLYMPUS = std::to_array<Named>({
    {0x1017, "OlympusRedMul"}, {0x1018, "OlympusBlueMul"}, {0x2010, "EquipmentIFD"},
    {0x2040, "ImageProcessingIFD"}, {0x3000, "RawInfo"},
});

// The table size is a template parameter, so the same search serves both tables and would serve
// another one. The returned view refers to the literal in the table, not to a copy.
template <std::size_t N>
std::optional<std::string_view> lookup(const std::array<Named, N>& table, std::uint16_t tag) {
    // Finds the first row whose number is not below the tag. In TAGS, 256 lands on its own row,
    // while 260 has none and lands on 262.
    auto it = std::lower_bound(table.begin(), table.end(), tag,
                               [](const Named& a, std::uint16_t t) { return a.first < t; });
    // The end test must come first: a tag above the last row, such as 65535 in TAGS, yields end(),
    // which must not be dereferenced. The second test rejects a neighbour, as with 260 landing on
    // 262.
    if (it == table.end() || it->first != tag) return std::nullopt;
    return it->second;
}

}  // namespace

// The enum's underlying type is the same 16-bit type, so the cast loses nothing and also passes on
// values that have no enumerator.
std::uint16_t to_u16(TiffCommonTag tag) { return static_cast<std::uint16_t>(tag); }

// Covers the whole of TAGS, which has many more rows than TiffCommonTag has enumerators, so a
// number can have a name here without having an enumerator.
std::optional<std::string_view> tiff_common_tag_name(std::uint16_t tag) { return lookup(TAGS, tag); }

// Gives a printable text for every number, which lets messages use it without testing for an
// unknown tag. Olympus maker-note numbers are not looked up here, so 0x2040 prints as "0x2040".
std::string tag_display(std::uint16_t tag) {
    if (auto n = tiff_common_tag_name(tag)) return std::string(*n);
    // The width of 6 includes the "0x" prefix, which leaves four digits padded with zeros: tag 260
    // prints as "0x0104".
    return fmt::format("{:#06x}", tag);
}

// The enum and TAGS are separate lists that have to be kept in step by hand. Each present
// enumerator has a row; one added without a row would still compile and be reported as "Unknown".
std::string_view name(TiffCommonTag tag) {
    auto n = tiff_common_tag_name(to_u16(tag));
    return n ? *n : std::string_view("Unknown");
}

// Builds a tag only for numbers found in TAGS, so a result from here always carries a real name.
// The name is taken from the table and needs no storage of its own.
std::optional<ExifTag> ExifTag::from_u16(std::uint16_t tag) {
    auto n = lookup(TAGS, tag);
    if (!n) return std::nullopt;
    return ExifTag{tag, *n};
}

// Meant for numbers read from an Olympus maker-note directory; common tags such as 256 give
// nothing here, even though tiff_common_tag_name() knows them.
std::optional<std::string_view> olympus_makernote_tag_name(std::uint16_t tag) { return lookup(OLYMPUS, tag); }

}  // namespace brisco::formats::tiff
