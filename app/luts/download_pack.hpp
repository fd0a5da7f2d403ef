#pragma once
// Downloading the maker's LUT pack and installing its largest-grid F-Log2 film LUTs.
#include "app/luts/pack_source.hpp"
#include "app/net/http.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace vantrel::luts {

// What one pack may make us download and write. The maker's pack installs about twenty LUTs of
// at most ten megabytes each; the caps leave room for several times that.
struct PackLimits {
    std::uint64_t body_max = 512ull << 20;
    std::uint64_t entry_max = 64ull << 20;
    std::uint64_t luts_max = 64;             // LUT files installed
    std::uint64_t total_max = 512ull << 20;  // their bytes together, unpacked
};

struct DownloadOptions {
    PackSource source = PackSource::maker();
    net::ClientOptions client;
    PackLimits limits;
    // Posts a new whole percentage to the UI thread; called only when it changes.
    std::function<void(std::uint32_t percent)> post_progress;
};

base::Error not_a_zip_error(base::Error reader_error);

// Blocking; returns the number of LUT files written into `folder`. On failure the folder holds
// what it held before.
base::Result<std::size_t> download_pack(const std::filesystem::path& folder, std::atomic<std::uint32_t>& progress,
                                        const DownloadOptions& options = {});

}  // namespace vantrel::luts
