#pragma once
// A folder on a disk of its own (an ext4 image on a loop device), which can be frozen as a stuck
// disk is: every write to it waits until it thaws. Thawed and unmounted when dropped. Needs root
// and a loop device: `mounted()` says whether it has them.
#include <fmt/format.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace vantrel::tests {

class OwnDisk {
public:
    OwnDisk(const std::filesystem::path& image, const std::filesystem::path& at) : at_(at) {
        std::filesystem::create_directories(at);
        const auto made = std::system(fmt::format("truncate -s 64M '{}' && mkfs.ext4 -q '{}' 2>/dev/null && "
                                                  "mount -o loop '{}' '{}' 2>/dev/null",
                                                  image.string(), image.string(), image.string(), at.string())
                                          .c_str());
        mounted_ = made == 0;
    }
    ~OwnDisk() {
        thaw();
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    OwnDisk(const OwnDisk&) = delete;
    OwnDisk& operator=(const OwnDisk&) = delete;
    bool mounted() const { return mounted_; }
    bool freeze() {
        fd_ = ::open(at_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd_ >= 0 && ::ioctl(fd_, FIFREEZE, 0) == 0;
    }
    void thaw() {
        if (fd_ < 0) return;
        (void)::ioctl(fd_, FITHAW, 0);
        ::close(std::exchange(fd_, -1));
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    int fd_ = -1;
};

}  // namespace vantrel::tests
