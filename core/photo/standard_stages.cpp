/*
 * Adds six stages in the order they are listed; into_pipeline puts the masked adjustments after
 * them, which makes seven.
 */
#include "core/photo/standard_stages.hpp"

#include "engine/pipeline/registry.hpp"

namespace vantrel_core::photo {

void add_standard_stages(irisel::pipeline::Pipeline& pipeline) {
    namespace stages = irisel::pipeline::stages;
    for (const auto& modifier : {stages::noise_reduction(), stages::lens_corrections(), stages::sharpen(), stages::heal(),
                                 stages::develop(), stages::bloom()})
        pipeline.add_modifier(modifier);
}

}  // namespace vantrel_core::photo
