// Timestamps of the GPU layer and the pass timer over them, on the real device under validation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/profiling/pass_timer.hpp"
#include "gpu_fixture.hpp"
#include "kernels.hpp"

namespace irisel {
namespace pass_timing_test {

using testing::GpuTest;

// Each invocation spins `rounds` times, so the cost grows with the uniform.
constexpr std::string_view kSpin = R"(
layout(local_size_x = 64) in;
layout(set = 0, binding = 0, std140) uniform Params { uint rounds; } params;
layout(set = 0, binding = 1, std430) buffer Target { uint words[]; } target;
void main() {
    uint i = gl_GlobalInvocationID.x;
    uint v = i;
    for (uint r = 0u; r < params.rounds; ++r) v = v * 1664525u + 1013904223u;
    if (i < target.words.length()) target.words[i] = v;
}
)";

class PassTiming : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (!device().timestamp_support()) GTEST_SKIP() << "the device writes no timestamps";
        spin_ = testing::kernel(context(), "spin", {kSpin}, {testing::uniform_entry(0), testing::storage_entry(1, false)});
        target_ = testing::storage_buffer(context(), "spin_target", 64 * 256 * 4);
    }

    // A bind group whose uniform asks for `rounds`.
    gpu::BindGroup spin_group(std::uint32_t rounds) {
        auto uniforms = device().create_buffer({"spin", 256, gpu::BufferUsage::uniform | gpu::BufferUsage::copy_dst});
        queue().write_buffer(uniforms, 0, bytes_of(std::vector<std::uint32_t>{rounds, 0, 0, 0}));
        return device().create_bind_group(
            {"spin", spin_.layout, {{0, gpu::BufferBinding{uniforms}}, {1, gpu::BufferBinding{target_}}}});
    }

    void spin_pass(gpu::CommandEncoder& encoder, const std::string& label, std::uint32_t rounds,
                   std::optional<gpu::PassTimestampWrites> writes = {}) {
        auto group = spin_group(rounds);
        auto pass = encoder.begin_compute_pass(label, writes);
        pass.set_pipeline(spin_.pipeline);
        pass.set_bind_group(0, group);
        pass.dispatch_workgroups(256);
        pass.end();
    }

    std::vector<std::uint64_t> resolve(const gpu::QuerySet& set, std::uint32_t count) {
        auto resolved = device().create_buffer(
            {"resolved", 256, gpu::BufferUsage::query_resolve | gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst});
        // Stale bytes where the queries go: an unwritten query must still read 0.
        queue().write_buffer(resolved, 0, bytes_of(std::vector<std::uint64_t>(32, 0xdeadbeef)));
        auto encoder = device().create_command_encoder("resolve");
        encoder.resolve_query_set(set, 0, count, resolved, 0);
        queue().submit(encoder.finish());
        auto bytes = read_buffer(resolved);
        std::vector<std::uint64_t> ticks(count);
        std::memcpy(ticks.data(), bytes.data(), count * 8);
        return ticks;
    }

    testing::Kernel spin_;
    gpu::Buffer target_;
};

TEST_F(PassTiming, PassesOfKnownCostResolveToOrderedDurationsAndUnwrittenQueriesToZero) {
    auto set = device().create_query_set({"passes", gpu::QueryType::timestamp, 6});
    const auto support = *device().timestamp_support();
    std::vector<std::uint64_t> ticks;
    std::uint64_t light = 0, heavy = 0;
    // A software device runs passes on CPU threads that a loaded machine can stall mid-pass, so a
    // light pass may now and then outlast a heavy one: a few tries, the first ordered one counts.
    for (int attempt = 0; attempt < 3 && heavy <= light; ++attempt) {
        auto encoder = device().create_command_encoder("timed");
        spin_pass(encoder, "light", 16, gpu::PassTimestampWrites{set, 0, 1});
        spin_pass(encoder, "heavy", 4096, gpu::PassTimestampWrites{set, 2, 3});
        queue().submit(encoder.finish());
        ticks = resolve(set, 6);
        light = gpu::timestamp_nanoseconds(ticks[0], ticks[1], support);
        heavy = gpu::timestamp_nanoseconds(ticks[2], ticks[3], support);
    }
    EXPECT_GT(light, 0u);
    EXPECT_GT(heavy, light);
    EXPECT_LE(ticks[1], ticks[2]) << "the heavy pass began after the light one ended";
    EXPECT_EQ(ticks[4], 0u);
    EXPECT_EQ(ticks[5], 0u);
}

// The pass timer reuses its query sets frame after frame: a query the new frame did not write
// must not bring back the old frame's value.
TEST_F(PassTiming, QueriesUnwrittenSinceTheLastResolveResolveToZero) {
    auto set = device().create_query_set({"cycles", gpu::QueryType::timestamp, 4});
    auto first = device().create_command_encoder("first");
    spin_pass(first, "a", 16, gpu::PassTimestampWrites{set, 0, 1});
    spin_pass(first, "b", 16, gpu::PassTimestampWrites{set, 2, 3});
    queue().submit(first.finish());
    const auto before = resolve(set, 4);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(before[i], 0u) << "query " << i;

    auto second = device().create_command_encoder("second");
    spin_pass(second, "a", 16, gpu::PassTimestampWrites{set, 0, 1});
    queue().submit(second.finish());
    const auto after = resolve(set, 4);
    EXPECT_NE(after[0], 0u);
    EXPECT_NE(after[1], 0u);
    EXPECT_EQ(after[2], 0u);
    EXPECT_EQ(after[3], 0u);
    // Resolved again with nothing written in between: all zeros.
    EXPECT_EQ(resolve(set, 4), std::vector<std::uint64_t>(4, 0));
}

