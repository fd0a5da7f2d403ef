#include "app/luts/download_pack.hpp"

#include "app/luts/flog2_luts.hpp"
#include "app/luts/package_link.hpp"
#include "app/luts/zip_archive.hpp"
#include "base/files.hpp"
#include "base/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

namespace vantrel::luts {
namespace {

constexpr std::uint64_t kUnknownLengthReserve = 50ull << 20;

base::Result<std::string> fetch(const net::Client& client, const std::string& url, std::atomic<std::uint32_t>& progress,
                                const DownloadOptions& options) {
    std::string body;
    std::optional<std::uint64_t> announced;
    auto ok = client.get(
        url, options.limits.body_max,
        [&](std::optional<std::uint64_t> length) {
            // Reserve no more than the cap allows, whatever the server announces.
            announced = length && *length > 0 ? length : std::nullopt;
            body.reserve(std::min(announced.value_or(kUnknownLengthReserve), options.limits.body_max));
        },
        [&](std::string_view piece) {
            body.append(piece);
            if (announced) {
                const float ratio = static_cast<float>(body.size()) / static_cast<float>(*announced) * 100.0f;
                const auto percent = std::min<std::uint32_t>(static_cast<std::uint32_t>(ratio), 100);
                if (progress.exchange(percent) != percent && options.post_progress) options.post_progress(percent);
            }
            return true;
        });
    if (!ok) {
        if (ok.error().kind() == net::kRequestFailed) return base::fail(fmt::format("couldn't reach {}", url), ok.error());
        return base::fail("download interrupted", ok.error());
    }
    return body;
}

// A fresh folder beside the destination, so moving its files in is a rename on one file system.
base::Result<std::filesystem::path> make_staging(const std::filesystem::path& folder) {
    std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".download-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return std::unexpected(base::os_error(errno));
    return std::filesystem::path(pattern);
}

// The LUTs to install, refused as a whole when there are more of them, or more bytes, than a pack
// of the maker's can hold: a small archive can state gigabytes of highly compressible entries.
base::Result<void> check_size(const ZipArchive& archive, const std::vector<PackLut>& luts, std::uint32_t grid,
                              const PackLimits& limits) {
    std::uint64_t count = 0, total = 0;
    for (const PackLut& lut : luts) {
        if (lut.grid_size != grid) continue;
        if (++count > limits.luts_max) return base::fail(fmt::format("the package holds more than {} LUTs", limits.luts_max));
        auto size = archive.stated_size(lut.entry_index);
        if (!size) return std::unexpected(size.error());
        total += std::min(*size, limits.entry_max + 1);  // a larger entry fails on its own when read
        if (total > limits.total_max)
            return base::fail(fmt::format("the package's LUTs take more than {} bytes", limits.total_max));
    }
    return {};
}

base::Result<std::size_t> extract(const ZipArchive& archive, const std::vector<PackLut>& luts, std::uint32_t grid,
                                  const std::filesystem::path& folder, const PackLimits& limits) {
    auto staging = make_staging(folder);
    if (!staging) return std::unexpected(staging.error());
    std::size_t count = 0;
    std::set<std::string> names;
    auto staged = [&]() -> base::Result<void> {
        for (const PackLut& lut : luts) {
            if (lut.grid_size != grid) continue;
            auto bytes = archive.read(lut.entry_index, limits.entry_max);
            if (!bytes) return std::unexpected(bytes.error());
            if (auto w = base::write_file_atomic(*staging / lut.file_name, *bytes); !w) return w;
            names.insert(lut.file_name);
            ++count;
        }
        return {};
    }();
    std::vector<std::filesystem::path> moved;
    std::error_code ec;
    if (staged) {
        for (const std::string& name : names) {
            std::filesystem::rename(*staging / name, folder / name, ec);
            if (ec) break;
            moved.push_back(folder / name);
        }
    }
    if (!staged || ec) {
        // Leave no partial set behind: a folder with some LUTs would pass for an installed pack.
        std::error_code ignored;
        for (const auto& path : moved) std::filesystem::remove(path, ignored);
        std::filesystem::remove_all(*staging, ignored);
        if (!staged) return std::unexpected(staged.error());
        return std::unexpected(base::os_error(ec.value()));
    }
    std::filesystem::remove_all(*staging, ec);
    (void)base::sync_folder(folder);
    return count;
}

}  // namespace

base::Error not_a_zip_error(base::Error reader_error) {
    return base::Error("the download is not a valid zip file", std::move(reader_error));
}

base::Result<std::size_t> download_pack(const std::filesystem::path& destination, std::atomic<std::uint32_t>& progress,
                                        const DownloadOptions& options) {
    const std::filesystem::path folder =
        destination.filename().empty() ? destination.parent_path() : destination;
    const net::Client client(options.client);
    const std::string url = choose_package_url(client, options.source);
    base::log::info(kLogTarget, "Downloading Fujifilm LUTs from {}", url);

    auto body = fetch(client, url, progress, options);
    if (!body) return std::unexpected(body.error());
    base::log::info(kLogTarget, "Downloaded {} MB", body->size() >> 20);

    auto archive = ZipArchive::open(*body);
    if (!archive) return std::unexpected(not_a_zip_error(archive.error()));
    const std::vector<PackLut> luts = find_flog2_luts(*archive);
    if (luts.empty()) return base::fail("the package contains no F-Log2 film simulation LUTs");
    const std::uint32_t grid = std::ranges::max(luts, {}, &PackLut::grid_size).grid_size;
    if (auto fits = check_size(*archive, luts, grid, options.limits); !fits) return std::unexpected(fits.error());

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::fail(fmt::format("couldn't create {}", folder.string()), base::os_error(ec.value()));
    auto count = extract(*archive, luts, grid, folder, options.limits);
    if (!count) return std::unexpected(count.error());
    base::log::info(kLogTarget, "Extracted {} Fujifilm LUTs ({} grid) to {}", *count, grid, folder.string());
    return *count;
}

}  // namespace vantrel::luts
