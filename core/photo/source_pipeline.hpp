#pragma once
// An opened photo on the GPU: its pipeline with the seven standard stages, and what the source
// knew about the photo.
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "records/edit/develop_parameters.hpp"
#include "core/photo/source.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace vantrel_core::photo {

struct SourcePipeline {
    std::optional<std::pair<double, double>> as_shot_white;
    irisel::pipeline::Pipeline pipeline;
    // "{label} · {width} × {height}", or "{width} × {height}" without a label.
    std::string description;
    std::string label;
    std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table;
    std::optional<std::string> make;
    vantrel_io::metadata::ExposureSummary exposure;
    std::optional<std::chrono::nanoseconds> load_time;
    std::optional<vantrel_vendors::fujifilm::Recipe> recipe;
    std::optional<RawEngine> engine;
    std::optional<std::chrono::nanoseconds> develop_time;
    // The file ended before the image did (Source::incomplete), or broke down within (damaged).
    bool incomplete = false;
    bool damaged = false;
};

}  // namespace vantrel_core::photo
