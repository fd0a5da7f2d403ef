#pragma once

#include <cstddef>

namespace base {

// Keeps large freed blocks in the process for the next allocation instead of handing them back
// to the kernel: a photo's buffers come and go with every render, and fresh memory is paid again
// in page faults on first touch. Called once at the start of main, before any thread exists.
void keep_freed_memory();

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes) with huge pages, for a
// large buffer about to be written the first time: a 24 MP photo's samples then cost a few dozen
// page faults instead of thousands. A hint only; call it before the first write.
void prefer_huge_pages(void* data, std::size_t bytes);

}  // namespace base
