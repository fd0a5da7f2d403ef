// The four exported functions. Nothing thrown may cross into the host: every entry point
// catches everything, out-of-memory included.
#include "abi/convert.hpp"
#include "abi/guarded.hpp"
#include "abi/layout.hpp"

#include <cstdlib>

// C linkage keeps the exported names unmangled, and default visibility keeps them reachable even
// if the build hides symbols by default.
#define BRISCO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using brisco::abi::fail;
using brisco::abi::Failure;
using brisco::abi::guarded;

}  // namespace

// A constant, callable before any file is opened. It must change together with the record layouts,
// since callers are built apart from the plug-in.
BRISCO_EXPORT std::int32_t vantrel_brisco_abi_version(void) { return 1; }

// Opens the path, then decodes from memory; each step returns either a value or a Failure, whose
// code and text go to the caller through fail(). The record is written only by decode_source(), so
// a path that can't be opened leaves it untouched.
BRISCO_EXPORT std::int32_t vantrel_brisco_decode(const std::uint8_t* path, std::size_t path_len,
                                                 RawDecodeOutput* out, RawErrorOutput* err) {
    // The body runs inside guarded(), so an exception from any step also ends as a return code.
    return guarded(err, [&]() -> std::int32_t {
        if (!out) return fail(err, {VANTREL_BRISCO_FAILURE, "no output record"});
        auto file = brisco::abi::open_path(path, path_len);
        if (!file) return fail(err, file.error());
        auto done = brisco::abi::decode_source(*file, *out);
        if (!done) return fail(err, done.error());
        return VANTREL_BRISCO_OK;
    });
}

BRISCO_EXPORT std::int32_t vantrel_brisco_preview(const std::uint8_t* path, std::size_t path_len,
                                                  RawPreviewOutput* out, RawErrorOutput* err) {
    // The out check comes first, so a caller without a record gets its error before any file is
    // read.
    return guarded(err, [&]() -> std::int32_t {
        if (!out) return fail(err, {VANTREL_BRISCO_FAILURE, "no output record"});
        auto file = brisco::abi::open_path(path, path_len);
        if (!file) return fail(err, file.error());
        auto preview = brisco::abi::preview_source(*file);
        if (!preview) return fail(err, preview.error());
        // The outer result tells failure from success, the inner optional tells whether a preview
        // exists. A file without one gets its own code and an empty text.
        if (!*preview) return fail(err, {VANTREL_BRISCO_NO_PREVIEW, ""});
        auto& rgba = **preview;
        out->width = rgba.width;
        out->height = rgba.height;
        // The size is taken before release() gives the buffer away; an empty buffer yields a null
        // pointer instead.
        out->byte_count = rgba.pixels.size();
        out->pixels = rgba.pixels.size() ? rgba.pixels.release() : nullptr;
        return VANTREL_BRISCO_OK;
    });
}

// A null pointer or a zero length does nothing, which matches the null pixels and zero byte_count
// of an empty preview. The length is only tested against zero.
BRISCO_EXPORT void vantrel_brisco_free(void* ptr, std::uint64_t len, std::uint32_t /*kind*/) {
    if (ptr && len) std::free(ptr);
}
