// The licence list's build step run again with the build's own inputs, over package databases the
// build didn't read: one whose every package waits for a trigger gives the very list the build
// wrote; none at all gives every library of the sources, without versions, and one warning; one
// of another system gives the same. A library built by hand into a prefix of its own and linked
// into a small program is listed by its file name, from the sources or as "licence unknown".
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

// A program run with the arguments given (in `folder` when one is given), its standard error caught.
Ran run(const std::vector<std::string>& args, const fs::path& err_path, const fs::path& folder = {}) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    Ran ran;
    const int started = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        ADD_FAILURE() << "couldn't start " << args.front();
        return ran;
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    ran.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
    ran.err = read_file(err_path);
    return ran;
}

// The step with the build's inputs and the given database; `sources` in place of the build's
// sources file when given, and `extra` inputs after the build's.
Ran run_step(const fs::path& folder, const fs::path& status, const fs::path& info, const fs::path& output,
             const fs::path& sources = {}, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{MAKE_LICENCE_LIST};
    std::ifstream inputs(LICENCE_INPUTS);
    for (std::string line; std::getline(inputs, line);)
        if (!line.empty()) args.push_back(args.back() == "--sources" && !sources.empty() ? sources.string() : line);
    EXPECT_GT(args.size(), 8u) << LICENCE_INPUTS;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--status", status.string(), "--info", info.string(), "--output", output.string()});
    return run(args, folder / "step.err");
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

// The list the sources give without a package database: every library by name, with the version
// only where the sources give one themselves, and every hand-written entry. Returns the list.
nlohmann::json expect_the_list_of_the_sources(const fs::path& written) {
    const auto list = nlohmann::json::parse(read_file(written)).at("licenses");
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
    return list;
}

TEST(LicenceStep, WithoutAPackageDatabaseTheSourcesGiveTheList) {
    test_support::TempFolder folder;
    fs::create_directories(folder / "dpkg");  // an empty folder where the database would be
    const Ran ran = run_step(folder.path(), folder / "dpkg" / "status", folder / "dpkg" / "info", folder / "licences.json");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.err.starts_with("vantrel_make_licence_list: warning: no package database (")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << "one warning:\n" << ran.err;
    for (const auto& e : expect_the_list_of_the_sources(folder / "licences.json"))
        EXPECT_NE(e.at("title"), "licence unknown") << "the sources name every file the build links: " << e.at("used_by");
}

// A library built by hand into a prefix of its own, as into /usr/local or /opt: a shared one that
// the loader is asked for by its soname, and an archive, linked into a small program whose link
// writes its dependency file. The program's own object is named relative to where it is linked,
// as the build names its own.
struct ScratchProgram {
    fs::path program, inputs, archive;
};

void link_scratch_program(const test_support::TempFolder& folder, ScratchProgram& out) {
    const fs::path lib = folder / "prefix" / "lib";
    fs::create_directories(lib);
    fs::create_directories(folder / "prefix" / "bin");
    test_support::write_bytes(folder / "scratch.c", "int vantrel_scratch(void) { return 7; }\n");
    test_support::write_bytes(folder / "part.c", "int vantrel_scratch_part(void) { return 5; }\n");
    test_support::write_bytes(folder / "main.c", "int vantrel_scratch(void);\nint vantrel_scratch_part(void);\n"
                                                 "int main(void) { return vantrel_scratch() + vantrel_scratch_part() - 12; }\n");
    out.program = folder / "prefix" / "bin" / "scratch_program";
    out.inputs = folder / "scratch_program.d";
    out.archive = lib / "libvantrel_scratch_parts.a";
    const fs::path shared = lib / "libvantrel_scratch.so.1";
    const std::vector<std::vector<std::string>> steps{
        {SCRATCH_CC, "-shared", "-fPIC", "-Wl,-soname,libvantrel_scratch.so.1", "-o", shared, folder / "scratch.c"},
        {SCRATCH_CC, "-c", "-fPIC", "-o", folder / "part.o", folder / "part.c"},
        {SCRATCH_AR, "rcs", out.archive, folder / "part.o"},
        {SCRATCH_CC, "-c", "-o", "main.o", "main.c"},
        {SCRATCH_CC, "-o", out.program, "main.o", shared, out.archive, "-Wl,-rpath," + lib.string(),
         "-Wl,--dependency-file=" + out.inputs.string()},
    };
    for (const auto& step : steps) {
        const Ran ran = run(step, folder / "scratch.err", folder.path());
        ASSERT_EQ(ran.status, 0) << step.front() << ": " << ran.err;
    }
}

struct ScratchCase {
    const char* name;
    const char* more_sources;  // added to the build's sources file
    bool foreign_database;     // a status file of another system instead of this one's
    const char* title;         // the entry that lists the scratch library
    const char* used_by;
    friend void PrintTo(const ScratchCase& c, std::ostream* os) { *os << c.name; }
};

class ScratchLibrary : public testing::TestWithParam<ScratchCase> {};

TEST_P(ScratchLibrary, IsListedByItsFileNameAfterOneWarning) {
    const auto& c = GetParam();
    if (!c.foreign_database && !fs::exists(DPKG_STATUS)) GTEST_SKIP() << "no package database at " << DPKG_STATUS;
    test_support::TempFolder folder;
    ScratchProgram scratch;
    ASSERT_NO_FATAL_FAILURE(link_scratch_program(folder, scratch));
    const fs::path sources = folder / "sources.toml";
    test_support::write_bytes(sources, read_file(VANTREL_LICENCE_SOURCES) + c.more_sources);
    fs::path status = DPKG_STATUS;
    fs::path info = DPKG_INFO;
    if (c.foreign_database) {
        // What another distribution's status file holds: dpkg itself, beside its own packages.
        status = folder / "dpkg" / "status";
        info = folder / "dpkg" / "info";
        fs::create_directories(info);
        test_support::write_bytes(status, "Package: dpkg\nStatus: install ok installed\nArchitecture: amd64\n"
                                          "Version: 1.21.22\n");
        test_support::write_bytes(info / "dpkg.list", "/usr/bin/dpkg\n");
    }

    const Ran ran = run_step(folder.path(), status, info, folder / "licences.json", sources,
                             {"--binary", scratch.program.string(), "--links", scratch.inputs.string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.err.starts_with("vantrel_make_licence_list: warning: ")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << "one warning:\n" << ran.err;
    EXPECT_NE(ran.err.find("libvantrel_scratch.so.1 of scratch_program"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find(scratch.archive.string()), std::string::npos) << ran.err;

    nlohmann::json list;
    if (c.foreign_database) {
        EXPECT_TRUE(ran.err.starts_with("vantrel_make_licence_list: warning: the package database (")) << ran.err;
        list = expect_the_list_of_the_sources(folder / "licences.json");
    } else {
        list = nlohmann::json::parse(read_file(folder / "licences.json")).at("licenses");
    }
    auto rest = nlohmann::json::array();
    int found = 0;
    for (const auto& e : list) {
        if (e.at("title") == c.title && e.at("used_by") == c.used_by) ++found;
        else rest.push_back(e);
    }
    EXPECT_EQ(found, 1) << c.title << ": " << c.used_by << " in\n" << list.dump(1);
    // Everything else the build uses is listed as the build listed it.
    if (!c.foreign_database) {
        EXPECT_EQ(rest, nlohmann::json::parse(read_file(VANTREL_LICENCE_LIST)).at("licenses"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LicenceStep, ScratchLibrary,
    testing::Values(
        ScratchCase{"UnnamedByTheSources", "", false, "licence unknown",
                    "libvantrel_scratch.so.1, libvantrel_scratch_parts.a"},
        // The sources know it by its files; headers compiled in from a package that isn't
        // installed are listed from the sources too.
        ScratchCase{"NamedByTheSources",
                    "\n[[library]]\nname = \"Scratch\"\nsource = \"vantrel-scratch\"\nversion = \"1.0\"\n"
                    "links = [\"libvantrel_scratch*\"]\nlicence = \"Scratch Licence\"\n"
                    "\n[[library]]\nname = \"Scratch headers\"\nsource = \"vantrel-scratch-headers\"\n"
                    "package = \"vantrel-scratch-headers-dev\"\ncompiled_in = true\nlicence = \"Scratch Licence\"\n",
                    false, "Scratch Licence", "Scratch 1.0, Scratch headers"},
        ScratchCase{"WithAForeignDatabase", "", true, "licence unknown",
                    "libvantrel_scratch.so.1, libvantrel_scratch_parts.a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace make_step_test
