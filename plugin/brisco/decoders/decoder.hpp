#pragma once
// The interface every camera format decoder implements, in dispatch-table order, with the
// defaults most decoders keep.
#include "brisco/decoders/plain_image.hpp"
#include "brisco/error.hpp"
#include "brisco/exif.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/lens/lens.hpp"
#include "brisco/rawimage/rawimage.hpp"
#include "brisco/rawsource.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisco::decoders {

struct RawDecodeParams {
    std::size_t image_index = 0;
};

// What a decoder knows of a file beside its samples; the C interface reads only `exif`.
struct RawMetadata {
    Exif exif;
    // The camera's display names and the lens, for the decoders that name them.
    std::string make, model;
    std::optional<lens::LensDescription> lens;
    std::optional<std::array<std::uint8_t, 16>> unique_image_id;
};

enum class FormatHint : std::uint8_t {
    Nkd = 0, Cr2 = 1, Cr3 = 2, Crw = 3, Nef = 4, Arw = 5, Raf = 6, Rw2 = 7, Ari = 8, Dng = 9,
    Dcr = 10, Dcs = 11, Erf = 12, Iiq = 13, Kdc = 14, Mef = 15, Mos = 16, Mrw = 17,
    Orf = 19, Pef = 20, Qtk = 21, Srw = 22, Tfr = 23, X3f = 24,
};

// A diagnostic copy of a file's TIFF directory chain, for the formats that offer one.
struct FormatDump {
    FormatHint format;
    std::vector<formats::tiff::Ifd> ifds;
};

// Well-known directories a decoder may hand out. The DNG ones are new directories holding
// copies of the profile tags of the first root directory and of the raw directory's
// calibration and processing tags.
enum class WellKnownIfd { Root, Raw, Exif, Preview, Thumbnail, Gps, DngProfile, DngRawTags };

class RawDecoder {
public:
    virtual ~RawDecoder() = default;

    virtual BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams& params, bool dummy) const = 0;
    virtual BriscoResult<std::size_t> raw_image_count() const { return 1; }
    virtual BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams& params) const = 0;
    virtual BriscoResult<std::optional<std::vector<std::uint8_t>>> xpacket(const RawSource& file,
                                                                           const RawDecodeParams& params) const;
    virtual BriscoResult<std::optional<PreviewImage>> thumbnail_image(const RawSource& file,
                                                                      const RawDecodeParams& params) const;
    virtual BriscoResult<std::optional<PreviewImage>> full_image(const RawSource& file,
                                                                 const RawDecodeParams& params) const;
    virtual BriscoResult<std::optional<PreviewImage>> preview_image(const RawSource& file,
                                                                    const RawDecodeParams& params) const;
    virtual std::optional<FormatDump> format_dump() const { return std::nullopt; }
    virtual BriscoResult<std::shared_ptr<const formats::tiff::Ifd>> ifd(WellKnownIfd role) const;
    virtual FormatHint format_hint() const = 0;
};

// As-shot coefficients (red, green, second green, blue) relative to green: (r, mean g, b, NaN).
// `label` names the format in the debug line ("NEF", "RAF" ...).
std::array<float, 4> normalize_wb(std::array<float, 4> coeffs, std::string_view label, std::string_view target);

}  // namespace brisco::decoders
