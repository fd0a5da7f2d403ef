/*
 * Opens the JPEG XL shared library at run time and resolves the decoder functions by name into one
 * table. The outcome, table or error text, is worked out on first use and kept for the life of the
 * process, so a failed load isn't tried again.
 */
#include "brisco/decompressors/jxl_library.hpp"

#include <dlfcn.h>

namespace brisco::decompressors {
namespace {

std::expected<JxlLibrary, std::string> load() {
    // Never closed: decoders may run on any thread at any time.
    void* handle = dlopen(BRISCO_JXL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror() may return null, from which a std::string must not be built.
        const char* why = dlerror();
        return std::unexpected(why ? std::string(why) : std::string(BRISCO_JXL_SONAME " can't be loaded"));
    }
    JxlLibrary lib;
    std::string missing;
    const auto bind = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
        // Keeps the first name that isn't found. One missing function fails the whole load, so
        // callers needn't test single pointers.
        if (!entry && missing.empty()) missing = name;
    };
    bind(lib.signature_check, "JxlSignatureCheck");
    bind(lib.create, "JxlDecoderCreate");
    bind(lib.destroy, "JxlDecoderDestroy");
    bind(lib.subscribe_events, "JxlDecoderSubscribeEvents");
    bind(lib.set_input, "JxlDecoderSetInput");
    bind(lib.close_input, "JxlDecoderCloseInput");
    bind(lib.process_input, "JxlDecoderProcessInput");
    bind(lib.get_basic_info, "JxlDecoderGetBasicInfo");
    bind(lib.image_out_buffer_size, "JxlDecoderImageOutBufferSize");
    bind(lib.set_image_out_buffer, "JxlDecoderSetImageOutBuffer");
    bind(lib.set_image_out_callback, "JxlDecoderSetImageOutCallback");
    if (!missing.empty()) return std::unexpected(BRISCO_JXL_SONAME " has no " + missing);
    return lib;
}

}  // namespace

const std::expected<JxlLibrary, std::string>& jxl_library() {
    // Initialisation of a local static runs once, even when several threads arrive together; the
    // others wait for it.
    static const std::expected<JxlLibrary, std::string> library = load();
    return library;
}

}  // namespace brisco::decompressors
