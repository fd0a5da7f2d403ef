#pragma once
// One device per test binary, with the Khronos validation layer (synchronization validation on).
// Every test fails on any validation message and on any uncaptured device error it didn't ask for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "base/log.hpp"
#include "engine/context.hpp"
#include "engine/readback/readback.hpp"

namespace irisel::testing {

// Every instance a GPU test binary creates gets the validation layer.
inline const bool validation_requested = (setenv("IRISEL_GPU_VALIDATION", "1", 0), true);

struct SharedGpu {
    GpuHandles handles;
    GpuContext context;
};

inline SharedGpu& shared_gpu() {
    // Never destroyed: tearing Vulkan down after main is not worth the trouble.
    static SharedGpu* gpu = [] {
        auto handles = request_gpu();
        if (!handles) {
            std::fprintf(stderr, "no GPU: %s\n", handles.error().message().c_str());
            std::abort();
        }
        return new SharedGpu{*handles, GpuContext(handles->adapter, handles->device, handles->queue)};
    }();
    return *gpu;
}

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared_gpu().handles.instance.clear_validation_messages();
        capture_ = std::make_unique<base::log::Capture>();
    }

    void TearDown() override {
        context().device.poll(true);
        EXPECT_TRUE(shared_gpu().handles.instance.validation_enabled());
        EXPECT_THAT(shared_gpu().handles.instance.validation_messages(), ::testing::IsEmpty());
        if (!expect_device_errors_) {
            for (const auto& line : capture_->lines())
                EXPECT_EQ(line.message.find("Uncaptured WGPU device error"), std::string::npos) << line.message;
        }
        capture_.reset();
    }

    static const GpuContext& context() { return shared_gpu().context; }
    static const gpu::Device& device() { return shared_gpu().context.device; }
    static const gpu::Queue& queue() { return shared_gpu().context.queue; }
    base::log::Capture& capture() { return *capture_; }
    void expect_device_errors() { expect_device_errors_ = true; }

    template <class T>
    static std::span<const std::byte> bytes_of(const std::vector<T>& v) {
        return std::as_bytes(std::span<const T>(v));
    }

    // The whole buffer's contents (it needs copy_src).
    static std::vector<std::byte> read_buffer(const gpu::Buffer& buffer) {
        std::uint64_t size = (buffer.size() + 3) / 4 * 4;
        auto staging = device().create_buffer({"test_read", size, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
        auto encoder = device().create_command_encoder("test_read");
        encoder.copy_buffer_to_buffer(buffer, 0, staging, 0, size);
        queue().submit(encoder.finish());
        gpu::MapStatus status = gpu::MapStatus::error;
        staging.map_async(gpu::MapMode::read, 0, size, [&](gpu::MapStatus s) { status = s; });
        device().poll(true);
        EXPECT_EQ(status, gpu::MapStatus::success);
        auto range = staging.mapped_range(0, size);
        std::vector<std::byte> out(range.begin(), range.begin() + buffer.size());
        staging.unmap();
        return out;
    }

private:
    std::unique_ptr<base::log::Capture> capture_;
    bool expect_device_errors_ = false;
};

}  // namespace irisel::testing
