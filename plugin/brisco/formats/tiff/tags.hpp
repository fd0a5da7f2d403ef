#pragma once
// Tag numbers the library knows, with the names its messages print.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisco::formats::tiff {

// The common TIFF, EXIF and DNG tags the readers and decoders name in code.
enum class TiffCommonTag : std::uint16_t {
    InteropIndex = 1,
    SubfileType = 254,
    OldSubfileType = 255,
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    PhotometricInt = 262,
    Make = 271,
    Model = 272,
    StripOffsets = 273,
    Orientation = 274,
    SamplesPerPixel = 277,
    RowsPerStrip = 278,
    StripByteCounts = 279,
    PlanarConfig = 284,
    Software = 305,
    DateTime = 306,
    Artist = 315,
    Predictor = 317,
    TileWidth = 322,
    TileLength = 323,
    TileOffsets = 324,
    TileByteCounts = 325,
    SubIFDs = 330,
    SampleFormat = 339,
    JpegIFOffset = 513,
    JpegIFByteCount = 514,
    YCbCrCoefficients = 529,
    YCbCrSubSampling = 530,
    YCbCrPositioning = 531,
    ReferenceBlackWhite = 532,
    KodakIFD = 33424,
    Copyright = 33432,
    ExposureTime = 33434,
    FNumber = 33437,
    ExifOffset = 34665,
    IccProfile = 34675,
    GpsOffset = 34853,
    IsoSpeed = 34855,
    MakerNotes = 37500,
    DNGVersion = 50706,
    DNGBackwardVersion = 50707,
    UniqueCameraModel = 50708,
    CFARepeatPatternDim = 33421,
    CFAPattern = 33422,
    LinearizationTable = 50712,
    BlackLevelRepeatDim = 50713,
    BlackLevels = 50714,
    WhiteLevel = 50717,
    ActiveArea = 50829,
};

std::uint16_t to_u16(TiffCommonTag tag);
// The name of a tag of the common set; nothing for other numbers.
std::optional<std::string_view> tiff_common_tag_name(std::uint16_t tag);
// The common name, else the number in hexadecimal (for numbers outside the set).
std::string tag_display(std::uint16_t tag);
std::string_view name(TiffCommonTag tag);

// The library's table of TIFF, EXIF and maker tag numbers.
struct ExifTag {
    std::uint16_t value;
    std::string_view name;

    // The tag when the number is in the table, nothing otherwise.
    static std::optional<ExifTag> from_u16(std::uint16_t tag);
};

// Olympus maker-note tags named in messages.
enum class OlympusMakernoteTag : std::uint16_t {
    OlympusRedMul = 0x1017,
    OlympusBlueMul = 0x1018,
    EquipmentIFD = 0x2010,
    ImageProcessingIFD = 0x2040,
    RawInfo = 0x3000,
};
std::optional<std::string_view> olympus_makernote_tag_name(std::uint16_t tag);

}  // namespace brisco::formats::tiff
