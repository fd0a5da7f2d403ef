#pragma once
// Opening a file found in a folder (a photo, a card's file) for reading: never waited on and
// taken only when it is a regular file. Whatever a folder holds in a photo's place (a FIFO, a
// socket, a link to a device, a link that leads nowhere) is refused with a reason instead.
#include "base/error.hpp"
#include "base/fd.hpp"

#include <sys/stat.h>

#include <filesystem>

namespace base {

enum class FileLinks { follow, refuse };

struct RegularFile {
    Fd fd;               // blocking reads again: a regular file never waits
    struct stat status;  // as the opened descriptor reports it
};

// The text given for what is there but isn't a regular file.
inline constexpr const char* not_regular_text = "not a regular file";

// Opens `path` read-only with O_NONBLOCK | O_CLOEXEC | O_NOCTTY and keeps it only when fstat on
// the descriptor says it is a regular file; what a stat already shows to be something else (a
// FIFO, a socket, a device) isn't even opened. Fails with the system's error (a folder: "Is a
// directory", a link that leads nowhere: "No such file or directory"; with FileLinks::refuse a
// link itself) or with "not a regular file".
Result<RegularFile> open_regular_file(const std::filesystem::path& path, FileLinks links = FileLinks::follow);

}  // namespace base
