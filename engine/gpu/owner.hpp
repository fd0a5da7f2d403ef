#pragma once
#include <memory>

#include "engine/gpu/state.hpp"

namespace irisel::gpu::detail {

// Held by the public Device and Queue handles: when the last of them goes, pending work is
// waited for and the references that submitted work holds are dropped.
struct DeviceOwner {
    explicit DeviceOwner(std::shared_ptr<DeviceState> s) : state(std::move(s)) {}
    DeviceOwner(const DeviceOwner&) = delete;
    DeviceOwner& operator=(const DeviceOwner&) = delete;
    ~DeviceOwner();
    std::shared_ptr<DeviceState> state;
};

}  // namespace irisel::gpu::detail
