#pragma once
// The two hooks every event and breadcrumb passes before it leaves the process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "app/reports/event.hpp"

namespace vantrel::reports {

// The fingerprints of the events sent so far; it only grows, and once full nothing more passes.
class RepeatFilter {
public:
    static constexpr std::size_t capacity = 30;
    // True when the event with this fingerprint may be sent.
    bool admit(std::uint64_t fingerprint);

private:
    std::mutex mutex_;
    std::unordered_set<std::uint64_t> seen_;
};

// SipHash-1-3 with zero keys over the exceptions' types and values, the message and the log
// entry's message, each marked present or absent.
std::uint64_t fingerprint(const Event& event);

// Checks consent (afresh from the settings in the reporter process, else the process's flag),
// removes the server name, user and request, scrubs the texts, cuts module names to their last
// component and drops repeats. Never fails: the event comes back or is dropped.
std::optional<Event> before_send(Event event);
// The same with the consent and the filter given (tests, and the process's form above).
std::optional<Event> before_send(Event event, bool consented, RepeatFilter& filter);

// Scrubs the message; keeps every breadcrumb.
Breadcrumb before_breadcrumb(Breadcrumb breadcrumb);

}  // namespace vantrel::reports
