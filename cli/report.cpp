/*
 * Lays out a failed outcome for the terminal: the message first, then the rest of its chain. Each
 * cause goes through write_cause(), which keeps text of several lines aligned.
 */
#include "cli/report.hpp"

#include <fmt/format.h>
#include <string_view>

namespace tavik {
namespace {

// Writes `text` after `prefix`; further lines are indented to where the text began.
void write_cause(std::ostream& err, std::string_view prefix, std::string_view text) {
    const std::string indent(prefix.size(), ' ');
    err << prefix;
    for (bool first = true;; first = false) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Blank lines get no indent, so they carry no trailing spaces.
        if (!first && !line.empty()) err << indent;
        err << line << '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

int report_error(const base::Result<void>& outcome, std::ostream& err) {
    if (outcome) return 0;
    const base::Error& error = outcome.error();
    err << "Error: " << error.message() << '\n';
    std::vector<std::string> causes = error.chain();
    // The first link is dropped because the message is already printed above.
    causes.erase(causes.begin());
    if (!causes.empty()) {
        err << "\nCaused by:\n";
        for (std::size_t i = 0; i < causes.size(); ++i) {
            // A single cause is set in by four spaces; several are numbered from 0, the first with
            // the prefix "    0: ".
            const std::string prefix = causes.size() == 1 ? std::string(4, ' ') : fmt::format("{:>5}: ", i);
            write_cause(err, prefix, causes[i]);
        }
    }
    err.flush();
    return 1;
}

}  // namespace tavik
