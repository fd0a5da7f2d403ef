#include "core/photo/photo.hpp"

#include "io/file_types.hpp"

namespace vantrel_core::photo {

base::Result<Photo> Photo::open(const irisel::GpuContext& context, const std::filesystem::path& path, LoadOptions options) {
    auto source = Source::load(path, options);
    if (!source) return std::unexpected(source.error());
    return from_source(context, path, std::move(*source));
}

base::Result<Photo> Photo::from_source(const irisel::GpuContext& context, const std::filesystem::path& path,
                                       Source source) {
    // Nothing is drawn meanwhile: a RAW's blocks are all submitted at once (into_pipeline), so the
    // GPU never waits for the next few, and this thread doesn't spin on their completion.
    auto pipeline = std::move(source).into_pipeline(context, edit::DevelopParameters{}, true);
    if (!pipeline) return std::unexpected(pipeline.error());
    SourceFacts facts{pipeline->as_shot_white, pipeline->make, pipeline->lens_table, pipeline->recipe,
                      vantrel_io::read_magic(path)};
    return Photo{std::move(*pipeline), std::move(facts), context};
}

}  // namespace vantrel_core::photo
