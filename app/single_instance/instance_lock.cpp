/*
 * Takes the lock with flock on a file beside the marker, and keeps it for as long as the
 * descriptor stays open. The file's existence means nothing: the kernel drops the lock when its
 * holder ends, even by a crash, so a file left behind blocks nobody.
 */
#include "app/single_instance/instance_lock.hpp"

#include "app/single_instance/marker.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <fmt/format.h>
#include <system_error>

namespace vantrel::single_instance {

base::Result<std::optional<InstanceLock>> InstanceLock::try_take() {
    const auto marker = marker_path();
    if (!marker) return base::fail("no configuration folder");
    std::error_code error;
    std::filesystem::create_directories(marker->parent_path(), error);
    if (error) return base::fail(fmt::format("couldn't create {}", marker->parent_path().string()), base::os_error(error.value()));
    auto path = *marker;
    path += ".lock";
    // Close-on-exec: a program started from here (a dialog helper, the update installer) must not
    // hold the lock on after this process has gone.
    base::Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return base::fail(fmt::format("couldn't open {}", path.string()), base::os_error(errno));
    int rc;
    // A signal can interrupt the call before it has an answer; that is neither a lock nor a
    // refusal, so it is asked again.
    do {
        rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return std::optional<InstanceLock>(InstanceLock(std::move(fd)));
    // Success with an empty optional: someone else holds the lock, which the caller may wait out,
    // unlike the errors.
    if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
    return base::fail(fmt::format("couldn't lock {}", path.string()), base::os_error(errno));
}

}  // namespace vantrel::single_instance
