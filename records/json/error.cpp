/*
 * Builds the message passed to the base class, adding the position when there is one.
 */
#include "records/json/error.hpp"

#include <fmt/format.h>

namespace vantrel_core::json {
namespace {

std::string with_position(const std::string& what, std::size_t line, std::size_t column) {
    if (line == 0) return what;
    return fmt::format("{} at line {} column {}", what, line, column);
}

}  // namespace

// The base is initialised before the members, so the text is read before it is moved from.
Error::Error(ErrorKind kind, std::string what, std::size_t line, std::size_t column)
    : base::Error(with_position(what, line, column)),
      kind_(kind),
      what_(std::move(what)),
      line_(line),
      column_(column) {}

}  // namespace vantrel_core::json
