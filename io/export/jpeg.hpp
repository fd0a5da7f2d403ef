#pragma once
// Baseline JPEG through libjpeg: every component sampled 1 × 1, the standard tables scaled by
// the usual quality rule, the colour profile in ICC_PROFILE segments.
#include "base/error.hpp"
#include "io/export/rgb_rows.hpp"
#include "io/export/row_gate.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vantrel_io::export_ {

// `quality` 0 counts as 1, above 100 as 100. An empty profile embeds none. With a gate, the
// image's rows may still be arriving: each is read once the gate lets it through.
base::Result<std::vector<std::uint8_t>> encode_jpeg(const Image& image, unsigned quality,
                                                    std::span<const std::uint8_t> icc, const RowGate* gate = nullptr);

}  // namespace vantrel_io::export_
