#pragma once
// What the decoders of container formats find before they decode: the camera definition and the
// directories, boxes or records their decoding needs. A file that lacks them fails here.
#include "brisco/camera/camera_db.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/bmff/bmff.hpp"
#include "brisco/formats/ciff/ciff.hpp"
#include "brisco/formats/jfif/jfif.hpp"
#include "brisco/formats/tiff/reader.hpp"
#include "brisco/rawsource.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace brisco::decoders::setup {

using formats::tiff::Ifd;
using formats::tiff::TiffReader;

struct ArwSetup {
    Camera camera;
    TiffReader tiff;
    Ifd makernote;
};
// Mode "arw6" when the first strip directory is compressed with 32766; the maker note is required.
BriscoResult<ArwSetup> arw(const RawSource& file, TiffReader tiff, const CameraDb& cameras);

struct Cr3Setup {
    Camera camera;
    formats::bmff::Bmff bmff;
    // Copies of the TIFF structures of CMT1 to CMT4.
    formats::bmff::CanonMetadata cmt;
};
// Mode from word 3 of the camera settings (tag 1) of CMT3: "crm", "craw", "raw" or "undefined".
BriscoResult<Cr3Setup> cr3(formats::bmff::Bmff bmff, const CameraDb& cameras);
// The CMP1 box of track `index`; nothing when the track, its compressed-raw entry or the box is missing.
const formats::bmff::Cmp1Box* cmp1_box(std::span<const formats::bmff::Track> tracks, std::size_t index);

struct CrwSetup {
    Camera camera;
    formats::ciff::CiffIfd ciff;
};
// Camera from the two texts of the MakeModel record.
BriscoResult<CrwSetup> crw(const RawSource& file, const CameraDb& cameras);

struct DcrSetup {
    Camera camera;
    TiffReader tiff;
    Ifd kodak;
};
// The Kodak directory named by the first root directory holding KodakIFD.
BriscoResult<DcrSetup> dcr(const RawSource& file, TiffReader tiff, const CameraDb& cameras);

struct DcsSetup {
    Camera camera;
    TiffReader tiff;
};
// One set-up for DCS and MEF files: the camera of the first root directory.
BriscoResult<DcsSetup> dcs(TiffReader tiff, const CameraDb& cameras);

struct MrwJfifSetup {
    Camera camera;
    Ifd exif;
    std::uint64_t data_offset = 0;
    std::array<std::uint16_t, 4> white_balance{1, 1, 1, 1};
    std::uint64_t raw_width = 0;
    std::uint64_t raw_height = 0;
    std::uint32_t bits_per_sample = 16;
    bool packed = false;
};
// A Minolta JPEG file: raw data behind the first APP1 segment (plus the camera's `offset_corr`),
// the white balance found by scanning the file when the maker note is Minolta's ("MLY").
BriscoResult<MrwJfifSetup> mrw_jfif(const RawSource& file, const formats::jfif::Jfif& jfif, const CameraDb& cameras);

}  // namespace brisco::decoders::setup
