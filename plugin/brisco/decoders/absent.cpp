// Constructors of the formats this build does not decode yet. Each real decoder replaces its
// line here with its own file.
#include "brisco/decoders/constructors.hpp"

namespace brisco::decoders {

namespace {
DecoderResult absent(std::string_view format) { return std::unexpected(BriscoError::not_in_this_build(format)); }
}  // namespace

DecoderResult new_raf(const RawSource&, const CameraDb&) { return absent("RAF"); }
DecoderResult new_crw(const RawSource&, const CameraDb&) { return absent("CRW"); }
DecoderResult new_x3f(const RawSource&, const CameraDb&) { return absent("X3F"); }
DecoderResult new_cr3(const RawSource&, formats::bmff::Bmff, const CameraDb&) { return absent("CR3"); }
DecoderResult new_nkd(const RawSource&, Camera) { return absent("NKD"); }

DecoderResult new_cr2(const RawSource&, TiffReader, const CameraDb&) { return absent("CR2"); }
DecoderResult new_arw(const RawSource&, TiffReader, const CameraDb&) { return absent("ARW"); }
DecoderResult new_iiq(const RawSource&, TiffReader, const CameraDb&) { return absent("IIQ"); }
DecoderResult new_rw2(const RawSource&, TiffReader, const CameraDb&) { return absent("RW2"); }
DecoderResult new_nef(const RawSource&, TiffReader, const CameraDb&) { return absent("NEF"); }

}  // namespace brisco::decoders
