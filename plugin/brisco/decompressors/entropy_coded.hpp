#pragma once
// How many bytes of entropy-coded data a JPEG scan really holds: what a frame may claim is
// weighed against these, not against the stream's size.
#include <cstdint>
#include <span>

namespace brisco::decompressors {

// Where the count ends: at the scan's first marker other than a restart marker (a lossless
// scan, decoded alone), or only at the end of image, passing over every marker segment between
// and after the scans (comments, application data, tables, further scan headers) and the
// standalone TEM marker.
enum class CodedSpan { OneScan, AllScans };

// The entropy-coded bytes from `from` (just after a scan header) on: a stuffed 0xFF counts once,
// fill bytes and restart markers not at all; the end of the bytes ends the count too, as does
// reaching `enough`.
std::uint64_t entropy_coded_bytes(std::span<const std::uint8_t> from, std::uint64_t enough, CodedSpan span);

// The scan headers that follow `from` (just after a scan header) up to the end of image: each
// scan is another pass over the whole frame.
std::uint64_t scan_headers_after(std::span<const std::uint8_t> from);

}  // namespace brisco::decompressors
