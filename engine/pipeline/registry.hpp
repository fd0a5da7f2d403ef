#pragma once
// The stage registry: one entry per stage, each the stage's parameter type with the constructor
// (context, input image, output image) → stage. A photo's pipeline adds them in the run order
// "Noise reduction", "Lens corrections", "Sharpen", "Spot removal", "Develop", "Bloom",
// "MaskedAdjustments". Each stage lives in its own folder with its parameter record, its GLSL
// pieces and its stage type (see adjustment.hpp for what a stage type provides); its entry here
// is modifier<Stage>().
#include "engine/pipeline/adjustment.hpp"

namespace irisel::pipeline::stages {

Modifier develop();
// Local stages, each defined beside its stage.
Modifier bloom();
Modifier heal();
Modifier lens_corrections();
Modifier noise_reduction();
Modifier sharpen();

}  // namespace irisel::pipeline::stages
