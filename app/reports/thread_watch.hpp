#pragma once
// Keeps the crash record's facts true for threads and libraries that come later: the workers
// of the shared data-parallel pool get their alternate signal stacks as they join it, and the
// module list is gathered again whenever a library has been loaded or unloaded (the RAW
// plug-in's libraries, the toolkit's plug-ins), within half a second.
namespace vantrel::reports {

// Once per process, from install_crash_handler; later calls do nothing.
void watch_threads_and_modules();

}  // namespace vantrel::reports
