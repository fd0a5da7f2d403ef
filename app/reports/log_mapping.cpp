/*
 * Turns log records into events and breadcrumbs for the current client. map_log_record decides
 * from level and target alone, and forward_log_record carries the decision out, doing nothing
 * while no client is set.
 */
#include "app/reports/log_mapping.hpp"

#include "app/reports/current.hpp"

namespace vantrel::reports {
namespace {

// A plain prefix test, so "vantrel_core" counts as own too.
bool own(std::string_view target) { return target.starts_with("vantrel") || target.starts_with("irisel"); }

std::string breadcrumb_level(base::log::Level level) {
    switch (level) {
        case base::log::Level::error: return "error";
        case base::log::Level::warn: return "warning";
        case base::log::Level::info: return "info";
        default: return "debug";
    }
}

}  // namespace

Mapping map_log_record(base::log::Level level, std::string_view target) {
    switch (level) {
        case base::log::Level::error: return {own(target), true};
        case base::log::Level::warn: return {false, true};
        case base::log::Level::info: return {false, own(target)};
        default: return {};
    }
}

void forward_log_record(const base::log::Line& line) {
    Client* client = current_client();
    if (!client) return;
    const Mapping mapping = map_log_record(line.level, line.target);
    // An own error does both steps, the event first. The line is copied each time because the
    // breadcrumb still needs its target and message.
    if (mapping.event) {
        Event event = new_event();
        event.level = "error";
        event.logger = line.target;
        event.logentry_message = line.message;
        client->capture(std::move(event));
    }
    if (mapping.breadcrumb)
        client->add_breadcrumb(Breadcrumb{now_seconds(), breadcrumb_level(line.level), line.target, line.message});
}

}  // namespace vantrel::reports
