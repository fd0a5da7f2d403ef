#pragma once
// The body of every entry point, run so that nothing thrown crosses into the host: each failure
// becomes a code and a text for the person who opened the file.
#include "abi/convert.hpp"
#include "brisco/contract.hpp"

#include <cstdio>
#include <exception>
#include <new>

namespace brisco::abi {

inline std::int32_t fail(RawErrorOutput* err, const Failure& failure) {
    write_error(err, failure.text);
    return failure.code;
}

template <class F>
std::int32_t guarded(RawErrorOutput* err, F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return fail(err, {VANTREL_BRISCO_FAILURE, "out of memory"});
    } catch (const ContractViolation& e) {
        // An internal check that a file broke ("assertion failed: …") means nothing to the person
        // opening it; the detail is for the log.
        std::fprintf(stderr, "vantrel_brisco: %s\n", e.what());
        return fail(err, {VANTREL_BRISCO_FAILURE, "damaged or unsupported RAW file"});
    } catch (const std::exception& e) {
        return fail(err, {VANTREL_BRISCO_FAILURE, e.what()});
    } catch (...) {
        return fail(err, {VANTREL_BRISCO_FAILURE, "unknown internal error"});
    }
}

}  // namespace brisco::abi
