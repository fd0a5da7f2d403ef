/*
 * Remembers, per lower-case file extension, whether the RAW engine refuses that kind of photo.
 * refusal() looks in a map under a lock and calls the probe only for an extension not yet there;
 * engine_refusal() is such a probe.
 */
#include "app/library/thumbnails/raw_kinds.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/errors.hpp"
#include "io/raw/raw_engines.hpp"

namespace vantrel::library::thumbnails {

RawKinds::RawKinds(Probe probe) : probe_(std::move(probe)) {}

std::optional<base::Error> RawKinds::refusal(const std::filesystem::path& path) {
    std::string kind = path.extension().string();
    // The cast to unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    {
        std::scoped_lock lock(mutex_);
        if (auto known = known_.find(kind); known != known_.end()) return known->second;
    }
    // Asked outside the lock: two workers may ask for the same kind at once, and both agree.
    auto answer = probe_ ? probe_(path) : std::nullopt;
    std::scoped_lock lock(mutex_);
    // If another worker stored the kind meanwhile, emplace keeps that answer and this one is
    // dropped.
    return known_.emplace(std::move(kind), std::move(answer)).first->second;
}

std::optional<base::Error> engine_refusal(const std::filesystem::path& path) {
    auto preview = vantrel_io::raw::raw_engines::preview(path);
    // Other preview errors count as no refusal, so one damaged file doesn't condemn its whole
    // kind.
    if (!preview && preview.error().kind() == irisel::RawError::Kind::Unsupported) return preview.error().error();
    return std::nullopt;
}

bool is_unsupported_raw(const base::Error& error) {
    const base::Error* raw = error.find_kind(irisel::raw_error_kind);
    return raw && raw->code() == static_cast<int>(irisel::RawError::Kind::Unsupported);
}

}  // namespace vantrel::library::thumbnails
