// Start-up's own rules: the GPU line, the settings overrides, display-check mode, the display
// probe and the toolkit's start on the display.
#include "app/startup/display_probe.hpp"
#include "app/startup/environment.hpp"
#include "app/startup/gpu_line.hpp"
#include "app/startup/overrides.hpp"
#include "app/startup/toolkit_start.hpp"

#include <QtGlobal>

#include <cstdio>

namespace vantrel::startup {
namespace {

using irisel::gpu::AdapterInfo;
using irisel::gpu::DeviceType;

// The values of `info` go by position: name, backend, type, driver, driver details and vendor
// number. The name is given in each case but expected in none of the texts.
struct GpuCase {
    const char* name;
    AdapterInfo info;
    const char* expected;
};

class GpuDetails : public ::testing::TestWithParam<GpuCase> {};

TEST_P(GpuDetails, JoinsTypeBackendVendorAndDriver) { EXPECT_EQ(gpu_details(GetParam().info), GetParam().expected); }

// The vendor is written in hexadecimal with at least four digits: 4318 becomes 0x10de, 0x2a is
// padded to 0x002a and 0x10005 keeps its five. A vendor of 0 is left out with its label. Driver
// texts are trimmed first, so a single space counts as no driver and " 1.2 " appears as 1.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GpuDetails,
    ::testing::Values(
        GpuCase{"discrete_nvidia", {"GeForce", "Vulkan", DeviceType::discrete_gpu, "NVIDIA", "535.1", 4318},
                "DiscreteGpu, Vulkan, vendor 0x10de, driver NVIDIA 535.1"},
        GpuCase{"small_vendor_padded", {"x", "Vulkan", DeviceType::integrated_gpu, "", "", 0x2a}, "IntegratedGpu, Vulkan, vendor 0x002a"},
        GpuCase{"long_vendor", {"llvmpipe", "Vulkan", DeviceType::cpu, "llvmpipe", "Mesa 22.3.6", 0x10005},
                "Cpu, Vulkan, vendor 0x10005, driver llvmpipe Mesa 22.3.6"},
        GpuCase{"no_vendor_no_driver", {"x", "Vulkan", DeviceType::other, " ", "", 0}, "Other, Vulkan"},
        GpuCase{"driver_info_only", {"x", "Vulkan", DeviceType::virtual_gpu, "", " 1.2 ", 0}, "VirtualGpu, Vulkan, driver 1.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// `stored_preview` is the setting before the overrides are applied and `preview` what it must be
// afterwards.
struct OverrideCase {
    const char* name;
    std::map<std::string, std::string> env;
    bool stored_preview;
    bool preview;
};

class PreviewOverride : public ::testing::TestWithParam<OverrideCase> {};

// The variable can turn the preview on but not off: "0" leaves a stored true as it is. A value
// outside the accepted spellings changes nothing, and case counts, so "TRUE" leaves a stored
// false.
TEST_P(PreviewOverride, OnlySwitchesThePreviewOn) {
    const auto& c = GetParam();
    settings::Settings s;
    s.show_embedded_raw_preview = c.stored_preview;
    apply_overrides(s, Environment(c.env), {settings::RawEngine::Brisco});
    EXPECT_EQ(s.show_embedded_raw_preview, c.preview);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewOverride,
                         ::testing::Values(OverrideCase{"absent", {}, false, false},
                                           OverrideCase{"one", {{"VANTREL_RAW_PREVIEW", "1"}}, false, true},
                                           OverrideCase{"on", {{"VANTREL_RAW_PREVIEW", "on"}}, false, true},
                                           OverrideCase{"yes", {{"VANTREL_RAW_PREVIEW", "yes"}}, false, true},
                                           OverrideCase{"true", {{"VANTREL_RAW_PREVIEW", "true"}}, false, true},
                                           OverrideCase{"upper_case_true", {{"VANTREL_RAW_PREVIEW", "TRUE"}}, false, false},
                                           OverrideCase{"zero_keeps_on", {{"VANTREL_RAW_PREVIEW", "0"}}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Overrides, LutFolderFromAnyValueAndAnUnavailableEngineReplaced) {
    settings::Settings s;
    s.raw_engine = settings::RawEngine::Apple;
    // The last argument lists the engines that can be used. Apple isn't among them, so the stored
    // choice has to give way to Brisco.
    apply_overrides(s, Environment(std::map<std::string, std::string>{{"VANTREL_FUJI_LUTS", ""}}),
                    {settings::RawEngine::Brisco});
    // A variable set to nothing still counts as set: the folder holds an empty path, which differs
    // from the unset folder expected below when the variable is absent.
    EXPECT_EQ(s.fuji_lut_dir, std::filesystem::path(""));
    EXPECT_EQ(s.raw_engine, settings::RawEngine::Brisco);

    settings::Settings kept;
    // The map type is spelled out because Environment can also be built from a `char**`, and bare
    // braces wouldn't say which of the two is meant.
    apply_overrides(kept, Environment(std::map<std::string, std::string>{}), {settings::RawEngine::Brisco});
    EXPECT_FALSE(kept.fuji_lut_dir);
    EXPECT_EQ(kept.raw_engine, settings::RawEngine::Brisco);
}

TEST(Environment, ReadsEntriesAndDisplayCheckWhateverItsValue) {
    char a[] = "VANTREL_DISPLAY_CHECK=";
    char b[] = "A=b=c";
    char c[] = "NOEQUALS";
    // The array has the shape of the environment a process is given: mutable strings, with a null
    // pointer marking the end.
    char* env[] = {a, b, c, nullptr};
    const Environment e(env);
    EXPECT_TRUE(display_check_mode(e));
    // An entry is split at its first equals sign, so "A=b=c" gives the name A and the value "b=c".
    // The entry without one, checked next, yields no variable at all.
    EXPECT_EQ(e.get("A"), "b=c");
    EXPECT_FALSE(e.get("NOEQUALS"));
    EXPECT_FALSE(display_check_mode(Environment(std::map<std::string, std::string>{})));
}

TEST(DisplayProbe, OffscreenNeedsNoneAndNoDisplayIsAnError) {
    using Env = std::map<std::string, std::string>;
    EXPECT_TRUE(probe_display(Environment(Env{{"QT_QPA_PLATFORM", "offscreen"}})));
    // A Wayland name is accepted as it stands, although the test starts no compositor. The X
    // display at the end, in contrast, is refused because nothing answers there.
    EXPECT_TRUE(probe_display(Environment(Env{{"WAYLAND_DISPLAY", "wayland-0"}})));
    auto none = probe_display(Environment(Env{}));
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("no display"), std::string::npos);
    EXPECT_FALSE(probe_display(Environment(Env{{"DISPLAY", ":4711"}})));
}

// The toolkit's fatal message while it connects (no platform plug-in could start: the display
// went away or hung up) ends the process with the program's own words and status 1, not an
// abort; once the toolkit is up, the guard is gone and its messages go where they went.
TEST(ToolkitStart, AFatalMessageWhileConnectingEndsWithTheProgramsWordsAndStatus1) {
    const auto said = [] { std::fputs("Error: can't connect to the display :4711\n", stderr); };
    // The statement runs in a child process, which keeps the guard's effect and the exit out of
    // the test program. The text is matched against the child's standard error, which is why
    // `said` prints there.
    EXPECT_EXIT(
        {
            ToolkitStartGuard guard(said);
            qFatal("This application failed to start because no Qt platform plugin could be initialized.");
        },
        testing::ExitedWithCode(1), "Error: can't connect to the display :4711");
    // After `end()` the guard object still exists but must no longer act, so the toolkit's own
    // text comes through. This macro accepts a signal as well as a nonzero status, so the abort
    // that normally follows qFatal passes.
    EXPECT_DEATH(
        {
            ToolkitStartGuard guard(said);
            guard.end();
            qFatal("later");
        },
        "later");
}

// Each of these has an X display to connect to only by its name: none is there, and the texts
// name the display the toolkit would have used.
TEST(DisplayProbe, TheUnreachableDisplayIsNamed) {
    using Env = std::map<std::string, std::string>;
    const auto gone = probe_display(Environment(Env{{"DISPLAY", ":4711"}}), std::chrono::milliseconds(0));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), "can't connect to the display :4711");
    // With both names set, the Wayland one is reported. Asking for the xcb platform turns this
    // round, since that plug-in connects to DISPLAY, and :5 is named instead.
    EXPECT_EQ(unreachable_display_text(Environment(Env{{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-1"}})),
              "can't connect to the display wayland-1");
    EXPECT_EQ(unreachable_display_text(
                  Environment(Env{{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "xcb"}})),
              "can't connect to the display :5");
}

}  // namespace
}  // namespace vantrel::startup
