#pragma once
// The effect records of an edit (bloom, noise reduction, sharpening) and the kept copy of its
// preset.
#include "records/edit/develop_parameters.hpp"

#include <optional>
#include <string>

namespace vantrel_core::edit {

struct BloomParameters {
    float amount = 0.0f;
    float threshold = 0.75f;
    float radius = 0.4f;
    bool operator==(const BloomParameters&) const = default;
};

struct NoiseParameters {
    float luminance = 0.0f;
    float luminance_detail = 0.5f;
    float color = 0.0f;
    float color_detail = 0.5f;
    bool operator==(const NoiseParameters&) const = default;
};

struct SharpenParameters {
    float amount = 0.0f;
    float radius = 1.0f;
    float detail = 0.25f;
    float masking = 0.0f;
    bool operator==(const SharpenParameters&) const = default;
};

// The applied preset's film and adjustments, kept so the edit renders without the preset.
struct PresetCopy {
    std::optional<std::string> film;
    DevelopParameters adjustments;
    bool operator==(const PresetCopy&) const = default;
};

}  // namespace vantrel_core::edit

namespace vantrel_core::edit {
void debug(DebugOut& out, const BloomParameters& p);
void debug(DebugOut& out, const NoiseParameters& p);
void debug(DebugOut& out, const SharpenParameters& p);
}  // namespace vantrel_core::edit

template <>
struct fmt::formatter<vantrel_core::edit::BloomParameters>
    : vantrel_core::edit::DebugFormatter<vantrel_core::edit::BloomParameters> {};
template <>
struct fmt::formatter<vantrel_core::edit::NoiseParameters>
    : vantrel_core::edit::DebugFormatter<vantrel_core::edit::NoiseParameters> {};
template <>
struct fmt::formatter<vantrel_core::edit::SharpenParameters>
    : vantrel_core::edit::DebugFormatter<vantrel_core::edit::SharpenParameters> {};
