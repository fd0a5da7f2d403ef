/*
 * Builds events and turns them into the bytes that are sent. new_event stamps an id and a time,
 * the caller fills in the rest, event_json maps the fields to the service's names, and envelope
 * frames that JSON and the attachments as items with a stated length. Optional and empty fields
 * are mostly left out of the JSON rather than written as null. Nothing here scrubs or filters, so
 * an event has to be in its final state before it is serialised.
 */
#include "app/reports/event.hpp"

#include <chrono>
#include <fmt/format.h>
#include <random>

namespace vantrel::reports {
namespace {

// Each thread seeds its own generator once, so no lock is needed. Both halves are padded to 16
// digits, which keeps the id at 32 even when a number is small.
std::string new_id() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    return fmt::format("{:016x}{:016x}", random(), random());
}

// An absent value leaves no key at all; a present but empty string is still written.
template <class T>
void put(nlohmann::json& out, const char* key, const std::optional<T>& value) {
    if (value) out[key] = *value;
}

std::string hex(std::uint64_t value) { return fmt::format("0x{:x}", value); }

}  // namespace

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Event new_event() {
    Event event;
    event.event_id = new_id();
    event.timestamp = now_seconds();
    return event;
}

nlohmann::json event_json(const Event& e) {
    nlohmann::json out = {{"event_id", e.event_id}, {"timestamp", e.timestamp}, {"level", e.level},
                          {"platform", "native"}};
    put(out, "logger", e.logger);
    if (e.message) out["message"] = {{"formatted", *e.message}};
    if (e.logentry_message) out["logentry"] = {{"message", *e.logentry_message}};
    put(out, "culprit", e.culprit);
    put(out, "transaction", e.transaction);
    put(out, "server_name", e.server_name);
    put(out, "user", e.user);
    put(out, "request", e.request);
    if (!e.release.empty()) out["release"] = e.release;
    if (!e.environment.empty()) out["environment"] = e.environment;
    if (!e.tags.empty()) out["tags"] = e.tags;
    if (!e.extra.empty()) out["extra"] = e.extra;
    if (!e.contexts.empty()) out["contexts"] = e.contexts;
    if (!e.exceptions.empty()) {
        auto values = nlohmann::json::array();
        for (const auto& x : e.exceptions) {
            nlohmann::json item = nlohmann::json::object();
            put(item, "type", x.type);
            put(item, "value", x.value);
            if (!x.mechanism.empty()) item["mechanism"] = {{"type", x.mechanism}, {"handled", false}};
            // The frames belong to the crashing thread as a whole, so they go with the last
            // exception alone. The test compares addresses, which works because x is a reference
            // into the vector. Without an exception the frames are not written.
            if (&x == &e.exceptions.back() && !e.frames.empty()) {
                // The service lists frames outermost first.
                auto frames = nlohmann::json::array();
                for (auto f = e.frames.rbegin(); f != e.frames.rend(); ++f) {
                    nlohmann::json frame = {{"instruction_addr", hex(f->instruction_addr)}};
                    put(frame, "function", f->function);
                    put(frame, "package", f->package);
                    frames.push_back(std::move(frame));
                }
                item["stacktrace"] = {{"frames", std::move(frames)}};
            }
            values.push_back(std::move(item));
        }
        out["exception"] = {{"values", std::move(values)}};
    }
    if (!e.breadcrumbs.empty()) {
        auto values = nlohmann::json::array();
        for (const auto& b : e.breadcrumbs) {
            nlohmann::json item = {{"timestamp", b.timestamp}, {"level", b.level}, {"category", b.category},
                                   {"type", "default"}};
            put(item, "message", b.message);
            values.push_back(std::move(item));
        }
        out["breadcrumbs"] = {{"values", std::move(values)}};
    }
    if (!e.debug_images.empty()) {
        auto images = nlohmann::json::array();
        for (const auto& d : e.debug_images) {
            // The address goes out as a hexadecimal string, the size as a plain number.
            nlohmann::json item = {{"type", d.kind}, {"image_addr", hex(d.image_addr)}, {"image_size", d.image_size}};
            put(item, "code_file", d.code_file);
            put(item, "debug_file", d.debug_file);
            put(item, "code_id", d.code_id);
            put(item, "debug_id", d.debug_id);
            images.push_back(std::move(item));
        }
        out["debug_meta"] = {{"images", std::move(images)}};
    }
    return out;
}

std::string envelope(const Event& event, const std::string& dsn_text) {
    const nlohmann::json header = {{"event_id", event.event_id}, {"dsn", dsn_text}};
    // Log and driver texts may hold invalid UTF-8, on which a strict dump throws; the replace
    // handler puts a replacement character there instead. The compact form also keeps the payload
    // on one line.
    const std::string payload = event_json(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out = header.dump() + "\n";
    // The length counts the bytes of the payload exactly as dumped and leaves out the newline
    // behind it, so the same string must be measured and appended.
    out += nlohmann::json{{"type", "event"}, {"length", payload.size()}}.dump() + "\n" + payload + "\n";
    for (const auto& a : event.attachments) {
        // The length lets the content hold newlines of its own: "a\nb" is announced as 3 bytes and
        // copied unchanged.
        out += nlohmann::json{{"type", "attachment"}, {"length", a.content.size()}, {"filename", a.filename}}.dump();
        out += "\n" + a.content + "\n";
    }
    return out;
}

}  // namespace vantrel::reports
