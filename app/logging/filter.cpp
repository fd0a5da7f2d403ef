#include "app/logging/filter.hpp"

namespace vantrel::logging {
namespace {

using base::log::Level;

// `vantrel`, `irisel` and the modules below them ("vantrel::..."), not `vantrel_store`.
bool own_module(std::string_view target) {
    for (std::string_view root : {std::string_view("vantrel"), std::string_view("irisel")})
        if (target == root || (target.starts_with(root) && target.substr(root.size()).starts_with("::"))) return true;
    return false;
}

}  // namespace

bool keep(Level level, std::string_view target) {
    if (level == Level::trace) return false;
    if (level == Level::error || level == Level::warn) return true;
    // Plain text prefix: the program's other libraries (vantrel_store, vantrel_core) qualify.
    if (!target.starts_with("vantrel") && !target.starts_with("irisel")) return false;
    return level == Level::info || own_module(target);
}

}  // namespace vantrel::logging
