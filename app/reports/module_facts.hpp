#pragma once
// The loaded modules as the crash record lists them, one a line:
//   module 0x<start> 0x<size> <build id or -> <file>
// gathered ahead of any crash. The crash handler may not ask the dynamic loader itself:
// dl_iterate_phdr takes the loader's lock, which the crashing thread or another may hold, and
// the handler would then wait for ever instead of writing the record.
namespace vantrel::reports {

// Gathers the list anew when modules were loaded or unloaded since the last time; otherwise one
// quick look at the loader's counters. Never from a signal handler.
void gather_module_facts();

// Writes the list last gathered to `fd` (nothing before the first gathering); async-signal-safe.
void write_module_facts(int fd);

}  // namespace vantrel::reports