TEST_F(PassTiming, BadTimestampWritesFailTheEncoder) {
    auto set = device().create_query_set({"few", gpu::QueryType::timestamp, 2});
    struct Case {
        const char* name;
        gpu::PassTimestampWrites writes;
    };
    for (const auto& c : {Case{"index outside the set", {set, 0, 2}}, Case{"same index twice", {set, 1, 1}}}) {
        device().push_error_scope(gpu::ErrorFilter::validation);
        auto encoder = device().create_command_encoder("bad");
        spin_pass(encoder, "bad", 1, c.writes);
        encoder.finish();
        EXPECT_TRUE(device().pop_error_scope().has_value()) << c.name;
    }
}

// A session that gives in to a limit on every frame for hours keeps only the newest events,
// while the count of all of them still grows.
TEST(PassTimerLimits, OnlyTheNewestAreKept) {
    profiling::PassTimer timer(profiling::TimingPath::cpu);
    for (int i = 0; i < 1000; ++i) timer.add_limit({"limit", "shrunk " + std::to_string(i), {}});
    const auto record = timer.record();
    EXPECT_EQ(record.limits_added, 1000u);
    ASSERT_EQ(record.limits.size(), profiling::kLimitsKept);
    EXPECT_EQ(record.limits.front().title, "shrunk " + std::to_string(1000 - profiling::kLimitsKept));
    EXPECT_EQ(record.limits.back().title, "shrunk 999");
    timer.clear_limits();
    EXPECT_TRUE(timer.record().limits.empty());
    EXPECT_EQ(timer.record().limits_added, 1000u);
}

TEST(TimestampTicks, OnlyTheValidBitsCountAndWrappingIsAllowed) {
    struct Case {
        const char* name;
        std::uint64_t begin, end;
        gpu::TimestampSupport support;
        std::uint64_t ns;
    };
    const Case cases[] = {
        {"plain ticks", 100, 350, {1.0, 64}, 250},
        {"ticks of 2.5 ns", 100, 200, {2.5, 64}, 250},
        {"junk above 36 valid bits", (0xabcull << 36) | 10, (0x123ull << 36) | 30, {1.0, 36}, 20},
        {"wrapped 36-bit counter", (1ull << 36) - 5, 5, {1.0, 36}, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(gpu::timestamp_nanoseconds(c.begin, c.end, c.support), c.ns) << c.name;
}

TEST_F(PassTiming, TimerGivesTheSameLabelsOnTheTimestampAndCpuPathsAndNothingWhenDetached) {
    std::map<profiling::TimingPath, profiling::TimingRecord> records;
    int timestamp_writes = 0;
    device().set_command_hook([&](gpu::RecordedCommand kind, const std::string&) {
        if (kind == gpu::RecordedCommand::write_timestamp) ++timestamp_writes;
    });
    auto run_frame = [&] {
        auto encoder = device().create_command_encoder("frame");
        spin_pass(encoder, "develop", 512);
        spin_pass(encoder, "viewport_tile_pass", 64);
        queue().submit(encoder.finish());
        auto load = device().create_command_encoder("load");
        spin_pass(load, "raw_block", 256);
        queue().submit(load.finish());
    };
    for (auto path : {profiling::TimingPath::timestamps, profiling::TimingPath::cpu}) {
        timestamp_writes = 0;
        auto timer = profiling::PassTimer::attach(device(), path);
        ASSERT_EQ(timer->path(), path);
        for (int frame = 0; frame < 3; ++frame) {
            run_frame();
            timer->frame_ended(device());
        }
        timer->detach(device());
        records[path] = timer->record();
        EXPECT_EQ(timestamp_writes, path == profiling::TimingPath::timestamps ? 18 : 0);
    }
    for (auto& [path, record] : records) {
        SCOPED_TRACE(path == profiling::TimingPath::cpu ? "cpu" : "timestamps");
        std::vector<std::string> labels;
        for (const auto& p : record.passes) {
            labels.push_back(p.label);
            EXPECT_EQ(p.time.runs, 3u) << p.label;
            EXPECT_GT(p.time.last_ms, 0) << p.label;
            EXPECT_GT(p.time.average_ms, 0) << p.label;
        }
        // Grouped by when they run: on load, per edit, per frame.
        EXPECT_THAT(labels, ::testing::ElementsAre("raw_block", "develop", "viewport_tile_pass"));
        EXPECT_EQ(record.frame.gpu.runs, 3u);
        EXPECT_GT(record.frame.gpu.average_ms, 0);
    }

    // Detached: passes write no queries and nothing more is timed.
    timestamp_writes = 0;
    run_frame();
    device().poll(true);
    EXPECT_EQ(timestamp_writes, 0);
    device().set_command_hook({});
}

}  // namespace pass_timing_test
}  // namespace irisel
