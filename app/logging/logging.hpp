#pragma once
// The desktop program's log, set up in two steps around the single-instance handover:
//
//   logging::init();                   // after the command line: standard error, first line
//   if (handed over) logging::append_as_secondary(), exit 0;
//   else logging::become_primary();
//
// Lines logged between the two steps go to standard error at once and are held for the file.
// Only the primary instance moves "vantrel.log" aside to "vantrel.previous.log"; any other
// process (a start that hands over, a crash test, which ends before the handover) appends to the
// running instance's "vantrel.log" instead of renaming the file that instance still writes into.
// Records are written through the facade in base/log.hpp.

namespace vantrel::logging {

// Installs the process's logger and writes the first line. Called once; a second call is a
// broken invariant and stops the program.
void init();

// Rotates the log files, opens "vantrel.log", writes the held lines there and keeps writing.
// When the file cannot be opened: the warning "No log file ({}): {}" and standard error only.
void become_primary();

// Opens "vantrel.log" for appending without rotating and writes the held lines there.
void append_as_secondary();

}  // namespace vantrel::logging
