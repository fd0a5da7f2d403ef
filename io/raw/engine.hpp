#pragma once
// What a RAW engine offers: which engine it is, decoding a file and the file's embedded preview.
#include <expected>
#include <filesystem>
#include <optional>

#include "engine/errors.hpp"
#include "engine/image.hpp"
#include "io/raw/raw_frame.hpp"
#include "io/raw/sample_spares.hpp"

namespace vantrel_io::raw {

using PreviewResult = std::expected<std::optional<irisel::RgbaImage8>, irisel::RawError>;

class Engine {
public:
    virtual ~Engine() = default;
    virtual RawEngine kind() const = 0;
    // The samples go into an array taken from `spares` when given, else into a fresh one.
    virtual std::expected<DecodedRaw, irisel::RawError> decode(const std::filesystem::path& path,
                                                               SampleSpares* spares = nullptr) const = 0;
    // No value: the file has no embedded preview.
    virtual PreviewResult preview(const std::filesystem::path& path) const = 0;
};

}  // namespace vantrel_io::raw
