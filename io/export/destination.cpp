#include "io/export/destination.hpp"

#include "base/files.hpp"

#include <sys/stat.h>

#include <cerrno>

#include <string_view>
#include <system_error>

namespace vantrel_io::export_ {

base::Result<void> check_destination(const std::filesystem::path& output,
                                     const std::optional<std::filesystem::path>& source) {
    if (!source) return {};
    std::error_code e1, e2;
    const auto a = std::filesystem::absolute(output, e1).lexically_normal();
    const auto b = std::filesystem::absolute(*source, e2).lexically_normal();
    if (!e1 && !e2 && a == b) return base::fail("the output is the source photo");
    struct stat out_stat {}, source_stat {};
    if (::stat(output.c_str(), &out_stat) == 0 && ::stat(source->c_str(), &source_stat) == 0 &&
        out_stat.st_dev == source_stat.st_dev && out_stat.st_ino == source_stat.st_ino)
        return base::fail("the output is the source photo");
    return {};
}

namespace {

base::Error write_failure(base::Error cause) {
    base::Error error("couldn't write the file", std::move(cause));
    return std::move(error.set_kind(std::string(write_failed_kind)));
}

}  // namespace

base::Result<void> check_output_folder(const std::filesystem::path& output) {
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : std::filesystem::path(".");
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::unexpected(write_failure(base::os_error(errno)));
    if (!S_ISDIR(info.st_mode)) return std::unexpected(write_failure(base::os_error(ENOTDIR)));
    return {};
}

base::Result<void> write_output(const std::filesystem::path& output, std::span<const std::uint8_t> bytes) {
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto written = base::write_file_atomic(output, data, 0666);
    if (!written) return std::unexpected(write_failure(written.error()));
    return {};
}

}  // namespace vantrel_io::export_
