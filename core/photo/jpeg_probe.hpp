#pragma once
// Whether a JPEG of several arithmetic-coded scans holds a flat or regular picture past what its
// data codes. libjpeg keeps such a frame's coefficients whole before its first row, and its
// decoders read zeros past each scan's data, which a flat picture's encoder leaves out: a few
// bytes can be a flat frame of any size. The frame's top rows, decoded on their own (the same
// file under a frame header of fewer rows), must repeat every MCU, across and down, below their
// first half: a flat picture's do, and a forged frame's rows from zeros don't.
#include <cstdint>
#include <span>

namespace vantrel_core::photo::codecs {

// `mcu_width` × `mcu_rows`: the frame's MCU in pixels.
bool jpeg_repeats_past_its_data(std::span<const std::uint8_t> file, std::uint32_t width, std::uint32_t height,
                                std::uint32_t mcu_width, std::uint32_t mcu_rows);

}  // namespace vantrel_core::photo::codecs
