#pragma once
// The answer to the colour-profile download prompt: the prompt goes away, and a yes starts the
// download of the camera maker's colour profiles through the film state's reload request.
#include "app/editor/callbacks/registrar.hpp"

namespace vantrel::editor::film {

void install_answer(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::film
