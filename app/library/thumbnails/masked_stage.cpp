/*
 * Takes just the constructor from the engine's masked-adjustments entry; the caller builds the
 * stage with it.
 */
#include "app/library/thumbnails/masked_stage.hpp"

#include "engine/shaders/masked_adjustments.hpp"

namespace vantrel::library::thumbnails {

irisel::pipeline::StageConstructor masked_adjustments_stage() {
    return irisel::pipeline::stages::masked_adjustments().construct;
}

}  // namespace vantrel::library::thumbnails
