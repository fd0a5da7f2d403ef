/*
 * Provides the develop stage's registry entry, built from its stage type.
 */
#include "engine/pipeline/registry.hpp"

#include "engine/develop/develop.hpp"

namespace irisel::pipeline::stages {

Modifier develop() { return modifier<develop::Develop>(); }

}  // namespace irisel::pipeline::stages
