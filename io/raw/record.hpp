#pragma once
// The plug-in's records turned into the program's own values. The records are filled by a
// library built apart from the program: lengths in them are checked before they are used.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "abi/layout.hpp"
#include "engine/errors.hpp"
#include "engine/image.hpp"
#include "io/raw/raw_frame.hpp"

namespace vantrel_io::raw {

inline constexpr std::uint32_t abi_version = 1;
inline constexpr std::uint32_t code_unsupported = 1;
inline constexpr std::uint32_t code_invalid_frame = 3;
inline constexpr std::uint32_t code_no_preview = 4;

// The first min(length, 512) bytes of the message area; empty when they aren't valid UTF-8.
std::string error_reason(const RawErrorOutput& error);
// A non-zero code: 1 unsupported, 3 invalid frame, anything else a decoding failure.
irisel::RawError error_from_code(std::uint32_t code, const RawErrorOutput& error);

// The frame of a filled decode record with the samples already copied out of it.
std::expected<RawFrame, irisel::RawError> frame_from_record(const RawDecodeOutput& record,
                                                            std::vector<std::uint16_t> samples);

// An image when width × 4 × height fits in the copied pixels, else no preview.
std::optional<irisel::RgbaImage8> preview_from_record(const RawPreviewOutput& record, std::vector<std::uint8_t> pixels);

}  // namespace vantrel_io::raw
