#pragma once
// Bytes a JPEG scan's decode leaves before the marker that follows it (libjpeg's "extraneous
// bytes"): padding after a scan that decoded whole, or data the scan didn't take because it lost
// its way. A scan that lost its way mid-scan ends a few blocks off its data's end and leaves them,
// fewer bytes than it took; zeros in place of its last part (a copy that failed) are taken for
// data until the frame is full and leave the rest. So the bytes are padding when they are one
// value repeated that the scan's data didn't run into, or more than the scan took.
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel_io::preview {

// `stream`: the whole stream the scan came from (a file, a TIFF strip); `from`, `to`: the bytes
// left, `to` where the marker's 0xFF bytes begin.
bool left_over_is_padding(std::span<const std::uint8_t> stream, std::size_t from, std::size_t to);

// The same for the `discarded` bytes left before the stream's end marker (its last one).
bool left_before_end_is_padding(std::span<const std::uint8_t> stream, std::size_t discarded);

}  // namespace vantrel_io::preview
