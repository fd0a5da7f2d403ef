#pragma once
// Recognising a file's format and building the decoder for it.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/rawsource.hpp"

#include <memory>

namespace brisco::decoders {

// Signature tests on the first bytes; a file too short for the test gives false.
bool is_mrw(const RawSource& file);
bool is_raf(const RawSource& file);
bool is_ari(const RawSource& file);
bool is_qtk(const RawSource& file);
bool is_crw(const RawSource& file);
bool is_exif(const RawSource& file);
bool is_x3f(const RawSource& file);

BriscoResult<std::unique_ptr<RawDecoder>> get_decoder(const RawSource& file, const CameraDb& cameras);

}  // namespace brisco::decoders
