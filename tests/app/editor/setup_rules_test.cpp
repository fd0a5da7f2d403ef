// The set-up's arithmetic and choices: thumbnail threads, cache limit, about texts, what opens first.
#include "app/editor/last_session.hpp"
#include "app/editor/navigation/first_open.hpp"
#include "app/editor/setup_rules.hpp"
#include "app/library/thumbnails/pipeline.hpp"

#include "../temp_folder.hpp"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <fstream>
#include <thread>
#include <vector>

namespace vantrel::editor::setup_rules {
namespace {

using vantrel::library::thumbnails::StartCounts;

struct ThreadCase {
    const char* name;
    unsigned processors;  // 0: the system can't tell
    StartCounts expected;
};

class ThumbnailThreadCount : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(ThumbnailThreadCount, FollowsTheProcessors) {
    const auto counts = vantrel::library::thumbnails::start_counts(GetParam().processors);
    EXPECT_EQ(counts.decode_workers, GetParam().expected.decode_workers);
    EXPECT_EQ(counts.decode_threads, GetParam().expected.decode_threads);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThumbnailThreadCount,
                         ::testing::Values(ThreadCase{"two", 2u, {1, 2}}, ThreadCase{"three", 3u, {1, 2}},
                                           ThreadCase{"eight", 8u, {2, 4}}, ThreadCase{"sixteen", 16u, {3, 8}},
                                           ThreadCase{"sixty_four", 64u, {3, 32}},
                                           ThreadCase{"unknown", 0u, {1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A program confined to some processors (taskset, a container's cpuset) counts only those: it
// starts the threads of a machine of that size, not of the whole host.
TEST(ThumbnailThreadCount, CountsOnlyTheProcessorsItMayRunOn) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mask)) allowed.push_back(cpu);
    EXPECT_EQ(base::usable_processors(), allowed.size());
    for (const std::size_t confined : {std::size_t{1}, std::size_t{2}}) {
        if (confined > allowed.size()) continue;
        unsigned seen = 0;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < confined; ++i) CPU_SET(allowed[i], &some);
            if (pthread_setaffinity_np(pthread_self(), sizeof some, &some) == 0) seen = base::usable_processors();
        }).join();
        EXPECT_EQ(seen, confined);
    }
}

TEST(ThumbnailCacheLimit, DecimalMegabytesAtLeast25) {
    using vantrel::library::thumbnails::thumbnail_cache::limit_from_mb;
    EXPECT_EQ(limit_from_mb(10), 25'000'000u);
    EXPECT_EQ(limit_from_mb(25), 25'000'000u);
    EXPECT_EQ(limit_from_mb(100), 100'000'000u);
    EXPECT_EQ(limit_from_mb(0xFFFFFFFFu), 0xFFFFFFFFull * 1'000'000u);
}

TEST(AboutPage, DeviceTypeBackendAndDriver) {
    irisel::gpu::AdapterInfo info;
    info.name = "llvmpipe";
    info.device_type = irisel::gpu::DeviceType::cpu;
    EXPECT_EQ(about_gpu_details(info), "CPU · Vulkan");
    info.driver = "llvmpipe";
    info.driver_info = "Mesa 22.3.6";
    EXPECT_EQ(about_gpu_details(info), "CPU · Vulkan · llvmpipe Mesa 22.3.6");
    info.device_type = irisel::gpu::DeviceType::other;
    info.driver.clear();
    EXPECT_EQ(about_gpu_details(info), "GPU · Vulkan");
    EXPECT_EQ(device_type_text(irisel::gpu::DeviceType::integrated_gpu), "Integrated GPU");
    EXPECT_EQ(device_type_text(irisel::gpu::DeviceType::discrete_gpu), "Discrete GPU");
    EXPECT_EQ(device_type_text(irisel::gpu::DeviceType::virtual_gpu), "Virtual GPU");
}

bool nothing_in_library(const std::filesystem::path&) { return false; }
bool everything_in_library(const std::filesystem::path&) { return true; }

class FirstOpenTest : public ::testing::Test {
protected:
    FirstOpenTest() {
        std::filesystem::create_directories(folder() / "sub");
        std::ofstream(photo()) << "x";
        std::ofstream(nested()) << "x";
    }
    std::filesystem::path folder() const { return temp.path() / "shoot"; }
    std::filesystem::path photo() const { return folder() / "a.jpg"; }
    std::filesystem::path nested() const { return folder() / "sub" / "b.jpg"; }
    app_test::TempFolder temp;
};

using navigation::first_open;
using navigation::FirstOpen;
using Kind = FirstOpen::Kind;

TEST_F(FirstOpenTest, CommandLinePathWinsEvenWithoutRestoring) {
    const settings::LastSession session{folder(), photo(), true};
    EXPECT_EQ(first_open(photo(), false, session, nothing_in_library), (FirstOpen{Kind::Photo, photo(), {}}));
    EXPECT_EQ(first_open(folder(), false, session, nothing_in_library), (FirstOpen{Kind::Folder, folder(), {}}));
    // Unreadable: nothing, and the last session isn't used instead.
    EXPECT_EQ(first_open(temp.path() / "gone.jpg", true, session, nothing_in_library), FirstOpen{});
}

TEST_F(FirstOpenTest, LastSession) {
    // Editing a photo directly in the folder: the editor again.
    EXPECT_EQ(first_open(std::nullopt, true, settings::LastSession{folder(), photo(), true}, nothing_in_library),
              (FirstOpen{Kind::Photo, photo(), {}}));
    // A photo in a subfolder: the folder with the photo selected.
    EXPECT_EQ(first_open(std::nullopt, true, settings::LastSession{folder(), nested(), true}, nothing_in_library),
              (FirstOpen{Kind::Folder, folder(), nested()}));
    // Not editing: the folder with the photo selected.
    EXPECT_EQ(first_open(std::nullopt, true, settings::LastSession{folder(), photo(), false}, nothing_in_library),
              (FirstOpen{Kind::Folder, folder(), photo()}));
    // A photo of the platform's photo library or a missing one: the folder alone.
    EXPECT_EQ(first_open(std::nullopt, true, settings::LastSession{folder(), photo(), true}, everything_in_library),
              (FirstOpen{Kind::Folder, folder(), {}}));
    EXPECT_EQ(first_open(std::nullopt, true, settings::LastSession{folder(), folder() / "gone.jpg", true},
                         nothing_in_library),
              (FirstOpen{Kind::Folder, folder(), {}}));
    // A session folder that is no folder, or restoring off (display check): nothing.
    EXPECT_EQ(first_open(std::nullopt, true, settings::LastSession{photo(), std::nullopt, false}, nothing_in_library),
              FirstOpen{});
    EXPECT_EQ(first_open(std::nullopt, false, settings::LastSession{folder(), photo(), true}, nothing_in_library),
              FirstOpen{});
}

TEST(SessionAtExit, FolderOpenPhotoAndWhetherTheEditorShows) {
    const std::filesystem::path folder = "/shoot", open = "/shoot/a.jpg", current = "/shoot/b.jpg";
    using settings::LastSession;
    // No folder: no session.
    EXPECT_EQ(session_at_exit(std::nullopt, open, true, current), std::nullopt);
    // In the editor with a photo open: that photo, editing.
    EXPECT_EQ(session_at_exit(folder, open, true, current), (LastSession{folder, open, true}));
    // In the library: the current photo (or none), not editing, whatever is open.
    EXPECT_EQ(session_at_exit(folder, open, false, current), (LastSession{folder, current, false}));
    EXPECT_EQ(session_at_exit(folder, std::nullopt, true, std::nullopt), (LastSession{folder, std::nullopt, false}));
}

}  // namespace
}  // namespace vantrel::editor::setup_rules

#include "app/editor/luts/lut_dir.hpp"

#include <cstdlib>

namespace vantrel::luts {
namespace {

TEST(LutDir, VendorFolderInTheConfigurationFolderOrNone) {
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(lut_dir("fujifilm"), std::filesystem::path("/cfg/vantrel/LUTs/vendor/fujifilm"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(lut_dir("fujifilm"), std::nullopt);
    if (home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace vantrel::luts
