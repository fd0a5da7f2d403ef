#include "app/logging/logging.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/logging/dispatcher.hpp"
#include "app/logging/filter.hpp"
#include "app/logging/first_line.hpp"
#include "app/logging/log_file.hpp"
#include "base/log.hpp"
#include "core/os/config_dir.hpp"

namespace vantrel::logging {
namespace {

constexpr std::string_view target = "vantrel::logging";

struct ProcessLog {
    Dispatcher dispatcher;
    std::optional<std::filesystem::path> config_dir = vantrel_core::os::config_dir();
};

// Lives until the process ends: threads may log during static destruction.
ProcessLog* process_log = nullptr;

void open_file(bool rotate) {
    if (!process_log) return;
    OpenedLog opened = open_log(process_log->config_dir, rotate);
    process_log->dispatcher.attach_file(std::move(opened.fd));
    if (!opened.warning.empty()) base::log::warn(target, "{}", opened.warning);
}

}  // namespace

void init() {
    if (process_log) {
        std::fputs("The logger was installed twice\n", stderr);
        std::abort();
    }
    process_log = new ProcessLog{};
    base::log::set_filter(keep);
    base::log::set_sink([log = process_log](const base::log::Line& line) { log->dispatcher.write(line); });
    base::log::info(target, "{}", first_line(program_file_time()));
}

void become_primary() { open_file(true); }

void append_as_secondary() { open_file(false); }

}  // namespace vantrel::logging
