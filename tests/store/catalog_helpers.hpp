#pragma once
// Small helpers shared by the catalog tests.
#include "store/catalog/catalog.hpp"
#include "store/sqlite.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace store_test {

inline vantrel_store::catalog::Record record(std::string fingerprint, std::int64_t updated_at, std::string edit = "{}",
                                             std::string name = "a.jpg") {
    return {std::move(fingerprint), name, "/photos/" + name, updated_at, std::move(edit)};
}

// Runs SQL on a file through a plain connection of its own (to set up odd catalogs).
inline void run_sql(const std::filesystem::path& database, const std::string& sql) {
    auto c = vantrel_store::sqlite::Connection::open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(c);
    auto r = c->execute_batch(sql);
    ASSERT_TRUE(r) << r.error().full();
}

// A tmpfs of the given size at `where`, unmounted when dropped; `ok` false when mounting is refused.
class Tmpfs {
public:
    Tmpfs(const std::filesystem::path& where, const char* options) : path_(where) {
        std::filesystem::create_directories(where);
        ok_ = ::mount("none", where.c_str(), "tmpfs", 0, options) == 0;
        if (!ok_) error_ = std::strerror(errno);
    }
    ~Tmpfs() {
        if (ok_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    bool remount_read_only() { return ::mount("none", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    bool remount_read_write() { return ::mount("none", path_.c_str(), "tmpfs", MS_REMOUNT, nullptr) == 0; }

private:
    std::filesystem::path path_;
    bool ok_ = false;
    std::string error_;
};

// Fills the file system that holds `folder` until a write fails.
// The room left at the end of a file's last block, taken with line feeds: a journal reads
// empty lines as nothing, and a short line no longer fits where a disk has no block left.
inline void fill_slack(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return;
    while (::write(fd, "\n", 1) > 0) {
    }
    ::close(fd);
}

// Fills the disk of `file` until only about `leave` bytes are free.
inline void fill_leaving(const std::filesystem::path& file, std::uint64_t leave) {
    const auto space = std::filesystem::space(file.parent_path());
    ASSERT_GT(space.available, leave);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    for (std::uint64_t written = 0; written + block.size() + leave <= space.available; written += block.size())
        if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) break;
    ::close(fd);
}

inline void fill_up(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

}  // namespace store_test
