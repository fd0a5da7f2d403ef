#include "io/import/import.hpp"

#include "base/blake3.hpp"
#include "base/fd.hpp"
#include "base/files.hpp"
#include "base/regular_file.hpp"
#include "base/unicode.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fmt/format.h>
#include <vector>

namespace vantrel_io::import {
namespace {

namespace fs = std::filesystem;
using Digest = std::array<std::uint8_t, 32>;
using base::Fd;

// Retries of the name search when another writer takes a name between our look-up and rename.
constexpr int max_rename_attempts = 16;

std::unexpected<base::Error> os_failure() { return std::unexpected(base::os_error(errno)); }

std::vector<char>& buffer() {
    thread_local std::vector<char> bytes(1 << 20);
    return bytes;
}

base::Result<Digest> hash_fd(int fd) {
    base::Blake3 hasher;
    auto& bytes = buffer();
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure();
        }
        if (n == 0) break;
        hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(n)));
    }
    return hasher.finalize();
}

// A card's file opened for reading: never waited on (a FIFO), and only when it is a file.
base::Result<Fd> open_file(const fs::path& path, base::FileLinks links) {
    auto file = base::open_regular_file(path, links);
    if (!file) return std::unexpected(std::move(file.error()));
    return std::move(file->fd);
}

base::Result<Digest> hash_file(const fs::path& path, base::FileLinks links) {
    auto fd = open_file(path, links);
    if (!fd) return std::unexpected(fd.error());
    return hash_fd(fd->get());
}

// NAME-n.EXT, or NAME-n for a name without an extension.
fs::path numbered_name(const fs::path& name, unsigned n) {
    const std::string stem = base::lossy_utf8(name.stem().native());
    if (!name.has_extension()) return fmt::format("{}-{}", stem, n);
    const std::string extension = base::lossy_utf8(name.extension().native().substr(1));
    return fmt::format("{}-{}.{}", stem, n, extension);
}

struct Slot {
    bool present = false;
    fs::path target;
    unsigned next_number = 2;
};

// Walks NAME, NAME-2, NAME-3, ... from `number` and stops at the first name that is free or
// holds a regular file of the source's size and content. The source is hashed once, when a
// file of its size is first met.
class NameSearch {
public:
    NameSearch(fs::path source, fs::path folder, std::uint64_t size)
        : source_(std::move(source)), folder_(std::move(folder)), size_(size) {}

    base::Result<Slot> find(unsigned number) {
        const fs::path name = source_.filename();
        for (;; ++number) {
            const fs::path target = folder_ / (number < 2 ? name : numbered_name(name, number));
            struct stat st {};
            if (::lstat(target.c_str(), &st) != 0) return Slot{false, target, number < 2 ? 2 : number + 1};
            if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != size_) continue;
            auto same = same_content(target);
            if (!same) return std::unexpected(same.error());
            if (*same) return Slot{true, target, number + 1};
        }
    }

private:
    base::Result<bool> same_content(const fs::path& target) {
        if (!source_digest_) {
            auto digest = hash_file(source_, base::FileLinks::follow);
            if (!digest) return std::unexpected(digest.error());
            source_digest_ = *digest;
        }
        auto digest = hash_file(target, base::FileLinks::refuse);
        // A file we can't read is not known to hold the photo: treat it as another photo.
        if (!digest) return false;
        return *digest == *source_digest_;
    }

    fs::path source_;
    fs::path folder_;
    std::uint64_t size_;
    std::optional<Digest> source_digest_;
};

base::Result<void> write_all(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure();
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

// Copies the content into the new temporary, flushes it and gives it the source's
// modification time. The temporary is created afresh, so a planted file or link of its name
// can't redirect the copy.
base::Result<void> write_temporary(const fs::path& source, const fs::path& temporary, std::uint64_t size) {
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return os_failure();
    auto in = open_file(source, base::FileLinks::follow);
    if (!in) return std::unexpected(in.error());
    Fd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.valid()) return os_failure();
    auto& bytes = buffer();
    for (;;) {
        const ssize_t n = ::read(in->get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_failure();
        }
        if (n == 0) break;
        if (auto written = write_all(out.get(), bytes.data(), static_cast<std::size_t>(n)); !written) return written;
    }
    if (::fsync(out.get()) != 0) return os_failure();
    struct stat st {};
    if (::fstat(out.get(), &st) != 0) return os_failure();
    if (static_cast<std::uint64_t>(st.st_size) != size) return base::fail("the copy is incomplete");
    struct stat source_st {};
    if (::stat(source.c_str(), &source_st) == 0) {
        const std::array<timespec, 2> times = {timespec{0, UTIME_OMIT}, source_st.st_mtim};
        (void)::futimens(out.get(), times.data());  // a copy without the time is still a good copy
    }
    if (out.close() != 0) return os_failure();
    return {};
}

}  // namespace

base::Result<CopyOutcome> copy_file(const fs::path& source, const fs::path& destination_folder) {
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return os_failure();
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (!source.has_filename()) return base::fail("no file name");
    if (!S_ISREG(st.st_mode)) return base::fail(base::not_regular_text);

    std::error_code ec;
    fs::create_directories(destination_folder, ec);
    if (ec) return std::unexpected(base::os_error(ec.value()));

    NameSearch search(source, destination_folder, size);
    auto slot = search.find(1);
    if (!slot) return std::unexpected(slot.error());
    if (slot->present) return CopyOutcome::already_present(slot->target);

    const fs::path temporary = base::temporary_beside(slot->target, ".part");
    auto abandon = [&](base::Error error) -> base::Result<CopyOutcome> {
        ::unlink(temporary.c_str());
        return std::unexpected(std::move(error));
    };
    if (auto written = write_temporary(source, temporary, size); !written) return abandon(written.error());

    for (int attempt = 0; attempt < max_rename_attempts; ++attempt) {
        // Only while the name is free: another writer may have taken it since the search.
        const int error = base::rename_no_replace(temporary, slot->target) == 0 ? 0 : errno;
        if (error == 0) {
            (void)base::sync_folder(destination_folder);  // best effort: the file itself is flushed
            return CopyOutcome::copied(slot->target);
        }
        if (error != EEXIST) return abandon(base::os_error(error));
        // Someone else took the name meanwhile: look again from that very name.
        auto number = slot->next_number - 1;
        slot = search.find(number);
        if (!slot) return abandon(slot.error());
        if (slot->present) {
            ::unlink(temporary.c_str());
            return CopyOutcome::already_present(slot->target);
        }
    }
    return abandon(base::os_error(EEXIST));
}

}  // namespace vantrel_io::import
