#pragma once
// A broken invariant: the program stops with exit status 101 and a report on standard error.
#include <source_location>
#include <stdexcept>
#include <string>

namespace tavik {

class InternalError : public std::logic_error {
public:
    explicit InternalError(const std::string& message, std::source_location where = std::source_location::current());
    const std::string& place() const { return place_; }

private:
    std::string place_;
};

}  // namespace tavik
