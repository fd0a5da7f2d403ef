/*
 * Runs the config and data folder lookups against environments set case by case, and asks for the
 * free space of real and impossible paths. Each lookup case puts its two variables in place, then
 * calls the function, so the machine's own settings don't decide the result. A missing answer is
 * an empty optional throughout.
 */
#include "core/os/config_dir.hpp"
#include "core/os/free_space.hpp"

#include "support/env_var.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace os = vantrel_core::os;

namespace config_dir_test {

using test_support::EnvVar;

TEST(ConfigDir, ResolutionTable) {
    using Opt = std::optional<std::string>;
    struct Case {
        Opt xdg;
        Opt home;
        Opt expected;
    };
    // An empty or relative XDG value counts as unset: "cfg" with HOME "/home/user" gives
    // "/home/user/.config/vantrel", and with no HOME there is no folder at all.
    const Case cases[] = {
        {"/x/cfg", "/home/user", "/x/cfg/vantrel"},
        {"/x/cfg/", "/home/user", "/x/cfg/vantrel"},
        {"/x/cfg", std::nullopt, "/x/cfg/vantrel"},
        {std::nullopt, "/home/user", "/home/user/.config/vantrel"},
        {"", "/home/user", "/home/user/.config/vantrel"},
        {"cfg", "/home/user", "/home/user/.config/vantrel"},
        {"cfg", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        // Not UTF-8: the bytes pass through untouched.
        {"/x/\xff\xfe", std::nullopt, "/x/\xff\xfe/vantrel"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        const auto dir = os::config_dir();
        const std::string label = c.xdg.value_or("<unset>") + " | " + c.home.value_or("<unset>");
        ASSERT_EQ(dir.has_value(), c.expected.has_value()) << label;
        if (dir) {
            // Compared as strings, since path equality ignores doubled separators and would let
            // "/x/cfg//vantrel" pass.
            EXPECT_EQ(dir->native(), *c.expected) << label;
        }
    }
}

// The data folder follows the same rule with its own variable and fallback.
TEST(DataDir, ResolutionTable) {
    using Opt = std::optional<std::string>;
    const struct {
        Opt xdg, home, expected;
    } cases[] = {
        {"/x/data", "/home/user", "/x/data/vantrel"},
        {std::nullopt, "/home/user", "/home/user/.local/share/vantrel"},
        {"data", "/home/user", "/home/user/.local/share/vantrel"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        const auto dir = os::data_dir();
        ASSERT_EQ(dir.has_value(), c.expected.has_value()) << c.xdg.value_or("<unset>");
        if (dir) {
            EXPECT_EQ(dir->native(), *c.expected);
        }
    }
}

TEST(FreeSpace, ExistingAndMissingPaths) {
    test_support::TempFolder folder;
    const auto space = os::free_space(folder.path());
    ASSERT_TRUE(space);
    EXPECT_GT(space->total, 0u);
    EXPECT_LE(space->available, space->total);
    // A missing folder gives no answer, though its nearest existing parent could supply one.
    EXPECT_FALSE(os::free_space(folder / "missing" / "deeper"));
    // The length of 6 keeps the NUL and the "x" after it in the string; without it the path would
    // be plain "/tmp".
    EXPECT_FALSE(os::free_space(std::filesystem::path(std::string("/tmp\0x", 6))));
}

}  // namespace config_dir_test
