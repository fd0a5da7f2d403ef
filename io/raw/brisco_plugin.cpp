/*
 * Finds the RAW plug-in's shared library, binds its four C functions and wraps them as an engine.
 * Loading runs from candidates() through choose() to open(), which hands the library handle to the
 * BriscoPlugin it returns; a failure there is logged and gives null. decode() and preview() pass
 * the path and zeroed records to the plug-in, copy the buffer it returns, give that buffer back
 * through the plug-in's own free, and build the result from the record and the copy.
 */
#include "io/raw/brisco_plugin.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/log.hpp"
#include "base/unicode.hpp"
#include "io/raw/record.hpp"
#include "io/raw/sample_spares.hpp"

namespace vantrel_io::raw {
namespace {

// dlerror's text may be overwritten by the next dl call, so it is copied here; reading it also
// clears it.
std::string loader_error(const char* fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : std::string(fallback);
}

// The path's bytes for the plug-in, which takes UTF-8 without a terminating zero.
std::expected<std::string_view, irisel::RawError> utf8_path(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    if (!base::is_valid_utf8(bytes)) return std::unexpected(irisel::RawError::decode("the path isn't UTF-8"));
    // The view borrows the path's own string, so the path must outlive it.
    return std::string_view(bytes);
}

const std::uint8_t* bytes_of(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

}  // namespace

BriscoPlugin::~BriscoPlugin() {
    if (handle_) dlclose(handle_);
}

std::expected<DecodedRaw, irisel::RawError> BriscoPlugin::decode(const std::filesystem::path& path,
                                                                 SampleSpares* spares) const {
    auto bytes = utf8_path(path);
    if (!bytes) return std::unexpected(bytes.error());
    RawDecodeOutput record{};
    RawErrorOutput error{};
    const auto code = static_cast<std::uint32_t>(entries_.decode(bytes_of(*bytes), bytes->size(), &record, &error));
    // On an error code nothing is freed here: the records are handed back just after a success.
    if (code != 0) return std::unexpected(error_from_code(code, error));

    // Copied and handed back at once: memory the plug-in allocated is freed by the plug-in.
    std::vector<std::uint16_t> samples;
    if (record.samples != nullptr && record.sample_count > 0) {
        // A spare's old size and contents don't matter, as assign sets both.
        samples = spares ? spares->take(record.sample_count) : fresh_samples(record.sample_count);
        samples.assign(record.samples, record.samples + record.sample_count);
    }
    // Runs after each successful call, even one with no samples. The last argument tells the
    // buffers apart: 0 for samples, 1 for preview pixels. record.samples is dead from here on, so
    // later steps must work from the copy.
    entries_.free(record.samples, record.sample_count, 0);

    auto frame = frame_from_record(record, std::move(samples));
    if (!frame) return std::unexpected(frame.error());
    DecodedRaw decoded;
    // Taken before the frame is moved from on the next line.
    decoded.as_shot_white = as_shot_white(*frame);
    decoded.frame = std::move(*frame);
    decoded.engine = RawEngine::Brisco;
    return decoded;
}

PreviewResult BriscoPlugin::preview(const std::filesystem::path& path) const {
    auto bytes = utf8_path(path);
    if (!bytes) return std::unexpected(bytes.error());
    RawPreviewOutput record{};
    RawErrorOutput error{};
    const auto code = static_cast<std::uint32_t>(entries_.preview(bytes_of(*bytes), bytes->size(), &record, &error));
    // A file without a preview is a success holding nothing, kept apart from the errors below.
    if (code == code_no_preview) return std::nullopt;
    if (code != 0) return std::unexpected(error_from_code(code, error));

    std::vector<std::uint8_t> pixels;
    if (record.pixels != nullptr && record.byte_count > 0) pixels.assign(record.pixels, record.pixels + record.byte_count);
    entries_.free(record.pixels, record.byte_count, 1);
    return preview_from_record(record, std::move(pixels));
}

namespace brisco_plugin {

std::vector<std::filesystem::path> candidates(const std::optional<std::string>& variable,
                                              const std::optional<std::filesystem::path>& executable) {
    // A set variable rules out the other places, even when its path doesn't exist.
    if (variable) return {std::filesystem::path(*variable)};
    if (!executable || !executable->has_parent_path()) return {};
    const std::filesystem::path folder = executable->parent_path();
    std::vector<std::filesystem::path> list{folder / library_file_name, folder / "deps" / library_file_name};
    // For /opt/app/bin/tool the list is /opt/app/bin, /opt/app/bin/deps, then /opt/app. A folder
    // of / is its own parent and would repeat the first entry.
    if (folder.has_relative_path()) list.push_back(folder.parent_path() / library_file_name);
    return list;
}

std::optional<std::filesystem::path> choose(const std::vector<std::filesystem::path>& list) {
    for (const auto& path : list) {
        std::error_code ec;
        // With the error code a path that can't be examined counts as absent instead of throwing.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

std::unique_ptr<BriscoPlugin> open(const std::filesystem::path& path) {
    const std::string& native = path.native();
    auto refuse = [&](const std::string& why, void* handle) -> std::unique_ptr<BriscoPlugin> {
        if (handle) dlclose(handle);
        base::log::warn(brisco_target, "Couldn't load the brisco library {}: {}", path.string(), why);
        return nullptr;
    };
    // c_str() would end at the zero byte, and dlopen would try a different, shorter path.
    if (native.find('\0') != std::string::npos) return refuse("could not create a C string from bytes", nullptr);

    // Clears an older error so that the text read after a failure belongs to this call.
    dlerror();
    // RTLD_LOCAL keeps the plug-in's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(native.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return refuse(loader_error("dlopen failed, but system did not report the error"), nullptr);

    std::string failure;
    auto bind = [&](const char* name) -> void* {
        // After the first missing symbol the rest are skipped, so the warning names the first one.
        if (!failure.empty()) return nullptr;
        dlerror();
        void* symbol = dlsym(handle, name);
        if (!symbol) failure = loader_error("dlsym failed, but system did not report the error");
        return symbol;
    };
    auto version_entry = reinterpret_cast<decltype(&vantrel_brisco_abi_version)>(bind("vantrel_brisco_abi_version"));
    std::uint32_t version = 0;
    if (version_entry) version = static_cast<std::uint32_t>(version_entry());
    BriscoPlugin::Entries entries;
    entries.decode = reinterpret_cast<decltype(entries.decode)>(bind("vantrel_brisco_decode"));
    entries.preview = reinterpret_cast<decltype(entries.preview)>(bind("vantrel_brisco_preview"));
    entries.free = reinterpret_cast<decltype(entries.free)>(bind("vantrel_brisco_free"));
    // Comes before the version check: without its version function a library would show as version
    // 0 rather than as lacking a symbol.
    if (!failure.empty()) return refuse(failure, handle);

    // The versions must be equal; a newer library is turned down like an older one.
    if (version != abi_version) {
        base::log::warn(brisco_target, "Not using {}: its interface is version {}, this app needs {}", path.string(),
                        version, abi_version);
        dlclose(handle);
        return nullptr;
    }
    base::log::info(brisco_target, "RAW engine brisco: {}", path.string());
    // From here the plug-in object owns the handle and its destructor closes it.
    return std::make_unique<BriscoPlugin>(path, handle, entries);
}

std::unique_ptr<BriscoPlugin> load() {
    std::optional<std::string> variable;
    if (const char* value = std::getenv("VANTREL_BRISCO_LIB")) variable = value;
    std::optional<std::filesystem::path> executable;
    if (!variable) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // If the link can't be read, executable stays empty, the list is empty too, and the
        // warning below names no paths.
        if (!ec) executable = std::move(exe);
    }
    const auto list = candidates(variable, executable);
    const auto chosen = choose(list);
    if (!chosen) {
        std::string looked;
        for (const auto& path : list) looked += (looked.empty() ? "" : ", ") + path.string();
        base::log::warn(brisco_target, "No brisco library (looked for {})", looked);
        return nullptr;
    }
    // Just the chosen file is tried: if it fails to open or has the wrong version, the search
    // doesn't go on to the next candidate.
    return open(*chosen);
}

// C++ initialises a local static once and makes other threads wait for it, so callers may race
// here. A failed load is kept as null, and a library put in place later isn't seen by this
// process.
const BriscoPlugin* ensure_loaded() {
    // Never destroyed: the plug-in stays loaded until the process ends.
    static const BriscoPlugin* plugin = load().release();
    return plugin;
}

}  // namespace brisco_plugin

}  // namespace vantrel_io::raw
