#pragma once
// A read on a job thread whose result must reach the UI thread whatever happens: anything it
// throws becomes an error, so the read's activity ends and its failure is said like any other.
#include "base/error.hpp"
#include "base/log.hpp"

#include <exception>
#include <string>

namespace vantrel::library {

template <class T, class Read>
base::Result<T> guarded(Read&& read) {
    std::string what;
    try {
        return read();
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (what.empty()) what = "no details";
    base::log::error("vantrel::library", "A folder read failed: {}", what);
    return base::fail("unexpected error (" + what + ")");
}

}  // namespace vantrel::library
