#pragma once
// Native crashes are reported as our own small crash record, not a memory dump: the signal, the
// faulting address, the crashing thread's frames and the loaded modules with their build ids.
//
// The record is a text file written by the signal handler, one fact a line:
//   signal <number> <name>
//   address 0x<hex>
//   frame 0x<instruction address>
//   module 0x<start> 0x<size> <build id or -> <file>
#include <filesystem>
#include <optional>
#include <string>

#include "app/reports/event.hpp"

namespace vantrel::reports {

// Installs the handler; it writes the record into `record_fd` (opened beforehand, kept open) and
// re-raises the signal. Fatal signals only: an abort is already reported on the fatal-error road.
// The handler runs on the crashing thread's alternate signal stack (base::ensure_signal_stack;
// the calling thread gets one here), and lists the modules last gathered by
// gather_module_facts, which this calls first.
void install_crash_handler(int record_fd);

// The event for a record (nothing when the text holds no signal line); the record itself rides
// along as an attachment.
std::optional<Event> crash_event(const std::string& record);

}  // namespace vantrel::reports
