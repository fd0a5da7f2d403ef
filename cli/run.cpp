/*
 * Runs the program from arguments to exit status. dispatch() parses, then either prints a ready
 * Exit or visits the chosen subcommand and reports its outcome, while run() turns standard
 * exceptions that escape into a message and a status. A reported error gives 1, an internal one
 * 101, and an Exit carries its own status.
 */
#include "cli/run.hpp"

#include <fmt/format.h>

#include <new>

#include "cli/internal_error.hpp"
#include "cli/parse.hpp"
#include "cli/report.hpp"
#include "cli/subcommands.hpp"

namespace tavik {
namespace {

constexpr int internal_error_status = 101;

int report_internal_error(std::ostream& err, std::string_view message, std::string_view place) {
    err << fmt::format("tavik: internal error{}{}: {}\n", place.empty() ? "" : " at ", place, message);
    err.flush();
    return internal_error_status;
}

// Stream writes fail without throwing by default, so the state is checked after a flush, when the
// buffered text has been handed on.
void check_written(std::ostream& out) {
    out.flush();
    if (!out) throw InternalError("failed printing to stdout");
}

int dispatch(std::span<const std::string> args, std::ostream& out, std::ostream& err, bool ends_process) {
    auto parsed = parse_arguments(args);
    if (auto* exit = std::get_if<Exit>(&parsed)) {
        out << exit->out;
        check_written(out);
        err << exit->err;
        err.flush();
        return exit->status;
    }
    const auto outcome = std::visit(
        [&](auto& subcommand) -> base::Result<void> {
            using T = std::decay_t<decltype(subcommand)>;
            if constexpr (std::is_same_v<T, Benchmark>) return run_benchmark(out);
            else if constexpr (std::is_same_v<T, Template>) return run_template(out);
            else return run_apply(std::move(subcommand), out, err, ends_process);
        },
        std::get<Cli>(parsed));
    // Checked before the outcome is reported: if output was lost, status 101 replaces the
    // subcommand's own result.
    check_written(out);
    return report_error(outcome, err);
}

}  // namespace

int run(std::span<const std::string> args, std::ostream& out, std::ostream& err, bool ends_process) {
    try {
        // std::bad_alloc and InternalError derive from std::exception, so the general handler must
        // come last.
        return dispatch(args, out, err, ends_process);
    } catch (const std::bad_alloc&) {
        // Not a fault of tavik: the photo asked for more memory than there is.
        return report_error(base::fail("out of memory"), err);
    } catch (const InternalError& error) {
        return report_internal_error(err, error.what(), error.place());
    } catch (const std::exception& error) {
        return report_internal_error(err, error.what(), "");
    }
}

}  // namespace tavik
