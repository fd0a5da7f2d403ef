/*
 * Keeps one crash-report client for the process behind an atomic pointer and routes tags, GPU
 * facts, log records and fatal errors to it. `start` has to run first, because it creates the
 * client and hooks it to the logger, the fatal hook and the terminate handler. Without a valid DSN
 * the pointer stays null, and the tagging, GPU and flush calls return at once. `flush_at_exit`
 * takes the pointer out and closes the client, so later calls find null again.
 */
#include "app/reports/reports.hpp"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <string_view>
#include <typeinfo>

#include "app/reports/consent.hpp"
#include "app/reports/current.hpp"
#include "app/reports/dsn.hpp"
#include "app/reports/log_mapping.hpp"
#include "app/reports/module_facts.hpp"
#include "app/reports/reporter.hpp"
#include "base/fatal.hpp"
#include "base/log.hpp"

namespace vantrel::reports {
namespace {

constexpr std::string_view target = "vantrel::reports";

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// fully built client.
std::atomic<Client*> process_client{nullptr};

// Start-up runs before the log exists: the DSN warning waits for the status line.
std::optional<std::string> held_warning;

// The process is about to end, so the client is closed right after the capture; an event still
// queued would otherwise be lost.
void report_fatal(std::string_view message) {
    Client* client = current_client();
    if (!client) return;
    Event event = new_event();
    event.level = "fatal";
    event.exceptions.push_back(Exception{"panic", std::string(message), "panic"});
    client->capture(std::move(event));
    flush_at_exit();
}

[[noreturn]] void on_terminate() {
    std::string message = "terminate called without an active exception";
    // Null when terminate was called with no exception in flight, for example by destroying a
    // joinable thread; the first message then stands. Otherwise rethrowing is how the catch
    // clauses get at the type.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            message = std::string("terminate called after throwing an exception: ") + e.what();
        } catch (...) {
            message = "terminate called after throwing an unknown exception";
        }
    }
    base::fatal("vantrel", message);
}

}  // namespace

Client* current_client() { return process_client.load(std::memory_order_acquire); }
void set_current_client(Client* client) { process_client.store(client, std::memory_order_release); }
Client* take_current_client() { return process_client.exchange(nullptr, std::memory_order_acq_rel); }

Session::~Session() { flush_at_exit(); }

Session start() {
    const bool consented = consent();
    set_consent_flag(consented);
    const auto endpoint = dsn();
    if (!endpoint) return {};
    auto parsed = parse_dsn(*endpoint);
    if (!parsed) {
        held_warning = fmt::format("No crash reports: the Sentry DSN is invalid ({})", parsed.error());
        return {};
    }
    ClientOptions options;
    options.debug = std::getenv("VANTREL_SENTRY_DEBUG") != nullptr;
    // Comes before the reporter branch below, so `run_reporter` already finds a current client.
    set_current_client(new Client(std::move(*parsed), options));
    base::log::set_tap(forward_log_record);
    base::set_fatal_hook(report_fatal);
    std::set_terminate(on_terminate);
    // The reporter process never goes on with start-up.
    if (const char* record = std::getenv("VANTREL_CRASH_REPORTER")) std::exit(run_reporter(record));
    // Consent gates only these two calls here; the client and its hooks are set up either way.
    if (consented) {
        send_left_records();
        start_native_crash_reporting();
    }
    // No optional features are built in yet.
    set_tag("features", "");
    return {};
}

void log_status() {
    // The exchange empties the optional, so a second call doesn't repeat the warning.
    if (held_warning) base::log::warn(target, "{}", *std::exchange(held_warning, std::nullopt));
    if (dsn()) base::log::info(target, "Crash reports: {}", consent_flag() ? "on" : "off");
    else base::log::info(target, "Crash reports: not in this build");
}

void set_tag(const std::string& key, const std::string& value) {
    Client* client = current_client();
    if (!client) return;
    forward_native_tag(key, value);
    client->set_tag(key, value);
}

void record_gpu(const GpuFacts& gpu) {
    Client* client = current_client();
    if (!client) return;
    // The GPU's driver has just been loaded: the crash record should name it.
    gather_module_facts();
    auto report = gpu_report(gpu);
    for (const auto& [key, value] : report.tags) set_tag(key, value);
    client->set_context("gpu", std::move(report.context));
}

void flush_at_exit() {
    // The exchange gives the client to one caller only: after a fatal report has flushed, the
    // `Session` destructor gets null and returns.
    Client* client = take_current_client();
    if (!client) return;
    base::log::set_tap(nullptr);
    client->close(client->options().shutdown_timeout);
}

bool has_client() { return current_client() != nullptr; }

}  // namespace vantrel::reports
