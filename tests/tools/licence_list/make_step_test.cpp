// The licence list's build step run again with the build's own inputs, over package databases the
// build didn't read: one whose every package waits for a trigger gives the very list the build
// wrote; none at all gives every library of the sources, without versions, and one warning.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

extern char** environ;

namespace make_step_test {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ran {
    int status = -1;
    std::string err;
};

// The step with the build's inputs and the given database, its standard error caught.
Ran run_step(const fs::path& folder, const fs::path& status, const fs::path& info, const fs::path& output) {
    std::vector<std::string> args{MAKE_LICENCE_LIST};
    std::ifstream inputs(LICENCE_INPUTS);
    for (std::string line; std::getline(inputs, line);)
        if (!line.empty()) args.push_back(line);
    EXPECT_GT(args.size(), 8u) << LICENCE_INPUTS;
    args.insert(args.end(), {"--status", status.string(), "--info", info.string(), "--output", output.string()});
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string err_path = (folder / "step.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Ran ran;
    const int started = posix_spawn(&pid, MAKE_LICENCE_LIST, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        ADD_FAILURE() << "couldn't start " << MAKE_LICENCE_LIST;
        return ran;
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    ran.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
    ran.err = read_file(err_path);
    return ran;
}

// apt left waiting for a trigger (an interrupted run, a trigger still to process): every
// installed package says so, and the list is the same.
TEST(LicenceStep, PackagesWaitingForATriggerCountLikeInstalledOnes) {
    if (!fs::exists(DPKG_STATUS)) GTEST_SKIP() << "no package database at " << DPKG_STATUS;
    test_support::TempFolder folder;
    std::string status = read_file(DPKG_STATUS);
    const std::string installed = "Status: install ok installed\n";
    int changed = 0;
    for (auto at = status.find(installed); at != std::string::npos; at = status.find(installed, at), ++changed)
        status.replace(at, installed.size(), "Status: install ok triggers-pending\n");
    ASSERT_GT(changed, 100);
    test_support::write_bytes(folder / "status", status);

    const Ran ran = run_step(folder.path(), folder / "status", DPKG_INFO, folder / "licences.json");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(read_file(folder / "licences.json"), read_file(VANTREL_LICENCE_LIST));
}

TEST(LicenceStep, WithoutAPackageDatabaseTheSourcesGiveTheList) {
    test_support::TempFolder folder;
    fs::create_directories(folder / "dpkg");  // an empty folder where the database would be
    const Ran ran = run_step(folder.path(), folder / "dpkg" / "status", folder / "dpkg" / "info", folder / "licences.json");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.err.starts_with("vantrel_make_licence_list: warning: no package database (")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << "one warning:\n" << ran.err;

    const auto list = nlohmann::json::parse(read_file(folder / "licences.json")).at("licenses");
    std::set<std::string> users;
    std::set<std::string> titles;
    for (const auto& e : list) {
        EXPECT_FALSE(e.at("text").get<std::string>().empty()) << e.at("title");
        titles.insert(e.at("title").get<std::string>());
        const std::string used_by = e.at("used_by");
        for (std::size_t start = 0; start <= used_by.size();) {
            const auto comma = used_by.find(", ", start);
            const auto end = comma == std::string::npos ? used_by.size() : comma;
            users.insert(used_by.substr(start, end - start));
            start = end + 2;
        }
    }
    // Every library by name, with the version only where the sources give one themselves.
    const auto sources = toml::parse_file(VANTREL_LICENCE_SOURCES);
    int libraries = 0;
    for (const auto& node : *sources["library"].as_array()) {
        const auto& item = *node.as_table();
        std::string user = item["name"].value_or(std::string());
        if (auto version = item["version"].value<std::string>()) user += " " + *version;
        EXPECT_TRUE(users.contains(user)) << user;
        EXPECT_TRUE(titles.contains(item["licence"].value_or(std::string()))) << user;
        ++libraries;
    }
    EXPECT_GT(libraries, 20);
    // The typeface, icons and databases the build ships are listed too.
    for (const auto& node : *sources["entry"].as_array()) {
        const auto& item = *node.as_table();
        std::string user = item["used_by"].value_or(std::string());
        if (auto version = item["version"].value<std::string>()) user += " " + *version;
        EXPECT_TRUE(users.contains(user)) << user;
    }
}

}  // namespace
}  // namespace make_step_test
