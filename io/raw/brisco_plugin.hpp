#pragma once
// The RAW plug-in libvantrel_brisco.so, found and loaded once per process and never unloaded.
// Its functions are called from several threads at once without a lock.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "abi/vantrel_brisco.h"
#include "io/raw/engine.hpp"

namespace vantrel_io::raw {

inline constexpr std::string_view brisco_target = "vantrel_raw::brisco";
inline constexpr std::string_view library_file_name = "libvantrel_brisco.so";

class BriscoPlugin final : public Engine {
public:
    struct Entries {
        decltype(&vantrel_brisco_decode) decode = nullptr;
        decltype(&vantrel_brisco_preview) preview = nullptr;
        decltype(&vantrel_brisco_free) free = nullptr;
    };

    BriscoPlugin(std::filesystem::path path, void* handle, Entries entries)
        : path_(std::move(path)), handle_(handle), entries_(entries) {}
    BriscoPlugin(const BriscoPlugin&) = delete;
    BriscoPlugin& operator=(const BriscoPlugin&) = delete;
    // The process-wide plug-in is never destroyed; one loaded for a test closes its library.
    ~BriscoPlugin() override;

    const std::filesystem::path& path() const { return path_; }

    RawEngine kind() const override { return RawEngine::Brisco; }
    std::expected<DecodedRaw, irisel::RawError> decode(const std::filesystem::path& path,
                                                       SampleSpares* spares = nullptr) const override;
    PreviewResult preview(const std::filesystem::path& path) const override;

private:
    std::filesystem::path path_;
    void* handle_ = nullptr;
    Entries entries_;
};

namespace brisco_plugin {

// The paths to try, in order: VANTREL_BRISCO_LIB alone when it is set (`variable`), else the
// library beside the executable, in its "deps" folder and in its folder's parent.
std::vector<std::filesystem::path> candidates(const std::optional<std::string>& variable,
                                              const std::optional<std::filesystem::path>& executable);
// The first candidate that is a regular file (links followed).
std::optional<std::filesystem::path> choose(const std::vector<std::filesystem::path>& candidates);
// Opens, binds and checks one file; none (after a warning) when any of it fails.
std::unique_ptr<BriscoPlugin> open(const std::filesystem::path& path);
// The whole search with this process's environment and executable; runs again on every call.
std::unique_ptr<BriscoPlugin> load();
// The process's plug-in: the first call loads it, every later call gives the same outcome.
const BriscoPlugin* ensure_loaded();

}  // namespace brisco_plugin

}  // namespace vantrel_io::raw
