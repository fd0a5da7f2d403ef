#include "base/files.hpp"
#include "store/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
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

}  // namespace

base::Result<FileIdentity> replace_file(const std::filesystem::path& path, std::string_view data) {
    auto created = create_temporary(path);
    if (!created) return std::unexpected(created.error());
    auto& [fd, temp] = *created;
    auto abandon = [&](base::Error error) -> base::Result<FileIdentity> {
        fd.close();
        ::unlink(temp.c_str());
        return std::unexpected(std::move(error));
    };
    if (auto r = file_io::write_all(fd.get(), data); !r) return abandon(r.error());
    if (auto r = file_io::flush(fd.get()); !r) return abandon(r.error());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return abandon(base::os_error(errno));
    if (fd.close() != 0) return abandon(base::os_error(errno));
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
