// vantrel as a child process: the start-up failures end with their message and status 1 before
// any window exists.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"

#include <fstream>

namespace {

using vantrel_child::environment;
using vantrel_child::run;

// A fake zenity first on PATH that writes its arguments, one a line, into a file.
std::filesystem::path fake_zenity(const std::filesystem::path& folder) {
    const auto bin = folder / "bin";
    std::filesystem::create_directories(bin);
    const auto script = bin / "zenity";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk,
    // and no longer open for writing, before a child tries to run it. It redirects with `>`, which
    // means the arguments file holds those of the last call only.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (folder / "zenity.args").string()
                          << "\"\nexit 0\n";
    // A file made through a stream has no execute bit, and without one the lookup on PATH would
    // pass this script over.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return bin;
}

// Both variables point into the test's own folder, so a child finds no settings, log or instance
// file of the user's and leaves none behind there.
std::map<std::string, std::string> isolated(const std::filesystem::path& folder) {
    return {{"HOME", folder.string()}, {"XDG_CONFIG_HOME", (folder / "config").string()}};
}

TEST(VantrelProcess, WithoutAGpuTheErrorBoxIsShownAndTheStatusIs1) {
    test_support::TempFolder folder;
    const auto bin = fake_zenity(folder.path());
    auto env = isolated(folder.path());
    // The file named here is never created, which leaves the Vulkan loader without a driver. The
    // case therefore comes out the same on a machine that does have a GPU.
    env["VK_ICD_FILENAMES"] = (folder.path() / "no-driver.json").string();
    env["PATH"] = bin.string() + ":" + std::string(std::getenv("PATH"));
    const auto ran = run({}, environment(env, {"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(ran.status, 1);
    // Comparing the whole file pins the number and order of the arguments too: the title and the
    // text must each arrive as one argument, unsplit at their spaces.
    EXPECT_EQ(vantrel_child::slurp(folder.path() / "zenity.args"),
              "--error\n--no-markup\n--title\nFailed to start VANTReL\n--text\n"
              "No GPU available for acceleration. Software rendering is not yet supported.\n");
    // The opening bracket matters: standard error carries a detail after the message, while the
    // text given to the box above has none.
    EXPECT_NE(ran.err.find("No GPU available for acceleration ("), std::string::npos) << ran.err;
    // The GPU failure has to come before the settings file is first written.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config" / "vantrel" / "settings.json"));
}

TEST(VantrelProcess, WithoutZenityTheErrorGoesToStandardError) {
    test_support::TempFolder folder;
    auto env = isolated(folder.path());
    env["VK_ICD_FILENAMES"] = (folder.path() / "no-driver.json").string();
    // A PATH of one folder that doesn't exist hides a zenity installed on the machine, so the
    // message has to take the other way out.
    env["PATH"] = (folder.path() / "empty").string();
    const auto ran = run({}, environment(env, {"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Failed to start VANTReL: No GPU available for acceleration. Software rendering is not "
                           "yet supported.\n"),
              std::string::npos)
        << ran.err;
}

TEST(VantrelProcess, WithoutADisplayItSaysSoInsteadOfAborting) {
    test_support::TempFolder folder;
    auto env = isolated(folder.path());
    // Without an adapter it accepts, the run would end with the GPU message of the tests above and
    // never get as far as the display.
    env["IRISEL_ALLOW_SOFTWARE_ADAPTER"] = "1";
    // QT_QPA_PLATFORM is in the list as well, because a value such as offscreen needs no display
    // and the run would go on instead of failing.
    const auto ran = run({}, environment(env, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Error: no display"), std::string::npos) << ran.err;
}

TEST(VantrelProcess, AnUnreachableXDisplayIsAnErrorToo) {
    test_support::TempFolder folder;
    auto env = isolated(folder.path());
    env["IRISEL_ALLOW_SOFTWARE_ADAPTER"] = "1";
    env["DISPLAY"] = ":4711";
    // DISPLAY is missing from this list since the test sets it itself.
    const auto ran = run({}, environment(env, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Error: "), std::string::npos) << ran.err;
}

}  // namespace

namespace {

// An exit status is at most 255, so the added 1000 keeps the two kinds of ending apart: death by
// SIGABRT (6) is 1006, while a plain exit with 6 would stay 6.
struct CrashCase {
    const char* name;
    const char* value;
    int status;  // exit status, or 1000 + signal
};

class CrashTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashTest, EndsTheProcessRightAfterLoggingStarts) {
    test_support::TempFolder folder;
    auto env = isolated(folder.path());
    const auto ran = run({"--crash-test", GetParam().value}, environment(env, {"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(ran.status, GetParam().status) << ran.err;
    EXPECT_NE(ran.err.find("Crash test: "), std::string::npos) << ran.err;
    // Nothing after the crash test runs: no GPU is looked for.
    EXPECT_EQ(ran.err.find("Looking for a GPU"), std::string::npos) << ran.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashTest,
                         ::testing::Values(CrashCase{"error", "error", 1}, CrashCase{"native", "native", 1000 + SIGSEGV},
                                           CrashCase{"panic", "panic", 1000 + SIGABRT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VantrelProcess, APathIsLoggedAndAMalformedCommandLineEndsWith2) {
    test_support::TempFolder folder;
    auto env = isolated(folder.path());
    env["IRISEL_ALLOW_SOFTWARE_ADAPTER"] = "1";
    // Only the log line is checked for this run; without a display it can't open a window, but the
    // path has to be logged before that point.
    const auto with_path = run({"some photo.jpg"}, environment(env, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
    EXPECT_NE(with_path.err.find("Opening some photo.jpg (from the command line)"), std::string::npos) << with_path.err;
    // Two paths are one too many. Status 2 tells a command line that was turned down from a
    // start-up failure, which ends with 1.
    EXPECT_EQ(run({"a.jpg", "b.jpg"}, environment(env, {"DISPLAY"})).status, 2);
}

}  // namespace

namespace {

// A display check never becomes the primary instance: it appends to the log in place, so that a
// running instance's open file keeps its name; a normal start moves the previous log aside.
TEST(VantrelProcess, OnlyAPrimaryStartMovesTheLogAside) {
    for (const bool display_check : {true, false}) {
        SCOPED_TRACE(display_check ? "display check" : "normal start");
        // Each pass gets a fresh folder, or the second would find the log the first one left.
        test_support::TempFolder folder;
        auto env = isolated(folder.path());
        env["IRISEL_ALLOW_SOFTWARE_ADAPTER"] = "1";
        // An empty value is enough, as it is the variable's presence that switches the mode on.
        if (display_check) env["VANTREL_DISPLAY_CHECK"] = "";
        const auto logs = folder.path() / "config" / "vantrel" / "logs";
        std::filesystem::create_directories(logs);
        // This line marks the old log: where it turns up afterwards shows whether the file was
        // appended to or moved.
        std::ofstream(logs / "vantrel.log") << "a running instance's line\n";
        const auto ran = run({}, environment(env, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}));
        EXPECT_EQ(ran.status, 1);  // no display
        const std::string current = vantrel_child::slurp(logs / "vantrel.log");
        EXPECT_NE(current.find("Starting VANTReL"), std::string::npos);
        // In a display check the planted line still comes first, with the new run's lines after
        // it. In a normal start it must be gone from here, and the file checked next must exist.
        EXPECT_EQ(current.starts_with("a running instance's line\n"), display_check);
        EXPECT_EQ(std::filesystem::exists(logs / "vantrel.previous.log"), !display_check);
    }
}

}  // namespace
