/*
 * Gives the format constructors one result type, so a caller receives either a decoder it owns or
 * the error that stopped the set-up. They differ in what the caller must have ready: just the
 * file, a parsed container, or a chosen camera. Parsed containers are taken by value, so a caller
 * can move its own in and must not use it afterwards. The file is only borrowed, and a decoder is
 * handed it again with each read.
 */
#pragma once
// The decoder constructors detection calls, one per format. Formats whose decoder this build
// lacks answer with BriscoError::not_in_this_build, so such a file is reported as unsupported.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/formats/bmff/bmff.hpp"
#include "brisco/formats/jfif/jfif.hpp"
#include "brisco/formats/tiff/reader.hpp"
#include "brisco/rawsource.hpp"

#include <memory>
#include <string_view>

namespace brisco::decoders {

using DecoderResult = BriscoResult<std::unique_ptr<RawDecoder>>;
using formats::tiff::TiffReader;

// By signature.
DecoderResult new_mrw(const RawSource& file, const CameraDb& cameras);
DecoderResult new_mrw_jfif(const RawSource& file, formats::jfif::Jfif jfif, const CameraDb& cameras);
// In this build the RAF, CRW, X3F, CR3 and NKD constructors ignore their arguments and return the
// error at once.
DecoderResult new_raf(const RawSource& file, const CameraDb& cameras);
DecoderResult new_ari(const RawSource& file, const CameraDb& cameras);
DecoderResult new_qtk(const RawSource& file, const CameraDb& cameras);
DecoderResult new_crw(const RawSource& file, const CameraDb& cameras);
DecoderResult new_x3f(const RawSource& file, const CameraDb& cameras);
DecoderResult new_cr3(const RawSource& file, formats::bmff::Bmff bmff, const CameraDb& cameras);
// Takes a camera instead of the database, so the lookup is up to the caller.
DecoderResult new_nkd(const RawSource& file, Camera camera);

// From a TIFF structure.
using TiffConstructor = DecoderResult (*)(const RawSource&, TiffReader, const CameraDb&);
// The constructors from here on must keep exactly this signature, or they no longer convert to
// TiffConstructor.
DecoderResult new_dng(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
// CR2, ARW, IIQ, RW2 and NEF are the TIFF formats that this build answers with an error.
DecoderResult new_cr2(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_arw(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_iiq(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_dcs(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_dcr(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_kdc(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_rw2(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_nef(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_pef(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_srw(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_tfr(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_erf(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_mef(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_orf(const RawSource& file, TiffReader tiff, const CameraDb& cameras);
DecoderResult new_mos(const RawSource& file, TiffReader tiff, const CameraDb& cameras);

}  // namespace brisco::decoders
