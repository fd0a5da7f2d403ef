#pragma once
// What the client sends: events with their breadcrumbs, loaded modules and attachments.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantrel::reports {

struct Breadcrumb {
    double timestamp = 0;  // seconds since the Unix epoch
    std::string level;  // "error", "warning", "info", "debug"
    std::string category;  // the log target
    std::optional<std::string> message;
};

struct Exception {
    std::optional<std::string> type;
    std::optional<std::string> value;
    std::string mechanism;  // "panic", "signal", ... (empty: none)
};

struct Frame {
    std::uint64_t instruction_addr = 0;
    std::optional<std::string> function;
    std::optional<std::string> package;  // the module's file
};

// A loaded module ("debug image"); `kind` "elf" is the only kind we make.
struct DebugImage {
    std::string kind = "elf";
    std::optional<std::string> code_file;
    std::optional<std::string> debug_file;
    std::optional<std::string> code_id;  // the build id, hexadecimal
    std::optional<std::string> debug_id;
    std::uint64_t image_addr = 0;
    std::uint64_t image_size = 0;
};

struct Attachment {
    std::string filename;
    std::string content;
};

struct Event {
    std::string event_id;  // 32 lower-case hexadecimal digits
    double timestamp = 0;
    std::string level = "error";
    std::optional<std::string> logger;
    std::optional<std::string> message;
    std::optional<std::string> logentry_message;
    std::optional<std::string> culprit;  // names the faulting code location
    std::optional<std::string> transaction;
    std::vector<Exception> exceptions;
    std::vector<Frame> frames;  // of the crashing thread, innermost first
    std::vector<Breadcrumb> breadcrumbs;
    std::vector<DebugImage> debug_images;
    std::optional<std::string> server_name;
    std::optional<nlohmann::json> user;
    std::optional<nlohmann::json> request;
    std::string release;
    std::string environment;
    std::map<std::string, std::string> tags;
    nlohmann::json extra = nlohmann::json::object();
    nlohmann::json contexts = nlohmann::json::object();
    std::vector<Attachment> attachments;
};

// A new event: a fresh id and the current time.
Event new_event();
double now_seconds();

// The event as the service's JSON payload.
nlohmann::json event_json(const Event& event);

// The envelope: a header line, the event item and one item per attachment.
std::string envelope(const Event& event, const std::string& dsn_text);

}  // namespace vantrel::reports
