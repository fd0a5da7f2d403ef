#include "app/editor/fault.hpp"

#include "base/log.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantrel::editor {

void broken_invariant(std::string_view what) {
    base::log::error("vantrel::editor", "{}", what);
    // The log may be buffered or closed; the message must reach the terminal and the report.
    std::fprintf(stderr, "broken invariant: %s\n", std::string(what).c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace vantrel::editor
