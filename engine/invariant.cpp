/*
 * Passes the message on to base::fatal with "irisel" in front.
 */
#include "engine/invariant.hpp"

#include "base/fatal.hpp"

namespace irisel {

void broken_invariant(std::string_view message) { base::fatal("irisel", message); }

}  // namespace irisel
