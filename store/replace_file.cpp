#include "base/files.hpp"
#include "store/file_io.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fmt/format.h>
#include <optional>
#include <random>

namespace vantrel_store::file_io {
namespace {

// Photo folders may be shared: the temporary name carries the process id and a random part,
// and creation never reuses or follows what is already there.
base::Result<std::pair<Fd, std::filesystem::path>> create_temporary(const std::filesystem::path& path) {
    thread_local std::mt19937 random{std::random_device{}()};
    int error_number = EEXIST;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto temp = path;
        temp += fmt::format(".tmp-{}-{:08x}", ::getpid(), random());
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid()) return std::pair{std::move(fd), std::move(temp)};
        error_number = errno;
        if (error_number != EEXIST) break;
    }
    return std::unexpected(base::os_error(error_number));
}

// Temporaries of this file left by a process that ended between creating and renaming one: the
// process is gone and the file is a minute old (another machine's writer on a shared folder
// is done with its temporary by then).
void remove_stale_temporaries(const std::filesystem::path& path) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string prefix = path.filename().string() + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const auto now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix)) continue;
        const auto rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == std::string_view::npos || dash == 0) continue;
        pid_t pid = 0;
        bool digits = true;
        for (const char c : rest.substr(0, dash)) {
            if (c < '0' || c > '9' || pid > 100'000'000) {
                digits = false;
                break;
            }
            pid = pid * 10 + (c - '0');
        }
        if (!digits || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtim.tv_sec < 60) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

base::Result<FileIdentity> replace_file(const std::filesystem::path& path, std::string_view data) {
    return replace_file(path, [&](const std::function<void(std::string_view)>& put) { put(data); });
}

base::Result<FileIdentity> replace_file(const std::filesystem::path& path, const Pieces& write) {
    remove_stale_temporaries(path);
    auto created = create_temporary(path);
    if (!created) return std::unexpected(created.error());
    auto& [fd, temp] = *created;
    auto abandon = [&](base::Error error) -> base::Result<FileIdentity> {
        fd.close();
        ::unlink(temp.c_str());
        return std::unexpected(std::move(error));
    };
    // Once a piece fails, the rest are passed over: the file is abandoned after.
    std::optional<base::Error> failed;
    write([&](std::string_view piece) {
        if (failed) return;
        if (auto r = file_io::write_all(fd.get(), piece); !r) failed = std::move(r.error());
    });
    if (failed) return abandon(std::move(*failed));
    if (auto r = file_io::flush(fd.get()); !r) return abandon(r.error());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return abandon(base::os_error(errno));
    if (fd.close() != 0) return abandon(base::os_error(errno));
    file_io::crash_point("replace-before-rename");
    if (auto r = file_io::rename(temp, path); !r) {
        ::unlink(temp.c_str());
        return std::unexpected(r.error());
    }
    (void)base::sync_folder(path.parent_path());
    return identity_of(st);
}

FileIdentity identity_of(const struct stat& st) {
    // Times far outside the 64-bit nanosecond range only need to stay distinct, not exact.
    std::int64_t ns = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(st.st_mtim.tv_sec), std::int64_t{1'000'000'000}, &ns) ||
        __builtin_add_overflow(ns, static_cast<std::int64_t>(st.st_mtim.tv_nsec), &ns))
        ns = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, ns};
}

}  // namespace vantrel_store::file_io
