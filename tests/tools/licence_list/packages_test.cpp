// The package database read back in every state dpkg leaves a package in: whatever has its files
// on disk owns them, a package removed but for its configuration or never installed owns nothing.
#include "tools/licence_list/packages.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace packages_test {
namespace {

using licence_list::PackageIndex;

// A state is the third word of dpkg's Status line, and `counts` says whether a package in that
// state is expected to own its files and to be found by name.
struct StateCase {
    const char* state;
    bool counts;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.state; }
};

class PackageStates : public testing::TestWithParam<StateCase> {};

// The glib package takes the state under test while zlib1g stays installed, so one database holds
// both the case and a control.
TEST_P(PackageStates, OwnFilesOnlyWhileTheyAreOnDisk) {
    test_support::TempFolder folder;
    // For `triggers-pending` this gives "Status: install ok triggers-pending"; the first two words
    // stay the same, so the cases differ in the state alone.
    const std::string status = std::string("Status: install ok ") + GetParam().state;
    test_support::write_bytes(folder / "status",
                              "Package: libglib2.0-0\n" + status + "\nArchitecture: amd64\nSource: glib2.0\n"
                              "Version: 2.74.6-2+deb12u3\n\n"
                              "Package: zlib1g\nStatus: install ok installed\nVersion: 1:1.2.13.dfsg-1\nSource: zlib\n");
    std::filesystem::create_directories(folder / "info");
    // The list's name carries the architecture, `libglib2.0-0:amd64.list`, while the status file
    // and the lookup by name below use plain `libglib2.0-0`.
    test_support::write_bytes(folder / "info" / "libglib2.0-0:amd64.list",
                              "/usr/lib/x86_64-linux-gnu/libglib-2.0.so.0\n");
    test_support::write_bytes(folder / "info" / "zlib1g:amd64.list", "/usr/lib/x86_64-linux-gnu/libz.so.1\n");

    const auto index = PackageIndex::load(folder / "status", folder / "info");
    // An assertion that stops the test, because the lines after it dereference `index`.
    ASSERT_TRUE(index) << index.error();
    const auto owner = index->owner("/usr/lib/x86_64-linux-gnu/libglib-2.0.so.0");
    EXPECT_EQ(owner.has_value(), GetParam().counts);
    EXPECT_EQ(index->package("libglib2.0-0").has_value(), GetParam().counts);
    if (owner) {
        EXPECT_EQ(owner->source, "glib2.0");
        // The Debian revision is cut off: `2.74.6-2+deb12u3` gives `2.74.6`.
        EXPECT_EQ(licence_list::upstream_version(owner->version), "2.74.6");
    }
    // Through a merged /usr the same file is found by its other name.
    EXPECT_EQ(index->owner("/lib/x86_64-linux-gnu/libglib-2.0.so.0").has_value(), GetParam().counts);
    // This lookup has to succeed in every state, which shows that a glib file without an owner
    // comes from its state and not from a database that wasn't read.
    ASSERT_TRUE(index->owner("/usr/lib/x86_64-linux-gnu/libz.so.1"));
}

INSTANTIATE_TEST_SUITE_P(Dpkg, PackageStates,
                         testing::Values(StateCase{"installed", true}, StateCase{"triggers-pending", true},
                                         StateCase{"triggers-awaited", true}, StateCase{"unpacked", true},
                                         StateCase{"half-configured", true}, StateCase{"half-installed", true},
                                         StateCase{"config-files", false}, StateCase{"not-installed", false}),
                         [](const auto& info) {
                             // GoogleTest allows no hyphen in a test name, so `half-installed`
                             // becomes `halfinstalled`.
                             std::string name = info.param.state;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace packages_test
