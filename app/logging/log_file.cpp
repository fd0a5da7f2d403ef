#include "app/logging/log_file.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <system_error>

#include "base/error.hpp"

namespace vantrel::logging {

std::filesystem::path logs_folder(const std::filesystem::path& config_dir) { return config_dir / "logs"; }

OpenedLog open_log(const std::optional<std::filesystem::path>& config_dir, bool rotate) {
    OpenedLog opened;
    if (!config_dir) return opened;
    const std::filesystem::path folder = logs_folder(*config_dir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return opened;

    const std::filesystem::path current = folder / "vantrel.log";
    if (rotate) std::rename(current.c_str(), (folder / "vantrel.previous.log").c_str());
    // O_APPEND: a start that hands over may add its lines while the running instance writes.
    const int fd = ::open(current.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) opened.warning = fmt::format("No log file ({}): {}", current.string(), base::os_error_text(errno));
    opened.fd = base::Fd(fd);
    return opened;
}

}  // namespace vantrel::logging
