#include "engine/invariant.hpp"

#include <cstdio>
#include <cstdlib>

#include "base/log.hpp"

namespace irisel {

void broken_invariant(std::string_view message) {
    base::log::error("irisel", "{}", message);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace irisel
