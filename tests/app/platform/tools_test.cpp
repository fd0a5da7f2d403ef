// The desktop tools the platform runs: gio to eject, xdg-open to open. Fakes first on PATH
// record their arguments.
#include "app/editor/presets/reveal_folder.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "base/log.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>

namespace {

using namespace vantrel::platform;
using platform_test::FakeTools;
using platform_test::ScopedEnv;
using test_support::TempFolder;

struct EjectCase {
    std::string name;
    // body is the shell script that the fake gio runs; its output and the way it ends are what the
    // platform has to interpret.
    std::string body;
    std::optional<std::string> error;  // none: success
    friend void PrintTo(const EjectCase& c, std::ostream* os) { *os << c.name; }
};

class Eject : public testing::TestWithParam<EjectCase> {};

TEST_P(Eject, AnswersFromGio) {
    TempFolder temp;
    FakeTools tools(temp.path());
    tools.add("gio", GetParam().body);
    const auto result = desktop::platform().eject_volume("/media/ann/CARD");
    // The volume's path is expected as one separate argument after the options.
    EXPECT_EQ(tools.args("gio"), (std::vector<std::string>{"mount", "--eject", "/media/ann/CARD"}));
    if (GetParam().error)
        EXPECT_EQ(result.error().message, *GetParam().error);
    else
        EXPECT_TRUE(result.has_value());
}

// Text on standard error becomes the message after trimming. In blank_error it is only white
// space, so nothing is left and the exit status is reported instead. In killed, $$ is the script's
// own process id, so it ends by signal 9 and has no exit status to show.
INSTANTIATE_TEST_SUITE_P(
    Cases, Eject,
    testing::Values(EjectCase{"success", "echo ejected; exit 0", std::nullopt},
                    EjectCase{"blank_error", "printf '  \\n\\t' >&2; exit 2", "the system refused (exit status: 2)"},
                    EjectCase{"error_text", "echo ' gio: /media/ann/CARD: device busy ' >&2; exit 1",
                              "gio: /media/ann/CARD: device busy"},
                    EjectCase{"killed", "kill -9 $$", "the system refused (signal: 9 (SIGKILL))"}),
    [](const auto& info) { return info.param.name; });

TEST(EjectWithoutGio, FailsWithTheSystemError) {
    TempFolder temp;
    // PATH names only an empty folder, so gio can't be found even on a machine that has it. Error
    // 2 is the system's "no such file".
    ScopedEnv path("PATH", temp.path().string());
    EXPECT_EQ(desktop::platform().eject_volume("/media/ann/CARD").error().message,
              "No such file or directory (os error 2)");
}

TEST(Opener, PathsAreMadeAbsolute) {
    TempFolder temp;
    FakeTools tools(temp / "");
    tools.add("xdg-open", "exit 0");
    const auto cwd = std::filesystem::current_path();
    // Passed on as given, the leading dash would make the name look like an option. Joined to the
    // working folder, the argument starts with a slash.
    desktop::platform().open_path("-photo.jpg");
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{(cwd / "-photo.jpg").string()}));
    // The first recording is dropped so that the next check sees only the arguments of the second
    // call.
    tools.forget("xdg-open");
    // This path is already absolute, and its invalid byte must reach the tool unchanged.
    desktop::platform().open_path(std::filesystem::path("/x/\xff.jpg"));
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{"/x/\xff.jpg"}));
}

TEST(Opener, LinksStartingWithADashAreRefused) {
    TempFolder temp;
    FakeTools tools(temp.path());
    tools.add("xdg-open", "exit 0");
    // Capturing has to start before the calls, since the refused link leaves no trace other than
    // its log line.
    base::log::Capture capture;
    // A link can't be made absolute as a path can, so one starting with a dash is refused. The
    // recorded arguments then hold only the second link.
    desktop::platform().open_link("--help");
    desktop::platform().open_link("https://example.org/help");
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{"https://example.org/help"}));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].message, "Couldn't open --help: a link can't start with \"-\"");
}

TEST(Opener, MissingOpenerIsLogged) {
    TempFolder temp;
    ScopedEnv path("PATH", temp.path().string());
    base::log::Capture capture;
    // The log line shows the replacement character where the opener would get the raw byte.
    desktop::platform().open_path(std::filesystem::path("/x/\xff.jpg"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].target, "vantrel::platform::desktop");
    EXPECT_EQ(capture.lines()[0].message,
              "Couldn't show /x/\xEF\xBF\xBD.jpg: No such file or directory (os error 2)");
}

TEST(RevealPresets, CreatesTheFolderAndOpensIt) {
    TempFolder temp;
    FakeTools tools(temp.path());
    tools.add("xdg-open", "exit 0");
    ScopedEnv config("XDG_CONFIG_HOME", (temp / "config").string());
    // Not even the config folder exists yet, so the whole chain down to Presets has to be created
    // here.
    vantrel::editor::presets::reveal_folder(desktop::platform());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "config/vantrel/Presets"));
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{(temp / "config/vantrel/Presets").string()}));
}

TEST(RevealPresets, OpensEvenWhenTheFolderCannotBeMade) {
    TempFolder temp;
    FakeTools tools(temp.path());
    tools.add("xdg-open", "exit 0");
    // A plain file stands where the config folder should be, so no folder can be created below it.
    // The path is still handed to the opener, and the failure is logged under the presets target.
    test_support::write_bytes(temp / "config", "a file, not a folder");
    ScopedEnv config("XDG_CONFIG_HOME", (temp / "config").string());
    base::log::Capture capture;
    vantrel::editor::presets::reveal_folder(desktop::platform());
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{(temp / "config/vantrel/Presets").string()}));
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines()[0].target, "vantrel::editor::presets");
}

}  // namespace
