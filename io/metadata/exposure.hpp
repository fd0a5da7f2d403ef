#pragma once
// The five shooting values of a photo and their short texts.
#include "io/exif/data.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantrel_io::metadata {

struct DefectSummary {
    std::uint32_t hot = 0;
    std::uint32_t dead = 0;
    bool many = false;
    bool repaired = false;
    bool operator==(const DefectSummary&) const = default;
};

struct ExposureSummary {
    std::optional<float> f_number;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> exposure_time;
    std::optional<std::uint32_t> iso;
    std::optional<float> focal_length;
    std::optional<float> exposure_bias;
    std::optional<DefectSummary> defects;

    // "ISO 400", "35 mm", "ƒ/2.8", "1/250 s", "+0.7 EV", each only when its value is present.
    std::vector<std::string> texts() const;
    bool operator==(const ExposureSummary&) const = default;
};

ExposureSummary exposure_summary(const exif::ExifData& data);
// From a bare Exif block in TIFF form; every value absent when it doesn't parse.
ExposureSummary exposure_summary_from_raw(std::span<const std::uint8_t> tiff);

// Fixed-point with `decimals` digits, trailing zeros and then a trailing point removed.
std::string short_decimal(float value, int decimals);

}  // namespace vantrel_io::metadata
