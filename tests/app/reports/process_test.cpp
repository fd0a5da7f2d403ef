// The crash tests of the real program, reported to a loopback server.
#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/reports/loopback_server.hpp"
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"

namespace {

using vantrel_child::environment;
using vantrel_child::run;

// The temporary folder is both the home and the configuration root, so the user's own settings
// play no part, and the folder's path is the text `expect_no_personal_data` can look for.
std::map<std::string, std::string> isolated(const std::filesystem::path& folder, const std::string& dsn) {
    return {{"HOME", folder.string()}, {"XDG_CONFIG_HOME", (folder / "config").string()}, {"VANTREL_SENTRY_DSN", dsn}};
}

// A proxy of the machine must not take the loopback requests.
const std::vector<std::string> unset = {"DISPLAY",     "WAYLAND_DISPLAY", "VANTREL_CRASH_REPORTS", "VANTREL_CRASH_REPORTER",
                                        "http_proxy",  "HTTP_PROXY",      "https_proxy",           "HTTPS_PROXY",
                                        "all_proxy",   "ALL_PROXY"};

// The event item of an envelope: header line, item header, payload.
nlohmann::json event_of(const std::string& envelope) {
    // With `{}`, a newline, `{"type":"event","length":2}`, a newline and `{}`, `first` is 2 and
    // `second` is 30, so the item header is the 27 characters from 3 and the payload the 2
    // characters from 31. Cutting by the stated length keeps later items, such as attachments, out
    // of the parse.
    const auto first = envelope.find('\n');
    const auto second = envelope.find('\n', first + 1);
    const auto item = nlohmann::json::parse(envelope.substr(first + 1, second - first - 1));
    EXPECT_EQ(item["type"], "event");
    return nlohmann::json::parse(envelope.substr(second + 1, item["length"].get<std::size_t>()));
}

// `home` must be the folder the child was given as HOME, or the first search proves nothing. The
// second looks for the credential that the error test plants in its update URL.
void expect_no_personal_data(const std::string& envelope, const std::filesystem::path& home) {
    EXPECT_EQ(envelope.find(home.string()), std::string::npos) << envelope;
    EXPECT_EQ(envelope.find("u:p@"), std::string::npos) << envelope;
}

// Consent comes from the variable here. The status line on the error output shows that the program
// took it, and the request shows what left the process.
TEST(ReportsProcess, ErrorTestSendsOneScrubbedEnvelopeAndEndsWith1) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    auto env = isolated(folder.path(), server.dsn());
    env["VANTREL_CRASH_REPORTS"] = "1";
    // A credential in a logged URL must not leave the machine either.
    env["VANTREL_UPDATE_URL"] = "https://u:p@host/feed";
    const auto ran = run({"--crash-test", "error"}, environment(env, unset));
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_NE(ran.err.find("Crash reports: on"), std::string::npos) << ran.err;
    const auto requests = server.wait_for(1, std::chrono::seconds(1));
    ASSERT_EQ(requests.size(), 1u) << ran.err;
    // The path and the key both derive from the server's DSN, whose project is 1 and whose key is
    // "key".
    EXPECT_NE(requests[0].head.find("POST /api/1/envelope/"), std::string::npos) << requests[0].head;
    EXPECT_NE(requests[0].head.find("sentry_key=key"), std::string::npos) << requests[0].head;
    const auto event = event_of(requests[0].body);
    EXPECT_EQ(event["logentry"]["message"], "Crash test (--crash-test error)");
    EXPECT_EQ(event["release"], "vantrel@1.1.1");
    EXPECT_EQ(event["environment"], "release");
    EXPECT_EQ(event["tags"]["features"], "");
    EXPECT_FALSE(event.contains("server_name"));
    // The log's earlier lines ride along as breadcrumbs, scrubbed.
    EXPECT_NE(requests[0].body.find("Crash test: Error"), std::string::npos);
    expect_no_personal_data(requests[0].body, folder.path());
}

// The DSN is valid and the server is listening, so the missing consent is what keeps the event
// back: the variable is unset and the fresh folder holds no settings file.
TEST(ReportsProcess, WithoutConsentNothingIsSent) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    const auto ran = run({"--crash-test", "error"}, environment(isolated(folder.path(), server.dsn()), unset));
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("Crash reports: off"), std::string::npos) << ran.err;
    EXPECT_TRUE(server.wait_for(1, std::chrono::milliseconds(300)).empty());
}

