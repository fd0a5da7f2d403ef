#pragma once
// A photo opened fully developed, ready to be given an edit, rendered at full resolution and
// written out without any editor (batch export, `tavik apply`).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/photo/source_pipeline.hpp"

namespace vantrel_core::photo {

// The facts about a photo that its stage parameters are computed from.
struct SourceFacts {
    std::optional<std::pair<double, double>> as_shot_white;
    std::optional<std::string> make;
    std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table;
    std::optional<vantrel_vendors::fujifilm::Recipe> recipe;
    bool raw_file = false;
};

// Owned by one thread from open to drop; valid while its GPU context lives.
struct Photo {
    SourcePipeline source;
    SourceFacts facts;
    irisel::GpuContext context;

    static base::Result<Photo> open(const irisel::GpuContext& context, const std::filesystem::path& path,
                                    LoadOptions options);
    // The same from a source already loaded from `path` (loading needs no GPU, so a caller can
    // load while it sets the GPU up).
    static base::Result<Photo> from_source(const irisel::GpuContext& context, const std::filesystem::path& path,
                                           Source source);
};

}  // namespace vantrel_core::photo
