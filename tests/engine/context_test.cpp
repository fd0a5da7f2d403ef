/*
 * Checks how the GPU is requested, how its loss is reported and how device errors reach the log or
 * an error scope. The request tests set an environment variable for their own scope, start a log
 * capture and then call request_gpu, so the order of the messages' causes can be checked through
 * the captured lines. The later tests use the fixture's device and provoke errors on it on
 * purpose. Most expectations read log text, so rewording a message means changing it here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/gpu/state.hpp"
#include "gpu_fixture.hpp"

namespace irisel {
namespace context_test {

using ::testing::HasSubstr;
using testing::GpuTest;

// Matches part of the message, so callers can leave out text that differs between machines, such
// as the adapter's name. Lines of other targets or levels don't count.
bool has_line(const base::log::Capture& capture, base::log::Level level, const std::string& text) {
    for (const auto& line : capture.lines())
        if (line.target == "irisel" && line.level == level && line.message.find(text) != std::string::npos) return true;
    return false;
}

// Sets an environment variable for the life of the object, or removes it when the value is null,
// and puts the former state back at the end. Only the pointer to the name is kept, so the name has
// to outlive the object; string literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, which is not the same as leaving it
        // empty.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Looks at the adapter that a default request returns. Without an instance or an adapter the
// answer is false too, and the test that asks is then skipped.
bool only_software_adapters() {
    auto instance = gpu::Instance::create();
    if (!instance) return false;
    auto adapter = instance->request_adapter();
    return adapter && adapter->info().device_type == gpu::DeviceType::cpu;
}

TEST(RequestGpu, RefusesASoftwareAdapterWithoutTheOverride) {
    if (!only_software_adapters()) GTEST_SKIP() << "this machine has a hardware adapter";
    ScopedEnv env("IRISEL_ALLOW_SOFTWARE_ADAPTER", nullptr);
    // The capture has to exist before the request, since the lines checked below are logged during
    // it.
    base::log::Capture capture;
    auto result = request_gpu();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), GpuInitError::Kind::SoftwareAdapterOnly);
    EXPECT_EQ(result.error().message(), "Only a software (CPU) adapter is available");
    EXPECT_TRUE(has_line(capture, base::log::Level::info, "Creating the GPU instance (Vulkan)"));
    EXPECT_TRUE(has_line(capture, base::log::Level::info, "Requesting the highest-performance adapter"));
    EXPECT_TRUE(has_line(capture, base::log::Level::info, ", Cpu)"));
    EXPECT_TRUE(has_line(capture, base::log::Level::info, "Adapter: "));
    // The refusal comes after the adapter is described in the log but before a device is
    // requested.
    EXPECT_FALSE(has_line(capture, base::log::Level::info, "Requesting the device"));
}

// Needs no skip on a machine with a hardware adapter: the override admits software adapters but
// doesn't demand one.
TEST(RequestGpu, AdmitsASoftwareAdapterWithTheOverride) {
    ScopedEnv env("IRISEL_ALLOW_SOFTWARE_ADAPTER", "1");
    base::log::Capture capture;
    auto result = request_gpu();
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_TRUE(has_line(capture, base::log::Level::info, "(Vulkan, "));
    EXPECT_TRUE(has_line(capture, base::log::Level::info, "Requesting the device"));
    // The device's limits are the adapter's own.
    EXPECT_EQ(result->device.limits().max_texture_dimension_2d, result->adapter.limits().max_texture_dimension_2d);
    EXPECT_GE(result->device.limits().max_texture_dimension_2d, 2048u);
    // Checked before the message list, because an empty list proves nothing when validation is
    // off.
    EXPECT_TRUE(result->instance.validation_enabled());
    EXPECT_THAT(result->instance.validation_messages(), ::testing::IsEmpty());
}

TEST(RequestGpu, DestroyingTheDeviceLogsAtInfoAndLosingItAtError) {
    auto handles = request_gpu();
    ASSERT_TRUE(handles.has_value());
    {
        // The inner block gives the first context and its capture a life of their own, so the
        // second half starts with a fresh device and an empty log.
        GpuContext context(handles->adapter, handles->device, handles->queue);
        base::log::Capture capture;
        context.device.destroy();
        EXPECT_TRUE(has_line(capture, base::log::Level::info, "GPU device destroyed"));
        EXPECT_FALSE(has_line(capture, base::log::Level::error, "GPU device lost"));
    }
    auto again = request_gpu();
    ASSERT_TRUE(again.has_value());
    GpuContext context(again->adapter, again->device, again->queue);
    base::log::Capture capture;
    // Reports a loss directly on the device's state, since a real driver reset can't be produced
    // on demand. The reason is unknown rather than destroyed, so it must be logged as an error.
    context.device.state()->lose(gpu::DeviceLostReason::unknown, "the driver reset");
    EXPECT_TRUE(has_line(capture, base::log::Level::error, "GPU device lost: the driver reset"));
    // A lost device stays quiet and returns at once.
    context.queue.write_buffer(gpu::Buffer(), 0, {});
    // Even a waiting poll has to return, and report success, when the device is gone; otherwise a
    // caller would hang.
    EXPECT_TRUE(context.device.poll(true));
    EXPECT_FALSE(has_line(capture, base::log::Level::error, "Uncaptured WGPU device error"));
    EXPECT_THAT(handles->instance.validation_messages(), ::testing::IsEmpty());
    EXPECT_THAT(again->instance.validation_messages(), ::testing::IsEmpty());
}

TEST(GpuInitErrorText, CarriesTheCause) {
    EXPECT_EQ(GpuInitError::no_adapter(base::Error("none found")).message(), "No GPU adapter found: none found");
    EXPECT_EQ(GpuInitError::no_device(base::Error("out of memory")).message(),
              "The GPU device couldn't be created: out of memory");
    auto error = GpuInitError::no_device(base::Error("out of memory"));
    // The cause is part of the message and also stays reachable as an error of its own.
    ASSERT_NE(error.source(), nullptr);
    EXPECT_EQ(error.source()->message(), "out of memory");
}

class DeviceErrors : public GpuTest {};

TEST_F(DeviceErrors, UncapturedErrorIsLoggedOnceAndWorkGoesOn) {
    expect_device_errors();
    auto buffer = device().create_buffer({"small", 16, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    std::vector<std::uint32_t> data(8, 7);
    queue().write_buffer(buffer, 0, bytes_of(data));  // 32 bytes into 16
    int count = 0;
    for (const auto& line : capture().lines())
        if (line.level == base::log::Level::error && line.target == "irisel" &&
            line.message.starts_with("Uncaptured WGPU device error: "))
            ++count;
    // The oversized write leaves exactly one line, neither lost nor repeated.
    EXPECT_EQ(count, 1);
    queue().write_buffer(buffer, 0, bytes_of(std::vector<std::uint32_t>{1, 2, 3, 4}));
    auto bytes = read_buffer(buffer);
    std::uint32_t first;
    std::memcpy(&first, bytes.data(), 4);
    // The second write fills all 16 bytes with 1 to 4. Reading 1 and not 7 shows that the buffer
    // still works after the rejected write.
    EXPECT_EQ(first, 1u);
}

// Error scopes form a stack. The out-of-memory scope was pushed last, so it is popped first, and
// the validation scope stays open for the second error.
TEST_F(DeviceErrors, ScopesCatchOutOfMemoryAndValidationErrors) {
    device().push_error_scope(gpu::ErrorFilter::validation);
    device().push_error_scope(gpu::ErrorFilter::out_of_memory);
    // 2^50 bytes, a pebibyte, which is far more than a device can allocate.
    auto huge = device().create_buffer({"huge", std::uint64_t{1} << 50, gpu::BufferUsage::storage});
    auto oom = device().pop_error_scope();
    ASSERT_TRUE(oom.has_value());
    EXPECT_EQ(oom->type, gpu::ErrorType::out_of_memory);
    EXPECT_THAT(oom->message, HasSubstr("\"huge\""));
    // A texture with no width or height is invalid, and only the validation scope is left to catch
    // that.
    device().create_texture({"empty", {0, 0, 1}, 1, 1, gpu::TextureDimension::d2, gpu::TextureFormat::rgba8unorm,
                             gpu::TextureUsage::texture_binding});
    auto validation = device().pop_error_scope();
    ASSERT_TRUE(validation.has_value());
    EXPECT_EQ(validation->type, gpu::ErrorType::validation);
    EXPECT_THAT(validation->message, HasSubstr("\"empty\""));
}

TEST_F(DeviceErrors, WorkDoneFlagIsSetOncePollSeesTheWork) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    auto buffer = device().create_buffer({"flagged", 256, gpu::BufferUsage::copy_dst});
    queue().write_buffer(buffer, 0, bytes_of(std::vector<std::uint32_t>(64, 1)));
    queue().on_submitted_work_done(work_done_callback(flag));
    // One reference is held here and one by the callback, which keeps the flag alive until the
    // work is done.
    EXPECT_EQ(flag.use_count(), 2);
    // Waits for the submitted work, and the callback has run by the time it returns.
    device().poll(true);
    EXPECT_TRUE(flag->load());
    EXPECT_EQ(flag.use_count(), 1);  // the callback let go of its reference
}

}  // namespace context_test
}  // namespace irisel
