/*
 * Chooses which RAW engine handles a file and moves on to the next when one can't. The engine list
 * is built on first use and shared by decode and preview, which hand it to decode_with and
 * preview_with; those two work on whatever list they are given. Decoding follows the order worked
 * out from the pinned and preferred engines, while previews follow the fixed order alone. When no
 * engine succeeds, the first error met is the one returned.
 */
#include "io/raw/raw_engines.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "io/raw/brisco_plugin.hpp"

namespace vantrel_io::raw::raw_engines {

// A pin or preference moves an engine to the front without excluding the others: with both
// available and Apple preferred, the result is Apple, then Brisco.
std::vector<RawEngine> order(std::optional<RawEngine> pinned, std::optional<RawEngine> preferred,
                             const std::vector<RawEngine>& available) {
    std::vector<RawEngine> result;
    auto add = [&](std::optional<RawEngine> engine) {
        if (!engine) return;
        if (std::find(available.begin(), available.end(), *engine) == available.end()) return;
        if (std::find(result.begin(), result.end(), *engine) != result.end()) return;
        result.push_back(*engine);
    };
    add(pinned);
    add(preferred);
    for (RawEngine engine : engine_order) add(engine);
    return result;
}

std::expected<DecodedRaw, irisel::RawError> decode_with(const std::vector<const Engine*>& engines,
                                                        const std::filesystem::path& path,
                                                        std::optional<RawEngine> preferred,
                                                        std::optional<RawEngine> pinned,
                                                        SampleSpares* spares) {
    std::vector<RawEngine> available;
    for (const Engine* engine : engines) available.push_back(engine->kind());
    const auto tries = order(pinned, preferred, available);
    if (tries.empty()) return std::unexpected(irisel::RawError::unsupported("no RAW engine is available"));

    std::optional<irisel::RawError> first;
    for (RawEngine kind : tries) {
        // The dereference relies on order() returning only kinds found in `available`, which was
        // collected from this same list.
        const Engine* engine = *std::find_if(engines.begin(), engines.end(), [&](const Engine* e) { return e->kind() == kind; });
        auto decoded = engine->decode(path, spares);
        if (decoded) {
            if (first)
                base::log::info(target, "{} decoded {} (the engines before couldn't)", display_name(kind), path.string());
            return decoded;
        }
        // An invalid frame ends the search: later engines aren't tried, and this error is returned
        // even if an earlier engine failed differently.
        if (decoded.error().kind() == irisel::RawError::Kind::InvalidFrame) return decoded;
        base::log::warn(target, "{} couldn't decode {}: {}", display_name(kind), path.string(), decoded.error().message());
        if (!first) first = decoded.error();
    }
    return std::unexpected(*first);
}

// An engine that fails or has no preview doesn't stop the search. If none delivers one, a single
// error outweighs the engines that merely had no preview.
PreviewResult preview_with(const std::vector<const Engine*>& engines, const std::filesystem::path& path) {
    std::optional<irisel::RawError> first;
    for (RawEngine kind : engine_order) {
        for (const Engine* engine : engines) {
            if (engine->kind() != kind) continue;
            auto result = engine->preview(path);
            if (result && *result) return result;
            if (!result && !first) first = result.error();
        }
    }
    if (first) return std::unexpected(*first);
    return std::nullopt;
}

const std::vector<const Engine*>& ensure_initialised() {
    // Built by the first call, even with several threads calling at once. An empty list is kept
    // too, so later calls don't try to load again.
    static const std::vector<const Engine*> engines = [] {
        std::vector<const Engine*> list;
        if (const BriscoPlugin* plugin = brisco_plugin::ensure_loaded()) list.push_back(plugin);
        return list;
    }();
    return engines;
}

std::expected<DecodedRaw, irisel::RawError> decode(const std::filesystem::path& path, std::optional<RawEngine> preferred,
                                                   std::optional<RawEngine> pinned, SampleSpares* spares) {
    return decode_with(ensure_initialised(), path, preferred, pinned, spares);
}

PreviewResult preview(const std::filesystem::path& path) { return preview_with(ensure_initialised(), path); }

std::string library_description() { return std::string(library_file_name); }

}  // namespace vantrel_io::raw::raw_engines
