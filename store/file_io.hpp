#pragma once
// The catalog's file layer: every write, flush, truncation and rename of catalog files goes
// through here, so that tests can make the k-th one fail the way a full or broken disk would.
#include "base/error.hpp"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace vantrel_store::file_io {

// An open file descriptor, closed when dropped.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            close();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The result of close(2); 0 when nothing was open.
    int close();

private:
    int fd_ = -1;
};

// One write(2) call; retries nothing. Returns the count written or -1 with errno set.
ssize_t write_once(int fd, const void* data, std::size_t size);
// Writes every byte, retrying interrupted and short writes; a write that accepts nothing fails.
base::Result<void> write_all(int fd, std::string_view data);
// fsync(2), retried while interrupted.
base::Result<void> flush(int fd);
// ftruncate(2), retried while interrupted.
base::Result<void> truncate(int fd, off_t length);
// Size of a file, 0 when it is missing or unreadable.
std::uint64_t size_or_zero(const std::filesystem::path& path);
// rename(2), retried while interrupted.
base::Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to);
// The same, failing with EEXIST when `to` is there: a new file never takes another's place.
base::Result<void> rename_new(const std::filesystem::path& from, const std::filesystem::path& to);

// The identity of one version of a file: writers replace files by renaming new ones over
// them, so a new version is a new inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identity_of(const struct stat& st);

// Replaces `path` with `data`: a temporary file beside it, created exclusively without
// following links (permission bits 0666 before the umask), written, flushed, renamed over
// `path`; then the folder is flushed, ignoring errors. On failure the temporary file is
// removed and `path` is untouched. Gives the identity of the file written.
base::Result<FileIdentity> replace_file(const std::filesystem::path& path, std::string_view data);
// The same, the data handed to the function `write` is given, in pieces: a large file's text is
// never held whole.
using Pieces = std::function<void(const std::function<void(std::string_view)>&)>;
base::Result<FileIdentity> replace_file(const std::filesystem::path& path, const Pieces& write);

// Fault injection for tests. While a FaultInjection lives, the n-th call (counted from 1 since it
// was installed) of an operation fails with the given errno. A write fault with `partial_bytes`
// first lets that many bytes through as a short write and fails the following write, as a disk
// that fills up in the middle of a write does.
enum class Op { write, flush, truncate, rename };

struct Fault {
    Op op;
    unsigned nth;
    int error;
    std::size_t partial_bytes = 0;
};

class FaultInjection {
public:
    explicit FaultInjection(std::vector<Fault> faults);
    ~FaultInjection();
    FaultInjection(const FaultInjection&) = delete;
    FaultInjection& operator=(const FaultInjection&) = delete;

    // Calls of the operation seen so far, failed ones included.
    unsigned calls(Op op) const;
};

// Named points where crash tests stop the process (after the journal append, before a backup's
// copy, between restore steps). Nothing happens unless a test program installed a handler.
using CrashHandler = void (*)(std::string_view point);
void set_crash_handler(CrashHandler handler);
void crash_point(std::string_view point);

}  // namespace vantrel_store::file_io
