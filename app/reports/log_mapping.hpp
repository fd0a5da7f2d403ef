#pragma once
// Which log records become reports: the logger in front of the log outputs asks this.
#include <string_view>

#include "base/log.hpp"

namespace vantrel::reports {

struct Mapping {
    bool event = false;  // an event made from the record, before the breadcrumb
    bool breadcrumb = false;
};

// Own targets begin with "vantrel" or "irisel". Own errors: event and breadcrumb; other errors,
// every warning and own info: breadcrumb; the rest: nothing.
Mapping map_log_record(base::log::Level level, std::string_view target);

// The logger in front of the outputs: hands the record to the current client as mapped.
void forward_log_record(const base::log::Line& line);

}  // namespace vantrel::reports