TEST(ReportsProcess, PanicTestSendsOneEventBeforeItAborts) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    // An output stream creates no folders, so the path must exist before the settings are written.
    // This test gives consent through the file instead of the variable.
    std::filesystem::create_directories(folder.path() / "config" / "vantrel");
    std::ofstream(folder.path() / "config" / "vantrel" / "settings.json") << R"({"crash_reports": true})";
    const auto ran = run({"--crash-test", "panic"}, environment(isolated(folder.path(), server.dsn()), unset));
    // `run` reports a death by signal as 1000 plus the signal's number, so an abort (6) is 1006
    // and can't be mistaken for an exit status, which ends at 255.
    EXPECT_EQ(ran.status, 1000 + SIGABRT) << ran.err;
    EXPECT_NE(ran.err.find("Crash test (--crash-test panic)"), std::string::npos) << ran.err;
    const auto requests = server.wait_for(1, std::chrono::milliseconds(500));
    ASSERT_EQ(requests.size(), 1u) << ran.err;
    const auto event = event_of(requests[0].body);
    EXPECT_EQ(event["level"], "fatal");
    EXPECT_EQ(event["exception"]["values"][0]["type"], "panic");
    EXPECT_EQ(event["exception"]["values"][0]["value"], "Crash test (--crash-test panic)");
    expect_no_personal_data(requests[0].body, folder.path());
}

// The crashed process leaves a record and a separate reporter process sends it, so the request may
// arrive after `run` has returned. That is why this wait is far longer than those of the error and
// panic tests.
TEST(ReportsProcess, NativeCrashWithConsentIsSentByTheReporter) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    auto env = isolated(folder.path(), server.dsn());
    env["VANTREL_CRASH_REPORTS"] = "yes";
    const auto ran = run({"--crash-test", "native"}, environment(env, unset));
    EXPECT_EQ(ran.status, 1000 + SIGSEGV) << ran.err;
    const auto requests = server.wait_for(1, std::chrono::seconds(10));
    ASSERT_EQ(requests.size(), 1u) << ran.err;
    const auto event = event_of(requests[0].body);
    const auto& exception = event["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "SIGSEGV");
    // The frame count is a lower bound because the depth of the stack depends on the build and the
    // system libraries.
    EXPECT_GE(exception["stacktrace"]["frames"].size(), 3u);
    const auto& images = event["debug_meta"]["images"];
    ASSERT_GE(images.size(), 2u);
    // The order of the images isn't fixed, so the loop notes whether the program's own one turned
    // up, while it checks that each name has lost its folders.
    bool program = false;
    for (const auto& image : images) {
        EXPECT_EQ(image["code_file"].get<std::string>().find('/'), std::string::npos) << image;
        program = program || image["code_file"] == "vantrel";
    }
    EXPECT_TRUE(program) << images;
    // Start-up's tag reached the reporter.
    EXPECT_EQ(event["tags"]["features"], "");
    EXPECT_NE(requests[0].body.find("\"type\":\"attachment\""), std::string::npos);
    expect_no_personal_data(requests[0].body, folder.path());
    // The reporter removed the record it sent.
    const auto crashes = folder.path() / "config" / "vantrel" / "crashes";
    // `is_empty` throws when the path doesn't exist, so this also requires the folder itself to be
    // kept.
    EXPECT_TRUE(std::filesystem::is_empty(crashes));
}

// The reporter alone, its parent played by the test: it sends once the pipe closes.
// `messages` is what the parent sends down the pipe before it ends.
int run_reporter(const std::filesystem::path& folder, const std::string& dsn, const std::filesystem::path& record,
                 const std::string& messages = {}) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // The record's path in this variable is what makes the binary run as the reporter; there are
    // no arguments beyond the name.
    auto env = isolated(folder, dsn);
    env["VANTREL_CRASH_REPORTER"] = record.string();
    // `envp` points into these strings, so they must stay alive and unchanged until `posix_spawn`
    // has returned.
    auto entries = environment(env, unset);
    std::vector<char*> envp;
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The reporter reads its parent's messages from descriptor 3.
    posix_spawn_file_actions_adddup2(&actions, fds[0], 3);
    // The child must not keep a copy of the write end: it would then hold its own pipe open and
    // never see the end of file that tells it the parent is gone.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string name = "reporter";
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, VANTREL_BINARY, &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    // Time enough for a reporter that doesn't wait to send and remove the record, which the next
    // check would then notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(std::filesystem::exists(record)) << "the reporter waits for its parent";
    // The messages are few bytes and fit in the pipe's buffer, so one write takes them whole.
    // Closing the descriptor afterwards plays the parent's end.
    EXPECT_EQ(::write(fds[1], messages.data(), messages.size()), static_cast<ssize_t>(messages.size()));
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A reporter killed by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReportsProcess, TheReporterChecksConsentAfresh) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    const auto config = folder.path() / "config" / "vantrel";
    std::filesystem::create_directories(config);
    const auto record = folder.path() / "crash-1.txt";
    // The module path lies inside the home folder on purpose, so that the search for personal data
    // has something to find if the scrubbing fails.
    const std::string text = "signal 11 SIGSEGV\naddress 0x10\nframe 0x401000\nmodule 0x400000 0x1000 - " +
                             (folder.path() / "bin" / "vantrel").string() + "\n";

    // Consent withdrawn after the program started: nothing leaves.
    std::ofstream(config / "settings.json") << R"({"crash_reports": false})";
    std::ofstream(record) << text;
    // Withheld consent is no failure: the reporter still ends with 0 and still removes the record.
    EXPECT_EQ(run_reporter(folder.path(), server.dsn(), record), 0);
    EXPECT_TRUE(server.wait_for(1, std::chrono::milliseconds(300)).empty());
    EXPECT_FALSE(std::filesystem::exists(record));

    // The tags the parent sent ride along; the last value of a key wins.
    std::ofstream(config / "settings.json") << R"({"crash_reports": true})";
    // The first run removed the record, so it is written again for the second.
    std::ofstream(record) << text;
    // Of the four lines, "gpu" comes twice and ends as "lavapipe", "gpu.backend" is kept, and the
    // last has neither a value nor a line end and gives no tag.
    EXPECT_EQ(run_reporter(folder.path(), server.dsn(), record,
                           "tag\tgpu\tllvmpipe\ntag\tgpu.backend\tVulkan\ntag\tgpu\tlavapipe\ntag\tcut"),
              0);
    const auto requests = server.wait_for(1, std::chrono::seconds(2));
    ASSERT_EQ(requests.size(), 1u);
    expect_no_personal_data(requests[0].body, folder.path());
    const auto tags = event_of(requests[0].body)["tags"];
    EXPECT_EQ(tags["gpu"], "lavapipe");
    EXPECT_EQ(tags["gpu.backend"], "Vulkan");
    EXPECT_FALSE(tags.contains("cut"));
}

