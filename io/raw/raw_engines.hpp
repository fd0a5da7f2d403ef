#pragma once
// The available RAW engines and the order in which they are tried.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/raw/engine.hpp"

namespace vantrel_io::raw::raw_engines {

inline constexpr std::string_view target = "vantrel_raw";

// The pinned engine, then the preferred one, then every available one in the fixed order; only
// available engines, each once.
std::vector<RawEngine> order(std::optional<RawEngine> pinned, std::optional<RawEngine> preferred,
                             const std::vector<RawEngine>& available);

// The dispatch over a given list of engines (the process's list, or a test's). The samples go into
// an array taken from `spares` when given.
std::expected<DecodedRaw, irisel::RawError> decode_with(const std::vector<const Engine*>& engines,
                                                        const std::filesystem::path& path,
                                                        std::optional<RawEngine> preferred,
                                                        std::optional<RawEngine> pinned,
                                                        SampleSpares* spares = nullptr);
PreviewResult preview_with(const std::vector<const Engine*>& engines, const std::filesystem::path& path);

// Computed once: brisco alone when the plug-in is loaded, else nothing.
const std::vector<const Engine*>& ensure_initialised();

std::expected<DecodedRaw, irisel::RawError> decode(const std::filesystem::path& path, std::optional<RawEngine> preferred,
                                                   std::optional<RawEngine> pinned, SampleSpares* spares = nullptr);
PreviewResult preview(const std::filesystem::path& path);

// "libvantrel_brisco.so".
std::string library_description();

}  // namespace vantrel_io::raw::raw_engines
