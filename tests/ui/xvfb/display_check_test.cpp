// Under Xvfb: vantrel started with VANTREL_DISPLAY_CHECK runs its scripted steps through the
// settings handlers, logs them in order, quits by itself about 20 seconds after start and
// leaves settings.json exactly as it was.
#include "app/settings/settings.hpp"
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The positions of the texts in `log`, in the given order; -1 for one not found after the last.
std::vector<long> positions_in_order(const std::string& log, const std::vector<std::string>& texts) {
    std::vector<long> at;
    std::size_t from = 0;
    for (const auto& text : texts) {
        const auto found = log.find(text, from);
        at.push_back(found == std::string::npos ? -1 : static_cast<long>(found));
        if (found != std::string::npos) from = found + text.size();
    }
    return at;
}

TEST(DisplayCheck, RunsTheScriptAndQuitsWithoutWritingTheSettings) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    const auto results = folder.path() / "check" / "results";
    std::filesystem::create_directories(config / "vantrel");
    auto start = vantrel::settings::Settings::defaults();
    start.device_id = "0123456789abcdef0123456789abcdef";
    start.display_space = vantrel::settings::OutputSpace::Srgb;
    const std::string stored = *start.to_json();
    test_support::write_bytes(config / "vantrel" / "settings.json", stored);

    const auto env = vantrel_child::environment(
        {{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()},
         {"VANTREL_DISPLAY_CHECK", results.string()}},
        {"VK_INSTANCE_LAYERS"});
    const auto began = std::chrono::steady_clock::now();
    vantrel_child::Child child({}, env);
    const auto ran = child.wait(120s);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_GE(took, 20s);
    EXPECT_LT(took, 90s);

    const std::string log = test_support::read_bytes(config / "vantrel" / "logs" / "vantrel.log");
    const auto capture = [&](const char* name) {
        return "Display check: capturing " + (results / name).string() + " is not available on this system";
    };
    const auto at = positions_in_order(log, {"Display check: dialog switches to Display P3", capture("1-p3.png"),
                                             "Display check: dialog switches to sRGB", capture("2-srgb.png"),
                                             "Display check: dialog switches to Display P3", capture("3-p3-again.png"),
                                             "Display check: dialog closed", capture("4-p3-closed.png"),
                                             "Display check done"});
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << "line " << i << " missing or out of order\n" << log;
    // The results folder is made; no capture is written on this system.
    EXPECT_TRUE(std::filesystem::is_directory(results));
    EXPECT_TRUE(std::filesystem::is_empty(results));
    EXPECT_EQ(test_support::read_bytes(config / "vantrel" / "settings.json"), stored);
}

}  // namespace
