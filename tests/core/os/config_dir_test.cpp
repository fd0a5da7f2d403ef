#include "core/os/config_dir.hpp"
#include "core/os/free_space.hpp"

#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace os = vantrel_core::os;

namespace config_dir_test {

// Sets or unsets one variable for the test's lifetime.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ConfigDir, ResolutionTable) {
    using Opt = std::optional<std::string>;
    struct Case {
        Opt xdg;
        Opt home;
        Opt expected;
    };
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
            EXPECT_EQ(dir->native(), *c.expected) << label;
        }
    }
}

TEST(FreeSpace, ExistingAndMissingPaths) {
    test_support::TempFolder folder;
    const auto space = os::free_space(folder.path());
    ASSERT_TRUE(space);
    EXPECT_GT(space->total, 0u);
    EXPECT_LE(space->available, space->total);
    EXPECT_FALSE(os::free_space(folder / "missing" / "deeper"));
    EXPECT_FALSE(os::free_space(std::filesystem::path(std::string("/tmp\0x", 6))));
}

}  // namespace config_dir_test
