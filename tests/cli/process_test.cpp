// Runs the real program to check what reaches each stream and the exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Ran run_tavik(std::vector<std::string> args, const char* stdout_path = nullptr) {
    const auto folder = std::filesystem::path(testing::TempDir());
    // ctest runs each case as its own process, possibly at the same time: one file pair each.
    const auto stem = "tavik-" + std::to_string(::getpid());
    const auto out_path = folder / (stem + ".out"), err_path = folder / (stem + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out_target = stdout_path ? stdout_path : out_path.string();
    posix_spawn_file_actions_addopen(&actions, 1, out_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), TAVIK_BINARY);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Ran ran;
    if (posix_spawn(&pid, TAVIK_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "couldn't start " << TAVIK_BINARY;
        return ran;
    }
    posix_spawn_file_actions_destroy(&actions);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    ran.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
    if (!stdout_path) ran.out = slurp(out_path);
    ran.err = slurp(err_path);
    return ran;
}

TEST(Tavik, ExitStatusesAndStreams) {
    const Ran none = run_tavik({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.err.starts_with("VANTReL Image Processing Pipeline CLI\n")) << none.err;

    const Ran version = run_tavik({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavik 1.1.1\n");
    EXPECT_EQ(version.err, "");

    const Ran bad = run_tavik({"apply", "in.jpg", "-o", "out.jpg", "--size", "0x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_TRUE(bad.err.starts_with("--size: not a size: 0\n")) << bad.err;

    const Ran stub = run_tavik({"apply", "in.jpg", "-o", "out.jpg"});
    EXPECT_EQ(stub.status, 1);
    EXPECT_EQ(stub.out, "");
    EXPECT_TRUE(stub.err.starts_with("Error: ")) << stub.err;
}

TEST(Tavik, BenchmarkPrintsNineLinesWithUnits) {
    const Ran ran = run_tavik({"benchmark"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    std::istringstream lines(ran.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 9u) << ran.out;
    EXPECT_EQ(got[0], "Executing pipeline benchmarks");
    const char* names[] = {"ImageManip GPU init", "GPU pipeline init", "Initial render", "Preview render",
                           "Consecutive render", "Exposure set", "Exposure render", "Exposure consecutive render"};
    const std::regex timed(R"(^[^:]+: [0-9]+(\.[0-9]+)?(s|ms|µs|ns)$)");
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(got[i + 1].starts_with(std::string(names[i]) + ": ")) << got[i + 1];
        EXPECT_TRUE(std::regex_match(got[i + 1], timed)) << got[i + 1];
    }
}

TEST(Tavik, FullStandardOutputExits101) {
    const Ran full = run_tavik({"--help"}, "/dev/full");
    EXPECT_EQ(full.status, 101);
    EXPECT_NE(full.err.find("internal error"), std::string::npos) << full.err;
}

}  // namespace
