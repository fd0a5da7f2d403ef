/*
 * Checks the parts of crash reporting inside one process, with no network: who gives consent, how
 * a DSN is read, which tags are built, and what an event loses before it is sent. Tests that
 * depend on settings or variables first create an `Environment`, which points the configuration at
 * a temporary folder and clears the variables. Those that pass their own `RepeatFilter` to
 * `before_send` are independent of each other, while the calls without one work on the
 * process-wide consent flag, which the tests must set and put back themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/reports/consent.hpp"
#include "app/reports/dsn.hpp"
#include "app/reports/gpu_report.hpp"
#include "app/reports/hooks.hpp"
#include "app/reports/log_mapping.hpp"
#include "app/reports/reporter.hpp"
#include "app/reports/siphash.hpp"
#include "support/case_name.hpp"

namespace vantrel::reports {
namespace {

namespace fs = std::filesystem;

// A configuration folder of our own and a clean environment for one test.
class Environment {
public:
    Environment() {
        // The process id keeps test processes that run side by side apart. Within one process the
        // name is the same each time, so two of these objects must not be alive at once.
        dir_ = fs::temp_directory_path() / ("reports_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "vantrel");
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // Done at the start and not in the destructor, so a variable that an earlier test left set
        // does no harm. The consent flag is not covered.
        unsetenv("VANTREL_CRASH_REPORTS");
        unsetenv("VANTREL_SENTRY_DSN");
        unsetenv("VANTREL_CRASH_REPORTER");
    }
    ~Environment() { fs::remove_all(dir_); }
    // The temporary stream is closed at the end of the statement, so the text is on disk when this
    // returns; an earlier file is replaced.
    void write_settings(const std::string& text) { std::ofstream(dir_ / "vantrel" / "settings.json") << text; }
    void remove_settings() { fs::remove(dir_ / "vantrel" / "settings.json"); }

private:
    fs::path dir_;
};

struct ConsentCase {
    const char* name;
    // None leaves the variable unset.
    std::optional<std::string> variable;
    std::optional<std::string> settings;  // none: no file
    bool consent;
};

class Consent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(Consent, FollowsTheVariableThenTheSettingsMember) {
    Environment env;
    const auto& c = GetParam();
    // Must come after `env` is built, because its constructor unsets the variable.
    if (c.variable) setenv("VANTREL_CRASH_REPORTS", c.variable->c_str(), 1);
    if (c.settings) env.write_settings(*c.settings);
    EXPECT_EQ(consent(), c.consent);
}

// The variable can only grant: exactly "1", "on", "yes" or "true" gives consent, and any other
// value leaves the choice to the file. So "0" beside a member of true still yields true, while
// "TRUE" and "1 " without a file yield false. In the file, nothing but the JSON value true under
// "crash_reports" counts.
INSTANTIATE_TEST_SUITE_P(
    Table, Consent,
    ::testing::Values(ConsentCase{"variable 0 and member true", "0", R"({"crash_reports": true})", true},
                      ConsentCase{"member as a string", std::nullopt, R"({"crash_reports": "true"})", false},
                      ConsentCase{"member as a number", std::nullopt, R"({"crash_reports": 1})", false},
                      ConsentCase{"member false", std::nullopt, R"({"crash_reports": false})", false},
                      ConsentCase{"asked plays no part", std::nullopt, R"({"crash_reports_asked": true})", false},
                      ConsentCase{"no file", std::nullopt, std::nullopt, false},
                      ConsentCase{"not JSON", std::nullopt, "{crash_reports: true", false},
                      ConsentCase{"top level not an object", std::nullopt, "[true]", false},
                      ConsentCase{"variable 1", "1", std::nullopt, true},
                      ConsentCase{"variable on", "on", std::nullopt, true},
                      ConsentCase{"variable yes", "yes", std::nullopt, true},
                      ConsentCase{"variable true", "true", std::nullopt, true},
                      ConsentCase{"variable TRUE", "TRUE", std::nullopt, false},
                      ConsentCase{"variable false", "false", std::nullopt, false},
                      ConsentCase{"variable with a space", "1 ", std::nullopt, false}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The first read of the settings at start: what isn't a file to read gives no consent at once,
// without waiting on it, throwing or reading a device without end; the variable still decides.
TEST(Consent, WhatCantBeReadGivesNoConsent) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases{
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"larger than the settings may be",
         [](const fs::path& p) {
             // The text alone would give consent; it is then grown to 16777217 bytes, one more
             // than 16 MiB, so that its size is what rules it out.
             std::ofstream(p) << R"({"crash_reports": true})" << std::string(64, ' ');
             fs::resize_file(p, (std::uint64_t{16} << 20) + 1);
         }},
    };
    for (const auto& [what, make] : cases) {
        Environment env;
        // The path the program itself will work out, taken from the variable that `env` has just
        // set.
        const auto file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "vantrel" / "settings.json";
        make(file);
        EXPECT_FALSE(consent()) << what;
        // The unusable file is still in place, so this shows that the variable is enough without
        // it.
        setenv("VANTREL_CRASH_REPORTS", "1", 1);
        EXPECT_TRUE(consent()) << what;
        unsetenv("VANTREL_CRASH_REPORTS");
        // Serves each kind the cases make: it removes a folder, and for a link it removes the link
        // and not its target.
        fs::remove_all(file);
    }
}

// White space decides only whether there is a DSN; a value that has more in it comes back with its
// spaces untouched.
TEST(Dsn, BlankVariableMeansNone) {
    Environment env;
    setenv("VANTREL_SENTRY_DSN", " \t ", 1);
    EXPECT_EQ(dsn(), std::nullopt);
    setenv("VANTREL_SENTRY_DSN", " https://k@h/1 ", 1);
    EXPECT_EQ(dsn(), " https://k@h/1 ");
    unsetenv("VANTREL_SENTRY_DSN");
    EXPECT_EQ(dsn(), std::nullopt) << "this build has no endpoint of its own";
}

// The last part of the path is the project and whatever stands before it stays in front of "api",
// so "/sentry/7" becomes "/sentry/api/7/envelope/". A port is kept, and plain http is accepted for
// the loopback address.
TEST(Dsn, ParsesKeyHostAndProject) {
    auto parsed = parse_dsn("https://abc123@o1.ingest.example.com/4501");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->public_key, "abc123");
    EXPECT_EQ(parsed->host, "o1.ingest.example.com");
    EXPECT_EQ(parsed->project, "4501");
    EXPECT_EQ(parsed->envelope_url(), "https://o1.ingest.example.com/api/4501/envelope/");

    auto loopback = parse_dsn("http://key@127.0.0.1:8123/1");
    ASSERT_TRUE(loopback) << loopback.error();
    EXPECT_EQ(loopback->envelope_url(), "http://127.0.0.1:8123/api/1/envelope/");
    auto prefixed = parse_dsn("https://key@host/sentry/7");
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->envelope_url(), "https://host/sentry/api/7/envelope/");
}

// Each text breaks one rule, in order: no URL, no key, no project, a project that isn't a number,
// http to a host other than loopback, a scheme that is neither http nor https, and an empty key.
TEST(Dsn, RefusesWhatIsNotADsn) {
    for (const char* text : {"not a dsn", "https://host/1", "https://key@host/", "https://key@host/abc",
                             "http://key@example.com/1", "ftp://key@127.0.0.1/1", "https://@host/1"})
        EXPECT_FALSE(parse_dsn(text)) << text;
}

// The ids are written in hexadecimal with at least four digits: 4318 becomes "0x10de" and 1
// becomes "0x0001". The driver text joins name and version and serves both the tag and the
// context.
TEST(GpuReport, TagsAndContextTellOnlyWhatTheAdapterSays) {
    const auto full = gpu_report({"GeForce RTX 4090", "Vulkan", "NVIDIA", "535.104.05", 4318, 0x2684});
    EXPECT_EQ(full.tags, (std::vector<std::pair<std::string, std::string>>{
                             {"gpu", "GeForce RTX 4090"}, {"gpu.backend", "Vulkan"}, {"gpu.driver", "NVIDIA 535.104.05"}}));
    EXPECT_EQ(full.context, (nlohmann::json{{"type", "gpu"},
                                            {"name", "GeForce RTX 4090"},
                                            {"api_type", "Vulkan"},
                                            {"driver_version", "NVIDIA 535.104.05"},
                                            {"vendor_id", "0x10de"},
                                            {"id", "0x2684"}}));

    // Zero ids and an empty driver are left out.
    const auto bare = gpu_report({"llvmpipe", "Vulkan", "", "", 0, 0});
    // The name and the backend remain; an empty driver gives no tag instead of an empty one.
    EXPECT_EQ(bare.tags.size(), 2u);
    EXPECT_EQ(bare.context, (nlohmann::json{{"type", "gpu"}, {"name", "llvmpipe"}, {"api_type", "Vulkan"}}));
    EXPECT_EQ(gpu_report({"x", "Vulkan", "", "", 0x8086, 0x1}).context["id"], "0x0001");

    // One space between, white space trimmed at both ends.
    EXPECT_EQ(driver_text({"", "", " llvmpipe ", "", 0, 0}), "llvmpipe");
    EXPECT_EQ(driver_text({"", "", "", "Mesa 22.3.6\n", 0, 0}), "Mesa 22.3.6");
}

// A value is all that follows the second tab, so it may hold tabs itself ("b\ttab") or be empty
// ("features"). "noise" is no tag line, and the last line stops before a value, so neither leaves
// an entry.
TEST(NativeTags, WholeTagLinesOnlyTheLastValueWins) {
    EXPECT_EQ(native_tags("tag\tgpu\ta\nnoise\ntag\tfeatures\t\ntag\tgpu\tb\ttab\ntag\tcut"),
              (std::map<std::string, std::string>{{"features", ""}, {"gpu", "b\ttab"}}));
    EXPECT_TRUE(native_tags("").empty());
}

TEST(SipHash, MatchesTheReferenceVectorAndTheOneThreeForm) {
    // The reference SipHash-2-4 vector: key 00..0f, message 00..0e.
    std::string message;
    for (char c = 0; c < 15; ++c) message += c;
    // The key is given as two 64-bit words with the lowest byte first, so the bytes 00 to 07 read
    // 0x0706050403020100. The last two arguments are the rounds per word and the rounds at the
    // end.
    SipHasher reference(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, 2, 4);
    // Splitting the 15 bytes into 3 and 12 puts the cut inside the first 8-byte word, so the
    // hasher must carry the rest over from one write to the next.
    reference.write(message.substr(0, 3));
    reference.write(message.substr(3));
    EXPECT_EQ(reference.finish(), 0xa129ca6149be45e5ULL);
    SipHasher empty(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, 2, 4);
    EXPECT_EQ(empty.finish(), 0x726fdb47dd0e0e31ULL);
}

Event error_event(const std::string& message) {
    Event event = new_event();
    event.logentry_message = message;
    return event;
}

// Only events that pass are counted: the two different errors above the loop and its 28 turns (2
// to 29) make 30, although two repeats were refused on the way. The next one is refused even
// though its text is new.
TEST(BeforeSend, DropsRepeatsAndStopsAfterThirty) {
    RepeatFilter filter;
    EXPECT_TRUE(before_send(error_event("Could not open the catalog"), true, filter));
    EXPECT_FALSE(before_send(error_event("Could not open the catalog"), true, filter)) << "identical error";
    // The same error at two paths is one error once scrubbed.
    EXPECT_TRUE(before_send(error_event("Failed at /home/ann/a.jpg"), true, filter));
    EXPECT_FALSE(before_send(error_event("Failed at /home/bob/b.jpg"), true, filter));
    for (int i = 2; i < 30; ++i) EXPECT_TRUE(before_send(error_event("error " + std::to_string(i)), true, filter));
    EXPECT_FALSE(before_send(error_event("the thirty-first"), true, filter));
}

TEST(BeforeSend, WithoutConsentNothingPasses) {
    RepeatFilter filter;
    EXPECT_FALSE(before_send(error_event("x"), false, filter));
    EXPECT_TRUE(before_send(error_event("x"), true, filter)) << "a dropped event leaves no fingerprint";
}

TEST(BeforeSend, FollowsTheFlagAtEachEvent) {
    Environment env;
    // The flag belongs to the process and outlives `env`, so the test sets it at the start and
    // lowers it again at the end.
    set_consent_flag(false);
    EXPECT_FALSE(before_send(error_event("flag test")));
    // Raises the flag because `env` has cleared the variable and the setting is true.
    apply_consent_setting(true);
    EXPECT_TRUE(before_send(error_event("flag test")));
    set_consent_flag(false);
}

// With the reporter's variable set, the settings file outweighs the flag: the flag stays true
// throughout, and the event is refused or passed as the file says.
TEST(BeforeSend, TheReporterAsksTheSettingsAfresh) {
    Environment env;
    setenv("VANTREL_CRASH_REPORTER", "1", 1);
    set_consent_flag(true);
    env.write_settings(R"({"crash_reports": false})");
    EXPECT_FALSE(before_send(error_event("reporter test")));
    env.write_settings(R"({"crash_reports": true})");
    EXPECT_TRUE(before_send(error_event("reporter test")));
    unsetenv("VANTREL_CRASH_REPORTER");
    set_consent_flag(false);
}

TEST(BeforeSend, RemovesPersonalDataAndCutsModuleNames) {
    RepeatFilter filter;
    Event event = new_event();
    event.server_name = "ann-laptop";
    event.user = nlohmann::json{{"id", "ann"}};
    event.request = nlohmann::json{{"url", "x"}};
    event.message = "Updates from https://u:p@host/feed";
    // The folder name with a space must go as part of the path. The extension stays, and so does
    // the full stop that ends the sentence.
    event.logentry_message = "Could not read /home/ann/My Photos/IMG_1.CR3.";
    event.culprit = "at /home/ann/src/main.cpp";
    event.exceptions.push_back({"panic", "bad \"/home/ann/x.jpg\"", "panic"});
    event.breadcrumbs.push_back({0, "info", "vantrel", "Opening /home/ann/y.NEF (from the command line)"});
    event.tags["path"] = "/home/ann/kept";
    // An "elf" image is cut to what follows the last separator, and a backslash counts as one too,
    // as the debug file shows. The "pe" image below has the same kind of path and keeps it.
    event.debug_images.push_back({"elf", "/usr/lib/libfoo.so.1", "C:\\sym\\foo.debug", "ab", "cd", 0x1000, 16});
    event.debug_images.push_back({"pe", "C:\\x\\y.dll", std::nullopt, std::nullopt, std::nullopt, 0, 0});
    event.attachments.push_back({"crash.txt", "module /home/ann/bin/vantrel\n"});

    // The event is moved in, so from here on only `sent` may be read.
    auto sent = before_send(std::move(event), true, filter);
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->server_name);
    EXPECT_FALSE(sent->user);
    EXPECT_FALSE(sent->request);
    EXPECT_EQ(sent->message, "Updates from https://host/feed");
    EXPECT_EQ(sent->logentry_message, "Could not read <path>.CR3.");
    EXPECT_EQ(sent->culprit, "at <path>.cpp");
    EXPECT_EQ(sent->exceptions[0].value, "bad \"<path>.jpg\"");
    EXPECT_EQ(sent->breadcrumbs[0].message, "Opening <path>.NEF (from the command line)");
    EXPECT_EQ(sent->tags["path"], "/home/ann/kept") << "tags are left as they are";
    EXPECT_EQ(sent->debug_images[0].code_file, "libfoo.so.1");
    EXPECT_EQ(sent->debug_images[0].debug_file, "foo.debug");
    EXPECT_EQ(sent->debug_images[1].code_file, "C:\\x\\y.dll") << "other kinds stay";
    EXPECT_EQ(sent->attachments[0].content, "module <path>\n");
}

// A breadcrumb without a message stays without one and doesn't gain an empty text.
TEST(BeforeBreadcrumb, ScrubsTheMessage) {
    EXPECT_EQ(before_breadcrumb({0, "warning", "vantrel::update", "Updates from https://u:p@host/feed"}).message,
              "Updates from https://host/feed");
    EXPECT_FALSE(before_breadcrumb({0, "info", "x", std::nullopt}).message);
}

// An event needs both the error level and a target of the program's own, here under "vantrel" or
// "irisel". Breadcrumbs reach further: warnings and errors of foreign targets are kept as well,
// but at info level "zbus" is dropped while "vantrel_store" is kept. Debug and trace give neither,
// even for the program's own targets.
TEST(LogMapping, OwnErrorsBecomeEventsAndTheRestBreadcrumbs) {
    using base::log::Level;
    struct Row {
        Level level;
        const char* target;
        bool event, breadcrumb;
    };
    for (const Row& r : {Row{Level::error, "vantrel::reports", true, true}, Row{Level::error, "irisel::gpu", true, true},
                         Row{Level::error, "qt.qml", false, true}, Row{Level::warn, "qt.qml", false, true},
                         Row{Level::warn, "vantrel", false, true}, Row{Level::info, "vantrel_store", false, true},
                         Row{Level::info, "zbus", false, false}, Row{Level::debug, "vantrel", false, false},
                         Row{Level::trace, "irisel", false, false}}) {
        const auto m = map_log_record(r.level, r.target);
        EXPECT_EQ(m.event, r.event) << r.target;
        EXPECT_EQ(m.breadcrumb, r.breadcrumb) << r.target;
    }
}

}  // namespace
}  // namespace vantrel::reports
