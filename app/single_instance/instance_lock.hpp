#pragma once
// The lock of the instance that takes later starts in: "instance.lock" beside the file
// "instance", held from before that file is written until the listener stops. Of starts that
// come at the same moment one alone takes it and becomes that instance; the others wait for its
// listener and hand over.
#include "base/error.hpp"
#include "base/fd.hpp"

#include <optional>

namespace vantrel::single_instance {

class InstanceLock {
public:
    // Holds nothing.
    InstanceLock() = default;

    // The lock, or none while another process holds it. An error when it can't be had at all (no
    // configuration folder, one that can't be written): then no start can wait for another.
    static base::Result<std::optional<InstanceLock>> try_take();

    bool held() const { return fd_.valid(); }
    void release() { fd_.close(); }

private:
    explicit InstanceLock(base::Fd fd) : fd_(std::move(fd)) {}

    base::Fd fd_;
};

}  // namespace vantrel::single_instance
