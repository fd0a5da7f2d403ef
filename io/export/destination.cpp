/*
 * Guards the source photo and puts finished bytes on disk under the output's name. The two checks
 * stand alone: write_output calls neither, so a caller must run check_destination itself before
 * writing. write_output tries write_unnamed first and turns to base::write_file_atomic only when
 * that returns no outcome. Failures of writing and of the folder check go through write_failure,
 * so they share one message and kind.
 */
#include "io/export/destination.hpp"

#include "base/fd.hpp"
#include "base/files.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <string_view>
#include <system_error>

namespace vantrel_io::export_ {

base::Result<void> check_destination(const std::filesystem::path& output,
                                     const std::optional<std::filesystem::path>& source) {
    if (!source) return {};
    std::error_code e1, e2;
    // Compares names as text, without following links, so it also works for an output that doesn't
    // exist yet: "a/../b.jpg" and "b.jpg" become equal.
    const auto a = std::filesystem::absolute(output, e1).lexically_normal();
    const auto b = std::filesystem::absolute(*source, e2).lexically_normal();
    if (!e1 && !e2 && a == b) return base::fail("the output is the source photo");
    // Catches what names can't show, such as a hard or symbolic link to the source. A failing
    // stat, as for a new output, counts as no match.
    struct stat out_stat {}, source_stat {};
    if (::stat(output.c_str(), &out_stat) == 0 && ::stat(source->c_str(), &source_stat) == 0 &&
        out_stat.st_dev == source_stat.st_dev && out_stat.st_ino == source_stat.st_ino)
        return base::fail("the output is the source photo");
    return {};
}

namespace {

base::Error write_failure(base::Error cause) {
    base::Error error("couldn't write the file", std::move(cause));
    return std::move(error.set_kind(std::string(write_failed_kind)));
}

// The unnamed file's way: none when the file system has no unnamed files (the caller writes a
// named temporary instead), else the outcome.
std::optional<base::Result<void>> write_unnamed(const std::filesystem::path& output, std::string_view data) {
    const auto folder = output.has_parent_path() ? output.parent_path() : std::filesystem::path(".");
    // O_TMPFILE takes the folder, not a file name. The file vanishes when its descriptor closes,
    // so the early returns before the first link need no clean-up.
    base::Fd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.valid()) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        return std::unexpected(base::os_error(errno));
    }
    // write() may take fewer bytes than asked, so the loop goes on from `done`; an interrupted
    // call is repeated from the same place.
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(base::os_error(errno));
        done += static_cast<std::size_t>(n);
    }
    // The contents must be flushed before the name appears, or a crash could leave the name on
    // incomplete data.
    if (::fsync(fd.get()) != 0) return std::unexpected(base::os_error(errno));
    // linkat follows this /proc link to the open file, which is how a file without a name gets
    // one.
    const auto self = fmt::format("/proc/self/fd/{}", fd.get());
    // A new name is taken at once; an existing file is replaced through a hidden name, which
    // exists only between these two calls.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, output.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        (void)base::sync_folder(folder);
        return base::Result<void>();
    }
    // Without /proc the unnamed file can't be named: the named temporary is written instead.
    if (errno == ENOENT) return std::nullopt;
    if (errno != EEXIST) return std::unexpected(base::os_error(errno));
    // linkat never replaces an existing name, but rename does so in one step. Process id and
    // descriptor number keep the hidden names of simultaneous writes apart.
    const auto hidden = base::temporary_beside(output, fmt::format(".tmp-{}-{}", ::getpid(), fd.get()));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return std::unexpected(base::os_error(errno));
    if (::rename(hidden.c_str(), output.c_str()) != 0) {
        // Saved first because unlink may overwrite errno.
        const int error = errno;
        ::unlink(hidden.c_str());
        return std::unexpected(base::os_error(error));
    }
    (void)base::sync_folder(folder);
    return base::Result<void>();
}

}  // namespace

base::Result<void> check_output_folder(const std::filesystem::path& output) {
    const std::filesystem::path folder = output.has_parent_path() ? output.parent_path() : std::filesystem::path(".");
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::unexpected(write_failure(base::os_error(errno)));
    // stat succeeded here, so errno says nothing and the cause is given outright.
    if (!S_ISDIR(info.st_mode)) return std::unexpected(write_failure(base::os_error(ENOTDIR)));
    return {};
}

base::Result<void> write_output(const std::filesystem::path& output, std::span<const std::uint8_t> bytes) {
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto unnamed = write_unnamed(output, data);
    // The outer optional only says whether this way was available; a real write error is inside it
    // and is reported, not retried.
    auto written = unnamed ? std::move(*unnamed) : base::write_file_atomic(output, data, 0666);
    if (!written) return std::unexpected(write_failure(written.error()));
    return {};
}

}  // namespace vantrel_io::export_