// The number in a record's name is the id of the process that wrote it; once that process is gone,
// the record counts as left behind.
TEST(ReportsProcess, ARecordLeftBehindIsSentAtTheNextStart) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    const auto crashes = folder.path() / "config" / "vantrel" / "crashes";
    std::filesystem::create_directories(crashes);
    // No process has this id (above the kernel's limit).
    std::ofstream(crashes / "crash-2147483647.txt") << "signal 7 SIGBUS\naddress 0x0\nframe 0x401000\n";
    auto env = isolated(folder.path(), server.dsn());
    env["VANTREL_CRASH_REPORTS"] = "on";
    EXPECT_EQ(run({"--crash-test", "error"}, environment(env, unset)).status, 1);
    // Two requests are due: the old record first, then the event of this run's own crash test. The
    // check below relies on that order.
    const auto requests = server.wait_for(2, std::chrono::seconds(2));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(event_of(requests[0].body)["exception"]["values"][0]["type"], "SIGBUS");
    EXPECT_FALSE(std::filesystem::exists(crashes / "crash-2147483647.txt"));
}

// What stands in a record's place and is no file (a FIFO, which would wait for a writer, a
// folder) is passed over and left; the real record beside it is sent.
TEST(ReportsProcess, WhatIsNoRecordFileIsPassedOverWithoutWaiting) {
    test_support::LoopbackServer server;
    test_support::TempFolder folder;
    const auto crashes = folder.path() / "config" / "vantrel" / "crashes";
    // Creates the crashes folder too, and in it a folder that bears a record's name.
    std::filesystem::create_directories(crashes / "crash-2147483645.txt");
    ASSERT_EQ(::mkfifo((crashes / "crash-2147483646.txt").c_str(), 0600), 0);
    std::ofstream(crashes / "crash-2147483647.txt") << "signal 7 SIGBUS\naddress 0x0\nframe 0x401000\n";
    auto env = isolated(folder.path(), server.dsn());
    env["VANTREL_CRASH_REPORTS"] = "on";
    vantrel_child::Child child({"--crash-test", "error"}, environment(env, unset));
    // Opening a FIFO for reading blocks until a writer comes, so the child gets a limit of 30
    // seconds here.
    EXPECT_EQ(child.wait(std::chrono::seconds(30)).status, 1);
    const auto requests = server.wait_for(2, std::chrono::seconds(2));
    // The record and the run's own error event; the FIFO and the folder add none.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(event_of(requests[0].body)["exception"]["values"][0]["type"], "SIGBUS");
    EXPECT_FALSE(std::filesystem::exists(crashes / "crash-2147483647.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo(crashes / "crash-2147483646.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(crashes / "crash-2147483645.txt"));
}

struct DsnCase {
    const char* name;
    const char* dsn;
    const char* expected;
};

class DsnStatus : public ::testing::TestWithParam<DsnCase> {};

// No case gives consent, so the last two expected texts must both appear in the output for the
// same bad DSN: the complaint about the DSN doesn't replace the consent line.
TEST_P(DsnStatus, TheStatusLineNamesTheBuildOrTheConsent) {
    test_support::TempFolder folder;
    const auto ran = run({"--crash-test", "error"}, environment(isolated(folder.path(), GetParam().dsn), unset));
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(GetParam().expected), std::string::npos) << ran.err;
}

// A DSN of spaces counts as none at all, which is a different status from one that can't be
// parsed. The names use underscores because GoogleTest allows only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DsnStatus,
    ::testing::Values(DsnCase{"blank", "  ", "Crash reports: not in this build"},
                      DsnCase{"not_a_dsn", "not a dsn", "No crash reports: the Sentry DSN is invalid (not a URL)"},
                      DsnCase{"not_a_dsn_status", "not a dsn", "Crash reports: off"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
